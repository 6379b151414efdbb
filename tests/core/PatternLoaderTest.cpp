// The .fig and .pat pattern file formats: header block, items, value blocks,
// trailing mounting items, and the failures that leave the document as it was.
#include "core/PatternLoader.h"

#include "tests/support/TestCaseNames.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lobex {
namespace {

// A folder of its own under the system's temporary folder, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lobex-loader-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string joinLines(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items)
        out += item + "\r\n";
    return out;
}

// A regular .fig file: header block ended by the character with code 3 and a
// line end, 360 horizontal values, an empty line, 360 vertical values and
// the eight trailing items, one item per line.
struct FigFile {
    std::string header = "Springfield~WXYZ~1234~98.5~ALP-4~Self supporting~10~2024-03-01~Leg mount~"
                         "nine~ten~eleven~twelve~Measured on the range.\x03";
    std::vector<std::string> horizontal = std::vector<std::string>(360, "0.5");
    std::vector<std::string> vertical = std::vector<std::string>(360, "0.25");
    std::vector<std::string> trailing = {"y", "y", "3", "l", "240", "120", "30", "45"};

    std::string bytes() const
    {
        return header + "\r\n" + joinLines(horizontal) + "\r\n" + joinLines(vertical) + joinLines(trailing);
    }
};

LoadSuccess loadOk(const std::string& bytes, const std::string& name = "site.fig",
                   const PatternDocument& previous = PatternDocument())
{
    LoadResult result = loadPatternBytes(bytes, name, previous);
    if (const auto* error = std::get_if<LoadError>(&result)) {
        ADD_FAILURE() << error->message;
        return LoadSuccess{previous, PatternFileKind::other, false, SourceFacts{}};
    }
    return std::get<LoadSuccess>(std::move(result));
}

std::string loadError(const std::string& bytes, const std::string& name = "site.fig")
{
    const LoadResult result = loadPatternBytes(bytes, name, PatternDocument());
    if (const auto* error = std::get_if<LoadError>(&result))
        return error->message;
    ADD_FAILURE() << "loaded without error";
    return {};
}

TEST(FigLoader, ReadsHeaderValuesAndMountingItems)
{
    FigFile file;
    file.horizontal[90] = "0.857";
    file.vertical[359] = "-0.125";
    const LoadSuccess loaded = loadOk(file.bytes());
    const PatternDocument& document = loaded.document;
    const PatternHeader& header = document.header;
    EXPECT_EQ(loaded.kind, PatternFileKind::fig);
    EXPECT_TRUE(loaded.enablesMenus);
    EXPECT_EQ(header.city(), "Springfield");
    EXPECT_EQ(header.callSign(), "WXYZ");
    EXPECT_EQ(header.figureNumber(), "1234");
    EXPECT_EQ(header.frequency(), "98.5");
    EXPECT_EQ(header.antenna(), "ALP-4");
    EXPECT_EQ(header.tower(), "Self supporting");
    EXPECT_EQ(header.date(), "2024-03-01");
    EXPECT_EQ(header.mounting(), "Leg mount");
    EXPECT_EQ(header.texts[9], "nine");
    EXPECT_EQ(header.texts[11], "eleven");
    EXPECT_EQ(header.texts[12], "twelve");
    EXPECT_EQ(header[HeaderSlot::indexPlate], "0"); // the flag, not the header text "ten"
    EXPECT_EQ(header.comments(), "Measured on the range.");
    EXPECT_EQ(header[HeaderSlot::mountNote], "y");
    EXPECT_EQ(header[HeaderSlot::bracketNote], "y");
    EXPECT_EQ(header.spareNumber(), "3");
    EXPECT_EQ(header[HeaderSlot::mountKind], "l");
    EXPECT_EQ(document.bracketAzimuth, 240.0);
    EXPECT_EQ(header.flags, (MountingFlags{HeaderAnswer::yes, HeaderAnswer::yes, MountKind::leg, false}));
    EXPECT_EQ(header.bracketAngle(), " 241");
    EXPECT_EQ(header.mountAzimuth(), " 120");
    EXPECT_EQ(header.legOrientation(), " 30");
    EXPECT_EQ(header.faceOrientation(), " 45");
    EXPECT_EQ(header.orientation(), "30"); // from the leg orientation item, no blank
    EXPECT_EQ(document.horizontalField[0], 0.5);
    EXPECT_EQ(document.horizontalField[90], 0.857);
    EXPECT_EQ(document.verticalField[0], 0.25);
    EXPECT_EQ(document.verticalField[359], -0.125);
    EXPECT_EQ(document.totalRotation, 0);
}

