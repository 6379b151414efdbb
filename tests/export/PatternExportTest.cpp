// The text, spread-sheet and ComStudy files of one polarization, byte for
// byte, and the names proposed for them: always a plain visible name,
// from the header or else from the input file.
#include "export/PatternExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace lobex {
namespace {

std::vector<std::string> splitLines(const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = content.find("\r\n"); end != std::string::npos; end = content.find("\r\n", start)) {
        lines.push_back(content.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, content.size()) << "content does not end with CR LF";
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "lone line-end character in [" << line << "]";
    return lines;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

PatternDocument documentWith(double value)
{
    PatternDocument document;
    for (std::size_t i = 0; i < 360; ++i) {
        document.horizontalField[i] = value;
        document.verticalField[i] = value;
    }
    document.horizontalField[360] = 99; // beyond 359: never written
    document.verticalField[400] = 99;
    return document;
}

PatternDocument cardioid()
{
    PatternDocument document = documentWith(0);
    for (std::size_t a = 0; a < 360; ++a)
        document.horizontalField[a] = 0.5 + 0.5 * std::cos(static_cast<double>(a) * std::numbers::pi / 180.0);
    return document;
}

TEST(ProposedFileName, TrimmedCallSignAndFigureThenSuffix)
{
    PatternDocument document;
    document.header[HeaderSlot::callSign] = "  WXYZ ";
    document.header[HeaderSlot::figureNumber] = " 1234  ";
    document.sourceFileName = "site.fig";
    EXPECT_EQ(proposedFileName(document, ExportFormat::text, Polarization::horizontal), "WXYZ1234h.txt");
    EXPECT_EQ(proposedFileName(document, ExportFormat::text, Polarization::vertical), "WXYZ1234v.txt");
    EXPECT_EQ(proposedFileName(document, ExportFormat::csv, Polarization::horizontal), "WXYZ1234h.csv");
    EXPECT_EQ(proposedFileName(document, ExportFormat::comstudy, Polarization::vertical), "WXYZ1234v.pat");
    document.header[HeaderSlot::callSign] = " WX YZ ";
    EXPECT_EQ(proposedFileName(document, ExportFormat::csv, Polarization::vertical), "WX YZ1234v.csv");
}

// A proposed name is always a plain visible name in the current folder.
struct BaseNameCase {
    const char* name;
    const char* callSign;
    const char* figureNumber;
    const char* inputFile;
    const char* expected;
};

class ProposedBaseName : public testing::TestWithParam<BaseNameCase> {};

TEST_P(ProposedBaseName, IsAPlainVisibleName)
{
    const BaseNameCase& c = GetParam();
    PatternHeader header;
    header[HeaderSlot::callSign] = c.callSign;
    header[HeaderSlot::figureNumber] = c.figureNumber;
    EXPECT_EQ(proposedBaseName(header, c.inputFile), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ProposedBaseName,
    testing::Values(BaseNameCase{"CallSignAndFigure", "WXYZ", "1234", "site.fig", "WXYZ1234"},
                    BaseNameCase{"EmptyHeaderTakesTheInputName", "", "", "patterns/site-a.pat", "site-a"},
                    BaseNameCase{"BlankHeaderTakesTheInputName", "  ", " ", "b.fig", "b"},
                    BaseNameCase{"OnlyTheLastSuffixGoes", "", "", "dir.v2/site.old.fig", "site.old"},
                    BaseNameCase{"FigureNumberAlone", "", "7", "x.fig", "7"},
                    BaseNameCase{"SlashesStayInTheName", "../../etc/", "1/2", "x.fig", "_._.._etc_1_2"},
                    BaseNameCase{"LeadingDashIsNoOption", "-rf--help", "", "x.fig", "_rf--help"},
                    BaseNameCase{"LeadingDotIsNotHidden", ".hidden", "", "x.fig", "_hidden"},
                    BaseNameCase{"HiddenInputFile", "", "", ".pat", "_pat"},
                    BaseNameCase{"InputFileWithADash", "", "", "-x.fig", "_x"},
                    BaseNameCase{"ControlCharacters", "A\x1b]0;B\x07", "\x7f" "1", "x.fig", "A_]0;B__1"},
                    BaseNameCase{"C1ControlsInUtf8", "A\xc2\x9b" "B", "\xc3\xa9", "x.fig", "A_B\xc3\xa9"},
                    BaseNameCase{"RightToLeftOverride", "WXYZ\xE2\x80\xAE", "fig.exe", "x.fig", "WXYZ_fig.exe"},
                    BaseNameCase{"ZeroWidthSpace", "WX\xE2\x80\x8BYZ", "1", "x.fig", "WX_YZ1"},
                    BaseNameCase{"InvisibleInTheInputName", "", "", "a\xE2\x81\xA6" "b\xEF\xBB\xBF.fig", "a_b_"},
                    BaseNameCase{"NothingLeft", "", "", "", "pattern"}),
    [](const testing::TestParamInfo<BaseNameCase>& param) { return std::string(param.param.name); });

// A proposed name fits a folder: at most 255 bytes, the suffix kept whole
// and no character cut in two.
struct CappedCase {
    const char* name;
    std::string base;
    std::string suffix;
    std::string expected;
};

class CappedFileName : public testing::TestWithParam<CappedCase> {};

TEST_P(CappedFileName, FitsAFolderAndKeepsTheSuffix)
{
    const CappedCase& c = GetParam();
    const std::string name = cappedFileName(c.base, c.suffix);
    EXPECT_EQ(name, c.expected);
    EXPECT_LE(name.size(), 255u);
}

std::string copies(const std::string& text, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Names, CappedFileName,
    testing::Values(CappedCase{"Short", "WXYZ1234", "h.csv", "WXYZ1234h.csv"},
                    CappedCase{"ExactlyTheLimit", std::string(250, 'W'), "h.csv", std::string(250, 'W') + "h.csv"},
                    CappedCase{"OneOver", std::string(251, 'W'), "h.csv", std::string(250, 'W') + "h.csv"},
                    CappedCase{"VeryLong", std::string(1 << 20, 'W'), "h-fcc.csv",
                               std::string(246, 'W') + "h-fcc.csv"},
                    CappedCase{"NoCharacterCutInTwo", copies("\xC3\xA9", 200), ".json", copies("\xC3\xA9", 125) + ".json"}),
    [](const testing::TestParamInfo<CappedCase>& param) { return std::string(param.param.name); });

TEST(ExportSuffix, ByFormatAndPolarization)
{
    EXPECT_EQ(exportSuffix(ExportFormat::text, Polarization::horizontal), "h.txt");
    EXPECT_EQ(exportSuffix(ExportFormat::csv, Polarization::vertical), "v.csv");
    EXPECT_EQ(exportSuffix(ExportFormat::comstudy, Polarization::horizontal), "h.pat");
}

TEST(TextExport, HeadingAndOneRowPerDegree)
{
    PatternDocument document = documentWith(0.5);
    document.horizontalField[0] = 1;
    document.horizontalField[12] = 0.857;
    document.horizontalField[90] = 1;
    document.horizontalField[5] = -0.25;
    document.horizontalField[7] = 1e-9;
    document.horizontalField[359] = 7.6e-5;
    const std::vector<std::string> lines = splitLines(textExportContent(document, Polarization::horizontal));
    ASSERT_EQ(lines.size(), 362u);
    EXPECT_EQ(lines[0], "Horizontal Polarization");
    EXPECT_EQ(lines[1], "Azimith  Field");
    EXPECT_EQ(lines[2], " 0     1 ");
    EXPECT_EQ(lines[2 + 12], " 12     0.857 ");
    EXPECT_EQ(lines[2 + 12].size(), 14u);
    EXPECT_EQ(lines[2].size(), 9u);
    EXPECT_EQ(lines[2 + 90], " 90     1 ");
    EXPECT_EQ(lines[2 + 90].size(), 10u);
    EXPECT_EQ(lines[2 + 5], " 5    -0.25 ");
    EXPECT_EQ(lines[2 + 7], " 7     1E-09 ");
    EXPECT_EQ(lines[2 + 1], " 1     0.5 ");
    EXPECT_EQ(lines[361], " 359     7.6E-05 ");
}

TEST(TextExport, VerticalHeadingAndDecimalSeparator)
{
    const std::string content = textExportContent(documentWith(0.25), Polarization::vertical, ',');
    const std::vector<std::string> lines = splitLines(content);
    ASSERT_EQ(lines.size(), 362u);
    EXPECT_EQ(lines[0], "Vertical Polarization");
    EXPECT_EQ(lines[2], " 0     0,25 ");
}

TEST(CsvExport, RowsOfTheExamples)
{
    PatternDocument document = documentWith(0.5);
    const std::pair<std::size_t, double> values[] = {{0, 1},      {45, 0.5},   {180, 0.857}, {270, 0.0316},
                                                     {10, 0.1},   {11, 0.0001}, {12, 0},      {13, 1e-9},
                                                     {14, 2},     {15, -0.5},  {16, 0.0625}, {17, 1.0005}};
    for (const auto& [azimuth, value] : values)
        document.horizontalField[azimuth] = value;
    const std::vector<std::string> lines = splitLines(csvExportContent(document, Polarization::horizontal));
    ASSERT_EQ(lines.size(), 361u);
    EXPECT_EQ(lines[0], "'Azmuth', 'Field Value', 'dB Gain'");
    EXPECT_EQ(lines[1 + 0], "0, 1.000, 0.000000");
    EXPECT_EQ(lines[1 + 45], "45, 0.500, -6.020600");
    EXPECT_EQ(lines[1 + 180], "180, 0.857, -1.340384");
    EXPECT_EQ(lines[1 + 270], "270, 0.032, -30.006258");
    EXPECT_EQ(lines[1 + 10], "10, 0.100, -20.000000");
    EXPECT_EQ(lines[1 + 11], "11, 0.000, -80.000000");
    EXPECT_EQ(lines[1 + 12], "12, 0.000, -480.000000");
    EXPECT_EQ(lines[1 + 13], "13, 0.000, -180.000000");
    EXPECT_EQ(lines[1 + 14], "14, 2.000, 6.020600");
    EXPECT_EQ(lines[1 + 15], "15, -0.500, -6.020600");
    EXPECT_EQ(lines[1 + 16], "16, 0.063, -24.082400");
    EXPECT_EQ(lines[1 + 17], "17, 1.001, 0.004342");
    EXPECT_EQ(lines[360], "359, 0.500, -6.020600");
}

// The regional decimal separator stays; where it is a comma, the fields are
// separated by semicolons, so that every row keeps three fields.
struct CsvSeparatorCase {
    const char* name;
    char decimalPoint;
    const char* heading;
    const char* row45;
};

class CsvExportSeparator : public testing::TestWithParam<CsvSeparatorCase> {};

TEST_P(CsvExportSeparator, EveryRowHasThreeFields)
{
    const CsvSeparatorCase& c = GetParam();
    const std::vector<std::string> lines =
        splitLines(csvExportContent(documentWith(0.5), Polarization::vertical, c.decimalPoint));
    ASSERT_EQ(lines.size(), 361u);
    EXPECT_EQ(lines[0], c.heading);
    EXPECT_EQ(lines[1 + 45], c.row45);
    const char separator = c.decimalPoint == ',' ? ';' : ',';
    for (const std::string& line : lines)
        EXPECT_EQ(std::count(line.begin(), line.end(), separator), 2) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Separators, CsvExportSeparator,
    testing::Values(CsvSeparatorCase{"Point", '.', "'Azmuth', 'Field Value', 'dB Gain'", "45, 0.500, -6.020600"},
                    CsvSeparatorCase{"Comma", ',', "'Azmuth'; 'Field Value'; 'dB Gain'", "45; 0,500; -6,020600"}),
    [](const testing::TestParamInfo<CsvSeparatorCase>& param) { return std::string(param.param.name); });

TEST(ComStudyExport, CardioidByteForByte)
{
    PatternDocument document = cardioid();
    const PatternDocument before = document;
    const ComStudyData data = computeComStudy(document, Polarization::horizontal);
    ASSERT_TRUE(data.normalizable);
    const std::string content = comStudyExportContent(data);
    EXPECT_EQ(content, readFile(LOBEX_TEST_DATA "/export/cardioid-h.pat"));
    const std::vector<std::string> lines = splitLines(content);
    ASSERT_EQ(lines.size(), 74u);
    EXPECT_EQ(lines[0], "Pattern RMS=.612");
    EXPECT_EQ(lines[1], "Power Factor=2.667");
    EXPECT_EQ(lines[2], "  0     1.000");
    EXPECT_EQ(lines[2 + 36], "180     0.000");
    for (std::size_t i = 2; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 13u) << lines[i];
    EXPECT_EQ(comStudyConfirmationText(data),
              "The pattern will be saved with a maximum field value of 1.000 and a Power Factor=2.667. Do you want "
              "to continue ?");
    // The normalized values come with the result; the document stays as it
    // was.
    EXPECT_DOUBLE_EQ(data.normalized[0], 1.0);
    for (std::size_t azimuth = 0; azimuth < data.normalized.size(); ++azimuth)
        EXPECT_DOUBLE_EQ(data.normalized[azimuth], document.horizontalField[azimuth] / data.maximum) << azimuth;
    EXPECT_EQ(document.horizontalField, before.horizontalField);
    EXPECT_EQ(document.verticalField, before.verticalField);
    EXPECT_EQ(document.verticalDb, before.verticalDb);
    EXPECT_EQ(document.horizontalDb, before.horizontalDb);
}

TEST(ComStudyExport, EqualValuesGiveOnesWithAPoint)
{
    PatternDocument document = documentWith(1e-9); // the placeholder of a .pat load
    const ComStudyData data = computeComStudy(document, Polarization::vertical);
    const std::vector<std::string> lines = splitLines(comStudyExportContent(data));
    ASSERT_EQ(lines.size(), 74u);
    EXPECT_EQ(lines[0], "Pattern RMS=1.");
    EXPECT_EQ(lines[1], "Power Factor=1.");
    EXPECT_EQ(lines[2], "  0     1.000");
    EXPECT_EQ(lines[3], "  5     1.000");
    EXPECT_EQ(lines[2 + 19], " 95     1.000");
    EXPECT_EQ(lines[2 + 20], "100     1.000");
    EXPECT_EQ(lines[73], "355     1.000");
    EXPECT_EQ(comStudyConfirmationText(data),
              "The pattern will be saved with a maximum field value of 1.000 and a Power Factor=1.. Do you want to "
              "continue ?");
}

TEST(ComStudyExport, MaximumBetweenTheSampledAzimuths)
{
    PatternDocument document = documentWith(0.5);
    document.horizontalField[7] = 1;
    document.horizontalField[30] = 0.999;
    const ComStudyData data = computeComStudy(document, Polarization::horizontal);
    const std::vector<std::string> lines = splitLines(comStudyExportContent(data));
    EXPECT_EQ(lines[2 + 6], " 30     0.999");
    for (std::size_t i = 2; i < lines.size(); ++i)
        EXPECT_NE(lines[i].substr(8), "1.000") << lines[i];
    // The headings use all 360 values, the maximum at 7 included.
    const double rms = std::sqrt((358 * 0.25 + 1 + 0.999 * 0.999) / 360.0);
    EXPECT_DOUBLE_EQ(data.rms, rms);
    EXPECT_DOUBLE_EQ(data.powerFactor, 1.0 / (rms * rms));
}

TEST(ComStudyExport, DecimalComma)
{
    PatternDocument document = cardioid();
    const ComStudyData data = computeComStudy(document, Polarization::horizontal);
    const std::vector<std::string> lines = splitLines(comStudyExportContent(data, ','));
    EXPECT_EQ(lines[0], "Pattern RMS=,612");
    EXPECT_EQ(lines[1], "Power Factor=2,667");
    EXPECT_EQ(lines[2], "  0     1,000");
}

TEST(ComStudyExport, NoValueAboveZeroCannotBeNormalized)
{
    for (double value : {0.0, -0.5}) {
        const PatternDocument document = documentWith(value);
        const ComStudyData data = computeComStudy(document, Polarization::horizontal);
        EXPECT_FALSE(data.normalizable) << value;
        EXPECT_EQ(data.normalized, (std::array<double, 360>{})) << value;
    }
}

} // namespace
} // namespace lobex