// Every load clears the just-rotated flag, whatever kind of file it reads.
TEST(PatternLoader, EveryLoadClearsTheJustRotatedFlag)
{
    const std::string pat = joinLines(std::vector<std::string>(360, "0.5"));
    std::string csv;
    for (int azimuth = 0; azimuth < 360; azimuth += 10)
        csv += std::to_string(azimuth) + ",0.5\r\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"site.fig", FigFile().bytes()}, {"ridge.pat", pat}, {"ridge.csv", csv}};
    for (const auto& c : cases) {
        PatternDocument previous = loadOk(FigFile().bytes()).document;
        previous.justRotated = true;
        EXPECT_FALSE(loadOk(c.bytes, c.name, previous).document.justRotated) << c.name;
    }
}

// The viewer's own files hold nothing of the antenna: a .fig or .pat read
// on top of an exchange-format file keeps none of that file's antenna facts
// (its elevation cuts above all).
TEST(PatternLoader, OwnFilesCarryNoAntennaFactsOfThePreviousFile)
{
    std::string msi = "NAME Panel\r\nMAKE Marlo\r\nHORIZONTAL 360\r\n";
    for (int azimuth = 0; azimuth < 360; ++azimuth)
        msi += std::to_string(azimuth) + " 0\r\n";
    msi += "VERTICAL 360\r\n";
    for (int angle = 0; angle < 360; ++angle)
        msi += std::to_string(angle) + " " + (angle == 2 ? "0" : "10") + "\r\n";
    const PatternDocument previous = loadOk(msi, "panel.msi").document;
    ASSERT_EQ(previous.antennaFacts.elevationCuts.size(), 1u);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"site.fig", FigFile().bytes()}, {"ridge.pat", joinLines(std::vector<std::string>(360, "0.5"))}};
    for (const auto& c : cases) {
        const PatternDocument loaded = loadOk(c.bytes, c.name, previous).document;
        EXPECT_TRUE(loaded.antennaFacts.empty()) << c.name;
    }
}

TEST(FigLoader, HeaderTextsDropControlCharactersAndConvertToUtf8)
{
    FigFile file;
    file.header = "Spring\r\nfield~W\tX\x1fY~\x80 12\xB0~Caf\xE9~\x03";
    const PatternHeader header = loadOk(file.bytes()).document.header;
    EXPECT_EQ(header.city(), "Springfield");
    EXPECT_EQ(header.callSign(), "WX\x1fY"); // code 31 is kept, the tab is not
    EXPECT_EQ(header.figureNumber(), "\u20AC 12\u00B0");
    EXPECT_EQ(header.frequency(), "Caf\u00E9");
    EXPECT_EQ(header.comments(), "");
}

TEST(FigLoader, CommentsEndingWithBackslashSetTheIndexPlate)
{
    FigFile file;
    file.header = "a~b~c~d~e~f~g~h~i~j~k~l~m~Index plate fitted.\\\x03";
    const PatternHeader header = loadOk(file.bytes()).document.header;
    EXPECT_EQ(header[HeaderSlot::indexPlate], "1");
    EXPECT_EQ(header.comments(), "Index plate fitted.");
}

struct BracketCase {
    const char* item;
    std::optional<double> bracketAzimuth;
    const char* bracketAngle;
};

void PrintTo(const BracketCase& c, std::ostream* out)
{
    *out << "[" << c.item << "]";
}

class BracketTest : public testing::TestWithParam<BracketCase> {};

TEST_P(BracketTest, BracketAzimuthGoesToAntitextAndBracketAngle)
{
    FigFile file;
    file.trailing[4] = GetParam().item;
    const PatternDocument document = loadOk(file.bytes()).document;
    EXPECT_EQ(document.bracketAzimuth, GetParam().bracketAzimuth);
    EXPECT_EQ(document.header.bracketAngle(), GetParam().bracketAngle);
}

INSTANTIATE_TEST_SUITE_P(Items, BracketTest,
                         testing::Values(BracketCase{"-30", 330, "-30"}, BracketCase{"0", 0, " 1"},
                                         BracketCase{"240", 240, " 241"}, BracketCase{"400", 40, " 400"},
                                         BracketCase{"120", 120, " 121"}, BracketCase{"-120", 240, "-119"},
                                         BracketCase{"360", 360, " 360"}, BracketCase{"", std::nullopt, " 1"},
                                         BracketCase{"45.5", 45.5, " 45.5"}),
                         [](const testing::TestParamInfo<BracketCase>& testCase) {
                             return "Item_" + testName::spelled(testCase.param.item);
                         });

struct OrientationCase {
    const char* mountKind;
    const char* orientation;
};

void PrintTo(const OrientationCase& c, std::ostream* out)
{
    *out << "[" << c.mountKind << "]";
}

class OrientationTest : public testing::TestWithParam<OrientationCase> {};

TEST_P(OrientationTest, MountKindChoosesTheOrientation)
{
    FigFile file;
    file.trailing[3] = GetParam().mountKind;
    const PatternHeader header = loadOk(file.bytes()).document.header;
    EXPECT_EQ(header.orientation(), GetParam().orientation);
    EXPECT_EQ(header.faceOrientation(), " 45");
    EXPECT_EQ(header.legOrientation(), " 30");
}

INSTANTIATE_TEST_SUITE_P(Kinds, OrientationTest,
                         testing::Values(OrientationCase{"f", "45"}, OrientationCase{"l", "30"},
                                         OrientationCase{"F", "10"}, OrientationCase{"L", "10"},
                                         OrientationCase{"", "10"}),
                         [](const testing::TestParamInfo<OrientationCase>& testCase) {
                             return "Kind_" + testName::text(testCase.param.mountKind);
                         });

// The mounting flags are parsed once, at the reader: the letters compare
// exactly, so capitals, blanks and other texts are neither answer.
struct FlagCase {
    const char* mountNote;
    const char* bracketNote;
    const char* mountKind;
    const char* comments;
    MountingFlags flags;
};

class MountingFlagTest : public testing::TestWithParam<FlagCase> {};

TEST_P(MountingFlagTest, TrailingLettersBecomeTypedFlags)
{
    const FlagCase& c = GetParam();
    FigFile file;
    file.header = std::string("a~b~c~d~e~f~g~h~i~j~k~l~m~") + c.comments + "\x03";
    file.trailing[0] = c.mountNote;
    file.trailing[1] = c.bracketNote;
    file.trailing[3] = c.mountKind;
    const PatternHeader header = loadOk(file.bytes()).document.header;
    EXPECT_EQ(header.flags.mountNote, c.flags.mountNote);
    EXPECT_EQ(header.flags.bracketNote, c.flags.bracketNote);
    EXPECT_EQ(header.flags.mountKind, c.flags.mountKind);
    EXPECT_EQ(header.flags.indexPlate, c.flags.indexPlate);
    // The texts keep what the file held.
    EXPECT_EQ(header[HeaderSlot::mountKind], c.mountKind);
    EXPECT_EQ(header.flags, parseMountingFlags(header));
}

constexpr auto yes = HeaderAnswer::yes;
constexpr auto no = HeaderAnswer::no;
constexpr auto neither = HeaderAnswer::neither;

INSTANTIATE_TEST_SUITE_P(
    Letters, MountingFlagTest,
    testing::Values(FlagCase{"y", "y", "l", "Plain.", {yes, yes, MountKind::leg, false}},
                    FlagCase{"n", "n", "f", "Plate.\\", {no, no, MountKind::face, true}},
                    FlagCase{"Y", "N", "L", "Plain.", {neither, neither, MountKind::neither, false}},
                    FlagCase{"", "", "", "", {neither, neither, MountKind::neither, false}},
                    FlagCase{"yes", "n ", "F", "Back\\slash\\", {neither, no, MountKind::neither, true}}),
    [](const testing::TestParamInfo<FlagCase>& testCase) { return "Case" + std::to_string(testCase.index); });

TEST(MountingFlags, ParsedFromTheHeaderTexts)
{
    PatternHeader header;
    EXPECT_EQ(parseMountingFlags(header), MountingFlags{});
    header[HeaderSlot::mountNote] = "y";
    header[HeaderSlot::bracketNote] = "n";
    header[HeaderSlot::mountKind] = "f";
    header[HeaderSlot::indexPlate] = "1";
    EXPECT_EQ(parseMountingFlags(header), (MountingFlags{yes, no, MountKind::face, true}));
    header[HeaderSlot::indexPlate] = "0";
    header[HeaderSlot::mountKind] = "leg";
    EXPECT_EQ(parseMountingFlags(header), (MountingFlags{yes, no, MountKind::neither, false}));
}

TEST(FigLoader, MissingTrailingItemsTakeTheirEmptyValues)
{
    FigFile file;
    file.trailing.clear();
    PatternDocument previous;
    previous.header[HeaderSlot::mountNote] = "y";
    previous.header[HeaderSlot::spareNumber] = "9";
    previous.bracketAzimuth = 77;
    const PatternDocument document = loadOk(file.bytes(), "site.fig", previous).document;
    const PatternHeader& header = document.header;
    EXPECT_EQ(header[HeaderSlot::mountNote], "");
    EXPECT_EQ(header[HeaderSlot::bracketNote], "");
    EXPECT_EQ(header.spareNumber(), "");
    EXPECT_EQ(header[HeaderSlot::mountKind], "");
    EXPECT_EQ(document.bracketAzimuth, std::nullopt); // no item, no value
    EXPECT_EQ(header.bracketAngle(), " 1");
    EXPECT_EQ(header.mountAzimuth(), " 0");
    EXPECT_EQ(header.legOrientation(), " 0");
    EXPECT_EQ(header.faceOrientation(), " 0");
    EXPECT_EQ(header.orientation(), "10");
}

TEST(FigLoader, FaceMountWithoutFaceItemGivesAnEmptyOrientation)
{
    FigFile file;
    file.trailing.resize(4);
    file.trailing[3] = "f";
    EXPECT_EQ(loadOk(file.bytes()).document.header.orientation(), "");
}

TEST(FigLoader, CommasLineEndsQuotesAndBlanks)
{
    FigFile lines;
    FigFile commas;
    std::string values;
    for (int i = 0; i < 360; ++i)
        values += (i % 10 == 9) ? "0.5\n" : "0.5,";
    std::string vertical;
    for (int i = 0; i < 360; ++i)
        vertical += (i % 2 == 1) ? "  \"0.25\"  \r" : "\t0.25 ,";
    const std::string bytes = commas.header + "\n" + values + "\n" + vertical + "\"y, of course\",y,3,l,240,120,30,45";
    const PatternDocument a = loadOk(lines.bytes()).document;
    const PatternDocument b = loadOk(bytes).document;
    EXPECT_EQ(a.horizontalField, b.horizontalField);
    EXPECT_EQ(a.verticalField, b.verticalField);
    EXPECT_EQ(b.header[HeaderSlot::mountNote], "y, of course");
    EXPECT_EQ(b.header.faceOrientation(), " 45");
}

TEST(FigLoader, EmptyValueItemCountsAsZero)
{
    FigFile file;
    file.horizontal[5] = "";
    file.vertical[0] = "   ";
    const LoadSuccess loaded = loadOk(file.bytes());
    EXPECT_EQ(loaded.document.horizontalField[5], 0.0);
    EXPECT_EQ(loaded.document.verticalField[0], 0.0);
    EXPECT_FALSE(loaded.enablesMenus); // vertical value at azimuth 0 is not above 0
}

TEST(FigLoader, ItemsAfterTheEighthTrailingItemAreIgnored)
{
    FigFile file;
    file.trailing.push_back("not a number");
    file.trailing.push_back("more");
    EXPECT_EQ(loadOk(file.bytes()).document.header.faceOrientation(), " 45");
}

TEST(FigLoader, HeaderBlockMayFillAll26Slots)
{
    FigFile file;
    file.header.clear();
    for (int i = 0; i < 26; ++i)
        file.header += "s" + std::to_string(i) + "~";
    file.header += "left over\x03";
    const PatternHeader header = loadOk(file.bytes()).document.header;
    EXPECT_EQ(header.texts[22], "s22");
    EXPECT_EQ(header.texts[25], "s25");
    EXPECT_EQ(header.comments(), "left over");
    EXPECT_EQ(header[HeaderSlot::mountNote], "y"); // slots 14..21 come from the trailing items
}

TEST(FigLoader, SlotsAndValuesNotReachedKeepThePreviousContent)
{
    PatternDocument previous;
    previous.header.texts[20] = "old";
    previous.header.texts[24] = "kept";
    previous.header[HeaderSlot::frequency] = "kept too";
    previous.horizontalField[400] = 3;
    previous.totalRotation = 90;
    FigFile file;
    file.header = "Only~three~texts~\x03";
    const PatternDocument document = loadOk(file.bytes(), "site.fig", previous).document;
    EXPECT_EQ(document.header.texts[24], "kept");
    EXPECT_EQ(document.header.frequency(), "kept too");
    EXPECT_EQ(document.header.legOrientation(), " 30");
    EXPECT_EQ(document.horizontalField[400], 3);
    EXPECT_EQ(document.totalRotation, 0);
}

TEST(FigLoader, LineEndsOfAnyKind)
{
    FigFile file;
    std::string crOnly = file.bytes();
    std::string lfOnly = file.bytes();
    for (std::size_t at = crOnly.find("\r\n"); at != std::string::npos; at = crOnly.find("\r\n", at))
        crOnly.erase(at + 1, 1);
    for (std::size_t at = lfOnly.find("\r\n"); at != std::string::npos; at = lfOnly.find("\r\n", at))
        lfOnly.erase(at, 1);
    const PatternDocument expected = loadOk(file.bytes()).document;
    for (const std::string& bytes : {crOnly, lfOnly}) {
        const PatternDocument document = loadOk(bytes).document;
        EXPECT_EQ(document.horizontalField, expected.horizontalField);
        EXPECT_EQ(document.verticalField, expected.verticalField);
        EXPECT_EQ(document.header.texts, expected.header.texts);
    }
}

TEST(PatLoader, ReadsHorizontalValuesAndKeepsTheRest)
{
    PatternDocument previous = loadOk(FigFile().bytes()).document;
    previous.totalRotation = 90;
    std::vector<std::string> values(360, "0.75");
    values[1] = "1";
    const LoadSuccess loaded = loadOk(joinLines(values) + "trailing text is not read\r\n", "c:\\data\\mypat", previous);
    EXPECT_EQ(loaded.kind, PatternFileKind::pat);
    EXPECT_FALSE(loaded.enablesMenus);
    EXPECT_EQ(loaded.document.horizontalField[0], 0.75);
    EXPECT_EQ(loaded.document.horizontalField[1], 1.0);
    EXPECT_EQ(loaded.document.verticalField[0], 1e-9);
    EXPECT_EQ(loaded.document.verticalField[359], 1e-9);
    EXPECT_EQ(loaded.document.header.texts, previous.header.texts);
    EXPECT_EQ(loaded.document.totalRotation, 90);
    EXPECT_EQ(loaded.document.bracketAzimuth, previous.bracketAzimuth);
    EXPECT_EQ(loaded.document.header.flags, previous.header.flags);
}

// A loaded pattern remembers its file's name (without the folder), the
// fallback of the proposed output names.
TEST(PatternLoader, RemembersTheNameOfTheFileLoaded)
{
    const PatternDocument fig = loadOk(FigFile().bytes(), "sites/north/site-a.fig").document;
    EXPECT_EQ(fig.sourceFileName, "site-a.fig");
    const std::string pat = joinLines(std::vector<std::string>(360, "0.5"));
    EXPECT_EQ(loadOk(pat, "ridge.pat", fig).document.sourceFileName, "ridge.pat");
}

struct KindCase {
    const char* name;
    PatternFileKind kind;
};

TEST(PatternFileKind, ByTheLastThreeCharacters)
{
    const KindCase cases[] = {{"a.fig", PatternFileKind::fig}, {"A.FIG", PatternFileKind::fig},
                              {"a.Fig", PatternFileKind::fig}, {"c:\\data\\mypat", PatternFileKind::pat},
                              {"x.PAT", PatternFileKind::pat}, {"x.gif", PatternFileKind::other},
                              {"fi", PatternFileKind::other},  {"x.figs", PatternFileKind::other}};
    for (const KindCase& c : cases)
        EXPECT_EQ(patternFileKind(c.name), c.kind) << c.name;
}

// A file that no reader recognizes is an error naming the formats tried,
// not a silent redraw of the previous document.
TEST(OtherLoader, UnrecognizedFilesAreAnErrorNamingTheFormatsTried)
{
    const PatternDocument previous = loadOk(FigFile().bytes()).document;
    const LoadResult result = loadPatternBytes("GIF89a", "picture.gif", previous);
    ASSERT_TRUE(std::holds_alternative<LoadError>(result));
    const std::string& message = std::get<LoadError>(result).message;
    EXPECT_EQ(message.rfind("\"picture.gif\": no reader recognizes the file's content; tried .fig pattern file", 0), 0u)
        << message;
    EXPECT_NE(message.find("SPLAT! azimuth file"), std::string::npos) << message;
}

// Header on three lines, so that item n of the value part is on line n + 2.
std::string threeLineHeader()
{
    return "Springfield~WXYZ~\r\n1234~98.5~\r\nALP-4~\x03";
}

struct ErrorCase {
    const char* name;
    std::string bytes;
    const char* fileName;
    std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class LoadErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(LoadErrorTest, NamesTheFileWhatAndWhere)
{
    EXPECT_EQ(loadError(GetParam().bytes, GetParam().fileName), GetParam().message);
}

std::vector<ErrorCase> errorCases()
{
    std::vector<ErrorCase> cases;
    cases.push_back({"EmptyFig", "", "site.fig", "\"site.fig\": the file is empty"});
    {
        FigFile file;
        file.header = threeLineHeader();
        file.vertical[52] = "abc";
        cases.push_back({"NotANumber", file.bytes(), "site.fig", "\"site.fig\": item 415 (line 417) is not a number: \"abc\""});
    }
    {
        FigFile file;
        file.horizontal[0] = "0.5 0.5";
        cases.push_back({"BlanksDoNotSeparate", file.bytes(), "site.fig",
                         "\"site.fig\": item 2 (line 2) is not a number: \"0.5 0.5\""});
    }
    {
        FigFile file;
        file.horizontal[3] = "1e999";
        cases.push_back({"OutOfRange", file.bytes(), "site.fig", "\"site.fig\": item 5 (line 5) is not a number: \"1e999\""});
    }
    {
        FigFile file;
        file.trailing[2] = "x";
        cases.push_back({"SpareNumber", file.bytes(), "site.fig",
                         "\"site.fig\": item 725 (line 725), the spare number, is not a number: \"x\""});
    }
    {
        FigFile file;
        file.horizontal.resize(200);
        file.vertical.clear();
        file.trailing.clear();
        std::string bytes = file.bytes();
        bytes.resize(bytes.size() - 2); // no line end after the separator
        bytes.resize(bytes.size() - 2);
        cases.push_back({"EndsInHorizontal", bytes, "site.fig",
                         "\"site.fig\": the file ends after 200 of the 360 horizontal values (item 201, line 201)"});
    }
    {
        FigFile file;
        file.vertical.resize(359);
        file.trailing.clear();
        cases.push_back({"EndsInVertical", file.bytes(), "site.fig",
                         "\"site.fig\": the file ends after 359 of the 360 vertical values (item 721, line 721)"});
    }
    {
        FigFile file;
        file.vertical.clear();
        file.trailing.clear();
        std::string bytes = file.bytes();
        bytes.resize(bytes.size() - 2);
        cases.push_back({"EndsAfterHorizontal", bytes, "site.fig",
                         "\"site.fig\": the file ends after the horizontal values (item 361, line 361); 360 vertical "
                         "values are missing"});
    }
    cases.push_back({"HeaderOnly", "City~Call~\r\nmore header", "site.fig",
                     "\"site.fig\": the file ends with the header block (line 2); 360 horizontal and 360 vertical "
                     "values are missing"});
    {
        std::string header;
        for (int i = 0; i < 27; ++i)
            header += (i == 20) ? "t~\r\n" : "t~";
        FigFile file;
        file.header = header + "\x03";
        cases.push_back({"TooManyTexts", file.bytes(), "site.fig",
                         "\"site.fig\": the header block holds more than 26 texts (\"~\" number 27 is on line 2)"});
    }
    {
        std::string comStudy = "Pattern RMS=.612\r\nPower Factor=2.667\r\n";
        for (int a = 0; a < 360; a += 5)
            comStudy += "  0     1.000\r\n";
        // A ComStudy file is read as one; this one gives every row azimuth 0.
        cases.push_back({"ComStudyPat", comStudy, "site.pat",
                         "\"site.pat\": ComStudy: line 74: the horizontal values hold 1 points; at least 4 are "
                         "needed"});
    }
    cases.push_back({"ShortPat", std::string("0.5\r\n0.6\r\n"), "short.pat",
                     "\"short.pat\": the file ends after 2 values; a .pat file holds 360, one per degree (last item on "
                     "line 2)"});
    cases.push_back({"EmptyPat", std::string(), "empty.pat",
                     "\"empty.pat\": the file ends after 0 values; a .pat file holds 360, one per degree"});
    {
        std::string longItem(60, 'z');
        cases.push_back({"LongItemIsCut", longItem + "\r\n", "long.pat",
                         "\"long.pat\": item 1 (line 1) is not a number: \"" + std::string(40, 'z') + "...\""});
    }
    // Bytes of the file reach the message with their control characters
    // escaped: no terminal title, no cleared screen, no NUL.
    cases.push_back({"TerminalEscapesInItem", "\x1B]0;PWNED\x07\x1B[2J\r\n", "evil.pat",
                     "\"evil.pat\": item 1 (line 1) is not a number: \"\\x1b]0;PWNED\\x07\\x1b[2J\""});
    cases.push_back({"NulAndUndefinedByteInItem", std::string("1\0" "2\x81\r\n", 6), "nul.pat",
                     "\"nul.pat\": item 1 (line 1) is not a number: \"1\\x002\\x81\""});
    cases.push_back({"EscapesInFileName", "", "x\x1B[2J\r.fig", "\"x\\x1b[2J\\x0d.fig\": the file is empty"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, LoadErrorTest, testing::ValuesIn(errorCases()),
                         [](const testing::TestParamInfo<ErrorCase>& param) { return std::string(param.param.name); });

TEST(FigLoader, EveryTruncationLoadsOrSaysWhereTheFileEnds)
{
    FigFile file;
    file.vertical[359] = "0.375";
    const std::string bytes = file.bytes();
    // The last vertical value starts here; from one byte of it on, all 720
    // values are present.
    const std::size_t lastValue = bytes.find("0.375");
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        const LoadResult result = loadPatternBytes(bytes.substr(0, length), "cut.fig", PatternDocument());
        if (length > lastValue) {
            EXPECT_TRUE(std::holds_alternative<LoadSuccess>(result)) << length;
        } else {
            ASSERT_TRUE(std::holds_alternative<LoadError>(result)) << length;
            const std::string& message = std::get<LoadError>(result).message;
            EXPECT_EQ(message.rfind("\"cut.fig\": the file ", 0), 0u) << length << ": " << message;
        }
    }
}

TEST(LoadFile, MissingFileIsAnErrorNamingIt)
{
    const LoadResult result = loadPatternFile("no/such/folder/site.fig", PatternDocument());
    ASSERT_TRUE(std::holds_alternative<LoadError>(result));
    EXPECT_EQ(std::get<LoadError>(result).message,
              "\"no/such/folder/site.fig\": cannot open the file: No such file or directory");
}

TEST(LoadFile, FolderIsAnError)
{
    const LoadResult result = loadPatternFile(LOBEX_TEST_DATA "/core", PatternDocument());
    ASSERT_TRUE(std::holds_alternative<LoadError>(result));
}

TEST(LoadFile, FixtureInWindows1252)
{
    const LoadResult result = loadPatternFile(LOBEX_TEST_DATA "/core/cafe-leg.fig", PatternDocument());
    ASSERT_TRUE(std::holds_alternative<LoadSuccess>(result)) << std::get<LoadError>(result).message;
    const PatternDocument& document = std::get<LoadSuccess>(result).document;
    EXPECT_EQ(document.header.city(), "Montr\u00E9al");
    EXPECT_EQ(document.header.comments(), "Bracket \u2013 see note.");
    EXPECT_EQ(document.header[HeaderSlot::indexPlate], "1");
    EXPECT_EQ(document.header[HeaderSlot::mountNote], "y");
    EXPECT_EQ(document.bracketAzimuth, 330.0);
    EXPECT_EQ(document.header.bracketAngle(), "-30");
    EXPECT_DOUBLE_EQ(document.horizontalField[180], 0.0316);
}

TEST(LoadFile, BundledExamplesLoad)
{
    for (const char* name : {"/leg-mount.fig", "/face-mount.fig", "/ridge-site.pat"}) {
        const std::string path = std::string(LOBEX_EXAMPLES) + name;
        const LoadResult result = loadPatternFile(path, PatternDocument());
        ASSERT_TRUE(std::holds_alternative<LoadSuccess>(result)) << std::get<LoadError>(result).message;
        EXPECT_GT(std::get<LoadSuccess>(result).document.horizontalField[0], 0.0) << name;
    }
}

// The read limit: sizes around it, in memory and from a plain file.
struct SizeCase {
    const char* name;
    std::size_t size;
    bool loads;
};

class ReadLimit : public testing::TestWithParam<SizeCase> {
protected:
    // 360 values of a .pat file, padded with blanks to the size asked.
    static std::string patOfSize(std::size_t size)
    {
        std::string bytes;
        for (int i = 0; i < 360; ++i)
            bytes += "0.5\r\n";
        bytes.resize(size, ' ');
        return bytes;
    }
};

TEST_P(ReadLimit, FromMemory)
{
    const LoadResult result = loadPatternBytes(patOfSize(GetParam().size), "big.pat", PatternDocument());
    if (GetParam().loads) {
        EXPECT_TRUE(std::holds_alternative<LoadSuccess>(result)) << std::get<LoadError>(result).message;
    } else {
        ASSERT_TRUE(std::holds_alternative<LoadError>(result));
        EXPECT_EQ(std::get<LoadError>(result).message,
                  "\"big.pat\": the file holds more than 16777216 bytes (16 MiB); a pattern file is a few "
                  "kilobytes, so it is not read");
    }
}

TEST_P(ReadLimit, FromPlainFile)
{
    TemporaryFolder folder;
    const std::string path = folder.path() + "/big.pat";
    {
        std::ofstream out(path, std::ios::binary);
        const std::string bytes = patOfSize(GetParam().size);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const LoadResult result = loadPatternFile(path, PatternDocument());
    EXPECT_EQ(std::holds_alternative<LoadSuccess>(result), GetParam().loads);
    if (!GetParam().loads) {
        EXPECT_NE(std::get<LoadError>(result).message.find("more than 16777216 bytes"), std::string::npos);
    }
}

const SizeCase sizeCases[] = {
    {"WellBelow", 4096, true},
    {"AtTheLimit", patternFileLimit, true},
    {"OneByteOver", patternFileLimit + 1, false},
    {"OneMebibyteOver", patternFileLimit + 1024 * 1024, false},
};

INSTANTIATE_TEST_SUITE_P(Sizes, ReadLimit, testing::ValuesIn(sizeCases),
                         [](const testing::TestParamInfo<SizeCase>& param) { return std::string(param.param.name); });

// An endless input (here a FIFO fed without end) is read up to the limit and
// refused, whatever the name (the content decides the format). The writer
// stops by itself after 4 MiB beyond the limit, so a reader that reads on
// gets to the end instead of hanging.
struct EndlessCase {
    const char* name;
    const char* fileName;
    std::size_t mostWritten;   // what the writer may get into the pipe at most
    bool refused;
};

class EndlessInput : public testing::TestWithParam<EndlessCase> {};

TEST_P(EndlessInput, IsNotReadBeyondTheLimit)
{
    TemporaryFolder folder;
    const std::string path = folder.path() + "/" + GetParam().fileName;
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    constexpr std::size_t writerStop = patternFileLimit + 4 * 1024 * 1024;
    std::size_t written = 0;
    std::thread writer([&] {
        // A closed reader makes write fail with EPIPE instead of a signal.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        const int fd = ::open(path.c_str(), O_WRONLY);
        if (fd < 0)
            return;
        const std::string zeros(65536, '\0');
        while (written < writerStop) {
            const ssize_t count = ::write(fd, zeros.data(), zeros.size());
            if (count <= 0)
                break;
            written += static_cast<std::size_t>(count);
        }
        ::close(fd);
    });
    const LoadResult result = loadPatternFile(path, PatternDocument());
    writer.join();
    EXPECT_LE(written, GetParam().mostWritten);
    ASSERT_EQ(std::holds_alternative<LoadError>(result), GetParam().refused);
    if (GetParam().refused)
        EXPECT_NE(std::get<LoadError>(result).message.find("more than 16777216 bytes"), std::string::npos);
    else
        EXPECT_EQ(std::get<LoadSuccess>(result).kind, PatternFileKind::other);
}

// A pipe holds at most 1 MiB (its default is 64 KiB), so a reader that stops
// lets the writer put at most that much beyond what was read.
const EndlessCase endlessCases[] = {
    {"Fig", "endless.fig", patternFileLimit + 1 + 1024 * 1024, true},
    {"Pat", "endless.PAT", patternFileLimit + 1 + 1024 * 1024, true},
    {"OtherKind", "picture.gif", patternFileLimit + 1 + 1024 * 1024, true},
};

INSTANTIATE_TEST_SUITE_P(Kinds, EndlessInput, testing::ValuesIn(endlessCases),
                         [](const testing::TestParamInfo<EndlessCase>& param) { return std::string(param.param.name); });

TEST(LoadFile, NameWithTrailingBlankIsQuotedInTheMessage)
{
    const LoadResult result = loadPatternFile("no/such/folder/site.fig ", PatternDocument());
    ASSERT_TRUE(std::holds_alternative<LoadError>(result));
    EXPECT_EQ(std::get<LoadError>(result).message,
              "\"no/such/folder/site.fig \": cannot open the file: No such file or directory");
}

} // namespace
} // namespace lobex
