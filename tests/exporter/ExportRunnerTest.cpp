// The per-file work of lobex-export in process: where each output goes, the
// order of rotations and scalings, and failures that write nothing.
#include "exporter/ExportRunner.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace lobex {
namespace {

namespace fs = std::filesystem;

// The fixture below changes the current folder before each test body runs, so this path has to be
// absolute: a relative one would no longer lead to the data.
const std::string dataFolder = LOBEX_TEST_DATA;

// Each test works in a fresh folder that is also the current one, so relative names of inputs and
// outputs stay inside it. A test builds its settings with options(), changes single fields, calls
// run() and then looks at the status, at out_ and err_, and at the files through read() and
// line(). Both streams hold the last run alone, while files of earlier runs stay until TearDown.
class ExportRunnerTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::freshTestFolder("lobex-runner");
        // Saved before the change of folder, since TearDown has to return to where the process
        // was.
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override
    {
        // The process leaves the folder before it is removed. Otherwise it would be left without a
        // valid current folder, and the current_path() call in the next SetUp would fail.
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    // Returns the exit status of one run. The streams are emptied first, so a test can call this
    // repeatedly and still compare the whole text of the latest run.
    int run(ExportOptions options, char decimalPoint = '.')
    {
        out_.str("");
        err_.str("");
        // A new runner for each call: outputs remembered from an earlier run can't count against
        // this one, so a test may write the same name twice.
        ExportRunner runner(options, out_, err_, decimalPoint);
        return runner.run();
    }

    // Sets the format and the files and leaves all other fields at their defaults. With no output
    // set, the runner proposes the name itself.
    static ExportOptions options(OutputFormat format, std::vector<std::string> files)
    {
        ExportOptions result;
        result.format = format;
        result.files = std::move(files);
        return result;
    }

    // Binary mode keeps "\r\n" as it is on disk, which the byte comparisons depend on. A file that
    // can't be opened gives an empty string and no error, so comparing two missing files would
    // pass; check the status or a known content as well.
    static std::string read(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    static void write(const fs::path& file, const std::string& content)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file. The next line of a test can therefore already read it.
        std::ofstream(file, std::ios::binary) << content;
    }

    static std::string line(const std::string& content, std::size_t index)
    {
        std::istringstream in(content);
        std::string text;
        for (std::size_t i = 0; i <= index; ++i)
            std::getline(in, text);
        // getline stops at '\n' and leaves the '\r' of a "\r\n" ending in the text. Dropping it
        // lets one expected string serve both kinds of line ending.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        return text;
    }

    fs::path folder_;
    fs::path previous_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ExportRunnerTest, ProposedNameInTheCurrentFolder)
{
    ASSERT_EQ(run(options(OutputFormat::csv, {dataFolder + "/exporter/example-rows.fig"})), 0) << err_.str();
    const std::string csv = read(folder_ / "TEST7h.csv");
    EXPECT_EQ(line(csv, 1 + 45), "45, 0.500, -6.020600");
    EXPECT_EQ(line(csv, 1 + 180), "180, 0.857, -1.340384");
    // The decibels come from the unrounded field. The value is 0.0316, which gives -30.006258; the
    // printed 0.032 would give about -29.897.
    EXPECT_EQ(line(csv, 1 + 270), "270, 0.032, -30.006258");
    EXPECT_EQ(line(csv, 1), "0, 1.000, 0.000000");
    // Comparing the whole stream also shows that no warning came with the report line.
    EXPECT_EQ(err_.str(), "wrote TEST7h.csv\n");
}

TEST_F(ExportRunnerTest, CardioidComStudyByteForByte)
{
    ExportOptions cardioid = options(OutputFormat::comstudy, {dataFolder + "/exporter/cardioid.pat"});
    // A dash sends the export to the runner's first stream, out_, so no file has to be read back.
    cardioid.output = "-";
    ASSERT_EQ(run(cardioid), 0) << err_.str();
    EXPECT_EQ(out_.str(), read(dataFolder + "/export/cardioid-h.pat"));
    // The RMS is written without its leading zero. The factor below is 1 / RMS² taken before
    // rounding: 1 / 0.375 is 2.667, while the rounded 0.612 would give 2.670.
    EXPECT_EQ(line(out_.str(), 0), "Pattern RMS=.612");
    EXPECT_EQ(line(out_.str(), 1), "Power Factor=2.667");
}

TEST_F(ExportRunnerTest, OutputFileAndStandardOutputHoldTheSame)
{
    ExportOptions text = options(OutputFormat::text, {dataFolder + "/exporter/example-rows.fig"});
    text.polarization = Polarization::vertical;
    text.output = "vertical.txt";
    ASSERT_EQ(run(text), 0) << err_.str();
    // Only the output changes between the two runs. vertical.txt of the first run stays on disk
    // while run() empties out_, so the two results can be compared afterwards.
    text.output = "-";
    ASSERT_EQ(run(text), 0) << err_.str();
    EXPECT_EQ(read(folder_ / "vertical.txt"), out_.str());
    EXPECT_EQ(line(out_.str(), 0), "Vertical Polarization");
    // The blanks belong to the format: the azimuth is padded on the left and a blank follows the
    // value.
    EXPECT_EQ(line(out_.str(), 2), " 0     0.25 ");
}

// When the output is an existing folder, each name is the input's name without its extension, then
// the polarization letter and the format's extension. The call sign in the content plays no part
// here: example-rows.fig gives example-rowsv.csv, not TEST7v.csv.
TEST_F(ExportRunnerTest, FolderOutputsAreNamedAfterTheirInputs)
{
    fs::create_directory("out");
    ExportOptions csv = options(OutputFormat::csv,
                                {dataFolder + "/exporter/example-rows.fig", dataFolder + "/exporter/cardioid.pat"});
    csv.output = "out";
    csv.polarization = Polarization::vertical;
    ASSERT_EQ(run(csv), 0) << err_.str();
    EXPECT_TRUE(fs::exists("out/example-rowsv.csv"));
    EXPECT_TRUE(fs::exists("out/cardioidv.csv"));

    // A folder is recognized for a single input too, so "out" isn't taken as the name of the file
    // to write. Statistics cover both polarizations, so their name has no letter.
    ExportOptions single = options(OutputFormat::stats, {dataFolder + "/exporter/example-rows.fig"});
    single.output = "out";
    ASSERT_EQ(run(single), 0) << err_.str();
    EXPECT_TRUE(fs::exists("out/example-rows.json"));
}

TEST_F(ExportRunnerTest, SeveralFilesNeedAnExistingFolder)
{
    ExportOptions csv = options(OutputFormat::csv,
                                {dataFolder + "/exporter/example-rows.fig", dataFolder + "/exporter/cardioid.pat"});
    csv.output = "no-such-folder";
    // Status 2 reports a wrong call, as opposed to 1 for a file that failed. The folder is not
    // created on the user's behalf, which the last check confirms.
    EXPECT_EQ(run(csv), 2);
    EXPECT_NE(err_.str().find("--output must name an existing folder"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists("no-such-folder"));
}

TEST_F(ExportRunnerTest, AFailedFileDoesNotStopTheOthers)
{
    fs::create_directory("out");
    // The three bad inputs fail for different reasons: a value that is no number, a file that
    // doesn't exist, and content no reader knows. The good one comes last, so its output proves
    // that the run went on after each failure.
    ExportOptions csv = options(OutputFormat::csv, {dataFolder + "/exporter/bad-value.fig", "missing.fig", "picture.gif",
                                                    dataFolder + "/exporter/example-rows.fig"});
    // Written after the options are built, which is fine because they hold just the name; the file
    // has to exist by the time of run().
    write("picture.gif", "GIF89a");
    csv.output = "out";
    // One failed file is enough for status 1, even though another was exported.
    EXPECT_EQ(run(csv), 1);
    const std::string messages = err_.str();
    EXPECT_NE(messages.find("bad-value.fig\": item 182 (line 182) is not a number: \"0.8S7\""), std::string::npos)
        << messages;
    EXPECT_NE(messages.find("lobex-export: \"missing.fig\": cannot open the file: No such file or directory"),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find("lobex-export: \"picture.gif\": no reader recognizes the file's content"), std::string::npos)
        << messages;
    EXPECT_TRUE(fs::exists("out/example-rowsh.csv"));
    // The values before item 182 were readable, yet no partial output may be left behind.
    EXPECT_FALSE(fs::exists("out/bad-valueh.csv"));
}

// A run of several files whose third output cannot be written: the others
// are written as a run of one file writes them, the failed one is named
// with its input, and the run ends with status 1.
TEST_F(ExportRunnerTest, ABatchNamesTheOutputThatFailedAndWritesTheOthers)
{
    // One content under five names, so each good output must equal the others and differences
    // can't come from the data.
    const std::string cardioid = read(dataFolder + "/exporter/cardioid.pat");
    std::vector<std::string> inputs;
    for (const std::string name : {"a", "b", "c", "d", "e"}) {
        write(name + ".pat", cardioid);
        inputs.push_back(name + ".pat");
    }
    // Creates "out" as well, which the batch below needs as its existing output folder.
    fs::create_directories("out/ch.csv"); // the third output's name is taken by a folder
    // The yardstick for the batch: a.pat exported by itself, outside "out" so that it doesn't
    // disturb the count of entries at the end.
    ExportOptions one = options(OutputFormat::csv, {"a.pat"});
    one.output = "alone.csv";
    ASSERT_EQ(run(one), 0) << err_.str();

    ExportOptions batch = options(OutputFormat::csv, inputs);
    batch.output = "out";
    EXPECT_EQ(run(batch), 1);
    // The exact text fixes the order too: the failure comes first, then the written files in the
    // order of the inputs, although a and b come before c in the list.
    EXPECT_EQ(err_.str(), "lobex-export: \"c.pat\": \"out/ch.csv\": is a folder\n"
                          "wrote out/ah.csv\nwrote out/bh.csv\nwrote out/dh.csv\nwrote out/eh.csv\n");
    for (const std::string name : {"a", "b", "d", "e"})
        EXPECT_EQ(read("out/" + name + "h.csv"), read("alone.csv")) << name;
    EXPECT_TRUE(fs::is_directory("out/ch.csv"));
    // Four files and the folder make 5 entries. A sixth would be a temporary file that was not
    // renamed or removed.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("out"))
        ++entries;
    EXPECT_EQ(entries, 5u);
}

// What reaches standard error: file names quoted, control characters of
// names and contents escaped, content no reader recognizes named with the
// formats tried, folders and oversized files refused without being read.
struct MessageCase {
    // Becomes part of the test's name, so it may hold letters and digits only and must be unique
    // in the table.
    const char* name;
    std::string fileName;
    std::string content;     // written as the file; no file when empty
    bool folder;             // the name is a folder instead
    // With 0 the file keeps the size of its content. The field has no effect when nothing is
    // written, so it can't be combined with an empty content.
    std::uintmax_t size;     // the file is extended to this size with zeros
    std::string message;     // the whole of standard error
};

// Adds the parameter to the fixture, so each row runs in its own fresh folder and rows may reuse
// file names.
class ExportRunnerMessages : public ExportRunnerTest, public testing::WithParamInterface<MessageCase> {};

TEST_P(ExportRunnerMessages, AreSafeAndNameTheFile)
{
    const MessageCase& c = GetParam();
    // The folder flag wins over the content. A row with neither leaves the name missing on
    // purpose, which is how the "cannot open" message is reached.
    if (c.folder) {
        fs::create_directory(c.fileName);
    } else if (!c.content.empty()) {
        write(c.fileName, c.content);
        // Growing the file this way avoids building 16 MiB in memory; the added part reads as
        // zeros.
        if (c.size > 0)
            fs::resize_file(c.fileName, c.size);
    }
    EXPECT_EQ(run(options(OutputFormat::csv, {c.fileName})), 1);
    // The whole stream is compared, so a raw control character, a second message or a "wrote" line
    // would each fail the row.
    EXPECT_EQ(err_.str(), c.message);
}

// A hexadecimal escape in a literal takes in every hexadecimal digit after it. In these rows a
// bracket, a dot, a backslash or a closing quote follows; a new row with a digit or a letter from
// a to f there needs the literal split. The oversized file has 16 × 1024 × 1024 + 1 = 16777217
// bytes, just one over the limit in its message.
const MessageCase messageCases[] = {
    {"EscapesInContent", "evil.pat", "\x1B]0;PWNED\x07\x1B[2J\r\n", false, 0,
     "lobex-export: \"evil.pat\": item 1 (line 1) is not a number: \"\\x1b]0;PWNED\\x07\\x1b[2J\"\n"},
    {"EscapesInName", "x\x1B[2J\x07.gif", "GIF89a", false, 0,
     "lobex-export: \"x\\x1b[2J\\x07.gif\": no reader recognizes the file's content; tried .fig pattern file, "
     "plain .pat (360 values), NSMA WG16.99.050, MSI / Planet, EDX, ComStudy, FCC / TVStudy CSV, plain columns, "
     "SPLAT! azimuth file\n"},
    {"TrailingBlank", "missing.fig ", "", false, 0,
     "lobex-export: \"missing.fig \": cannot open the file: No such file or directory\n"},
    {"FolderIsNotRead", "folder.gif", "", true, 0,
     "lobex-export: \"folder.gif\": cannot read the file: Is a directory\n"},
    {"OverTheReadLimit", "huge.fig", "City~", false, std::uintmax_t{16} * 1024 * 1024 + 1,
     "lobex-export: \"huge.fig\": the file holds more than 16777216 bytes (16 MiB); a pattern file is a few "
     "kilobytes, so it is not read\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExportRunnerMessages, testing::ValuesIn(messageCases),
                         [](const testing::TestParamInfo<MessageCase>& param) { return std::string(param.param.name); });

TEST_F(ExportRunnerTest, AnExistingOutputSurvivesAFailure)
{
    // 360 zeros make a readable pattern, so this run fails while exporting and not while reading.
    // The second half of the test fails while reading; the old file has to survive both.
    std::string zeros;
    for (int i = 0; i < 360; ++i)
        zeros += "0\r\n";
    write("zero.pat", zeros);
    write("kept.pat", "precious");
    ExportOptions comstudy = options(OutputFormat::comstudy, {"zero.pat"});
    comstudy.output = "kept.pat";
    EXPECT_EQ(run(comstudy), 1);
    EXPECT_NE(err_.str().find("\"zero.pat\": no horizontal value is above 0"), std::string::npos) << err_.str();
    // The content is checked, not just that the file exists: opening the output too early would
    // have emptied it.
    EXPECT_EQ(read("kept.pat"), "precious");

    ExportOptions csv = options(OutputFormat::csv, {dataFolder + "/exporter/bad-value.fig"});
    csv.output = "kept.pat";
    EXPECT_EQ(run(csv), 1);
    EXPECT_EQ(read("kept.pat"), "precious");
}

TEST_F(ExportRunnerTest, AnInputIsNeverOverwritten)
{
    const std::string cardioid = read(dataFolder + "/exporter/cardioid.pat");
    write("h.pat", cardioid);
    ExportOptions comstudy = options(OutputFormat::comstudy, {"h.pat"});
    // The output names the input itself. Without the refusal the run would replace the source by
    // its own export.
    comstudy.output = "h.pat";
    EXPECT_EQ(run(comstudy), 1);
    EXPECT_NE(err_.str().find("is one of the input files"), std::string::npos) << err_.str();
    EXPECT_EQ(read("h.pat"), cardioid);
}

TEST_F(ExportRunnerTest, TwoInputsWithTheSameProposedName)
{
    // Both paths lead to the same file but are spelled differently, so they count as two inputs
    // with one proposed name, cardioidh.csv. The first is written, and the second is refused
    // rather than replacing it, which makes the status 1.
    EXPECT_EQ(run(options(OutputFormat::csv, {dataFolder + "/exporter/cardioid.pat", dataFolder + "/core/../exporter/cardioid.pat"})), 1);
    EXPECT_NE(err_.str().find("was already written from another file of this run"), std::string::npos) << err_.str();
    EXPECT_TRUE(fs::exists("cardioidh.csv"));
}

TEST_F(ExportRunnerTest, RotationsAndScalingsApplyInOrder)
{
    ExportOptions csv = options(OutputFormat::csv, {dataFolder + "/exporter/example-rows.fig"});
    csv.output = "-";
    // The turns add up: 90 - 45 = 45. With the first alone, the value from azimuth 45 would be at
    // 135; with the second alone, it would be at 0.
    csv.operations = {{DocumentOperation::Kind::rotate, 90, ScaleMode::rms},
                      {DocumentOperation::Kind::rotate, -45, ScaleMode::rms}};
    ASSERT_EQ(run(csv), 0) << err_.str();
    EXPECT_EQ(line(out_.str(), 1 + 90), "90, 0.500, -6.020600"); // from 45, turned by 45
    // The same turn for a second value: 270 + 45 = 315.
    EXPECT_EQ(line(out_.str(), 1 + 315), "315, 0.032, -30.006258");

    // The list is replaced and the file is read again, so the rotations above don't carry over
    // into this run.
    csv.operations = {{DocumentOperation::Kind::scale, 0, ScaleMode::rms}};
    ASSERT_EQ(run(csv), 0) << err_.str();
    EXPECT_NE(line(out_.str(), 1 + 0), "0, 1.000, 0.000000"); // the maximum is now above 1
}

// One list of operations and what the exported statistics must then say. The ending includes the
// closing quotation mark of the JSON string, but not the comma after it.
struct NoteCase {
    std::vector<DocumentOperation> operations;
    const char* ending;
    const char* Textaz;
};

TEST_F(ExportRunnerTest, MountingNoteFollowsTheLastOperation)
{
    // Shared by the cases below: a turn by 90 degrees and a scaling to the maximum, combined in
    // different orders.
    const DocumentOperation rotate{DocumentOperation::Kind::rotate, 90, ScaleMode::rms};
    const DocumentOperation scale{DocumentOperation::Kind::scale, 0, ScaleMode::maximum};
    // The last operation decides the sentence at the end of the note: a scaling after a rotation
    // replaces the sentence about the index plate. Textaz instead sums the rotations whatever
    // follows them, and four turns of 90 give 360, not 0.
    const NoteCase cases[] = {
        {{}, "tower leg. \"", "0"},
        {{rotate}, " This tower has a rotatable index plate. \"", "90"},
        {{rotate, scale}, " Comments may not include rotation. \"", "90"},
        {{scale, rotate}, " This tower has a rotatable index plate. \"", "90"},
        {{rotate, rotate, rotate, rotate}, " This tower has a rotatable index plate. \"", "360"},
    };
    for (const NoteCase& c : cases) {
        ExportOptions stats = options(OutputFormat::stats, {dataFolder + "/core/cafe-leg.fig"});
        stats.output = "-";
        stats.operations = c.operations;
        ASSERT_EQ(run(stats), 0) << err_.str();
        const std::string json = out_.str();
        // These are fixed positions in the JSON, counted from 0. A field added above them moves
        // both this index and the 29 below.
        const std::string note = line(json, 31);
        ASSERT_EQ(note.rfind("  \"mountingNote\": \"Bracket \u2013 see note.", 0), 0u) << json;
        // Takes the end of the line, one character longer than the expected ending, to include the
        // comma. For "tower leg. " with its quotation mark that is 12 + 1 = 13 characters.
        EXPECT_EQ(note.substr(note.size() - std::string(c.ending).size() - 1), std::string(c.ending) + ",")
            << c.operations.size();
        EXPECT_EQ(line(json, 29), std::string("  \"Textaz\": \"") + c.Textaz + "\",");
    }
}

TEST_F(ExportRunnerTest, DecimalSeparatorOfTheLocaleInTheExportsOnly)
{
    ExportOptions csv = options(OutputFormat::csv, {dataFolder + "/exporter/example-rows.fig"});
    csv.output = "-";
    // With a decimal comma the columns have to be parted by semicolons, or "0,500" would read as
    // two fields.
    ASSERT_EQ(run(csv, ','), 0) << err_.str();
    EXPECT_EQ(line(out_.str(), 1 + 45), "45; 0,500; -6,020600");

    ExportOptions stats = options(OutputFormat::stats, {dataFolder + "/exporter/example-rows.fig"});
    stats.output = "-";
    ASSERT_EQ(run(stats, ','), 0) << err_.str();
    // JSON knows only the point as a decimal separator, so the locale must not reach this format.
    EXPECT_NE(out_.str().find("\"minimum\": 0.0316,"), std::string::npos) << out_.str();
}

} // namespace
} // namespace lobex

namespace lobex {
namespace {

// --compare and the FCC outputs: the reference is read once; both patterns
// are normalized, so a pattern whose level is over the reference's but whose
// shape is inside it does not exceed it; a failed check still exits with 0;
// a reference that cannot be read, or has no value above 0, writes nothing;
// an empty pattern has nothing to tabulate.
class CompareAndCheckTest : public ExportRunnerTest {};

TEST_F(CompareAndCheckTest, StatsCarryTheComparisonWithTheLargestExcess)
{
    ExportOptions stats = options(OutputFormat::stats, {dataFolder + "/exporter/over-reference.pat"});
    stats.compare = dataFolder + "/exporter/authorized.pat";
    stats.output = "-";
    ASSERT_EQ(run(stats), 0) << err_.str();
    const std::string json = out_.str();
    EXPECT_NE(json.find("\"comparison\": {"), std::string::npos);
    EXPECT_NE(json.find("\"normalized\": true,"), std::string::npos);
    // These are the maxima as loaded. The values compared are divided by them, so 0.9 against 0.8
    // is not in itself an excess.
    EXPECT_NE(json.find("\"patternMaximum\": 0.9,\n    \"referenceMaximum\": 0.8,\n    \"tolerance\": 0.001,"),
              std::string::npos);
    EXPECT_NE(json.find("Notice: the pattern's maximum as loaded is 0.900, not 1.0."), std::string::npos);
    EXPECT_NE(json.find("\"horizontalRmsRatio\": 0.5572"), std::string::npos);
    // At azimuth 123 the pattern has its maximum, which is 1 once normalized. An excess of 0 there
    // means the reference is 1 as well, so the two touch and the limit isn't passed.
    EXPECT_NE(json.find("\"largestExcess\": 0,\n    \"largestExcessDb\": 0,\n    \"largestExcessAzimuth\": 123,"),
              std::string::npos);
    EXPECT_NE(json.find("\"exceedsReference\": false,"), std::string::npos);
    // The normalized value: 0.5 / 0.9 = 0.5555555555555556.
    EXPECT_NE(json.find("{\"azimuth\": 359, \"horizontal\": 0.5555555555555556, "), std::string::npos);

    // The same options without the reference: the whole section has to disappear, not stay with
    // empty values.
    stats.compare.reset();
    ASSERT_EQ(run(stats), 0) << err_.str();
    EXPECT_EQ(out_.str().find("comparison"), std::string::npos);
}

TEST_F(CompareAndCheckTest, AFailedCheckStillExitsWithZero)
{
    ExportOptions check = options(OutputFormat::check, {dataFolder + "/exporter/over-reference.pat"});
    check.compare = dataFolder + "/exporter/authorized.pat";
    ASSERT_EQ(run(check), 0) << err_.str();
    const std::string json = read(folder_ / "over-referencecheck.json");
    // rfind with position 0 tests just the start of the text, so a result of 0 means "begins
    // with". The same form is used throughout these tests.
    EXPECT_EQ(json.rfind("{\n  \"verdict\": \"fail\",\n  \"reference\": true,\n", 0), 0u);
    EXPECT_NE(json.find("\"paragraph\": \"73.316(c)(2)\""), std::string::npos);
    // Normalized, the shape stays inside the reference; its RMS share is
    // what fails.
    EXPECT_NE(json.find("\"verdict\": \"pass\",\n      \"note\": \"Measured: the largest excess"), std::string::npos);
    // The share in percent, the same ratio that the statistics give as 0.5572.
    EXPECT_NE(json.find("\"measured\": 55.728"), std::string::npos);
    EXPECT_NE(json.find("\"summary\": \"Fails: 73.316(c)(2) (RMS of the composite pattern"), std::string::npos);
}

TEST_F(CompareAndCheckTest, WithoutAReferenceTheAuthorizedPatternRulesAreNotChecked)
{
    ExportOptions check = options(OutputFormat::check, {dataFolder + "/exporter/over-reference.pat"});
    check.output = "-";
    ASSERT_EQ(run(check), 0) << err_.str();
    const std::string json = out_.str();
    EXPECT_EQ(json.rfind("{\n  \"verdict\": \"pass\",\n  \"reference\": false,\n", 0), 0u);
    // The rule is listed with the reason it was not applied, and it doesn't keep the overall
    // verdict from being "pass".
    EXPECT_NE(json.find("\"note\": \"Needs the authorized pattern as a reference.\""), std::string::npos);
    EXPECT_NE(json.find("\"tabulation\": [\n    {\"azimuth\": 0, \"relativeField\": 0.5555555555555556, \"kind\": \"step\"}"),
              std::string::npos);
    EXPECT_NE(json.find("{\"azimuth\": 123, \"relativeField\": 1, \"kind\": \"maximum\"}"), std::string::npos);
}

TEST_F(CompareAndCheckTest, FccTableIsNamedAfterThePattern)
{
    ASSERT_EQ(run(options(OutputFormat::fccTable, {dataFolder + "/exporter/over-reference.pat"})), 0) << err_.str();
    // Not "...fcc.csv", which the FCC CSV export of one polarization
    // ("h-fcc.csv") is easily taken for.
    const std::string csv = read(folder_ / "over-referencetabulation.csv");
    EXPECT_EQ(line(csv, 0), "Azimuth,Relative Field,Extremum");
    EXPECT_EQ(line(csv, 1), "0,0.556,");
    EXPECT_EQ(line(csv, 14), "123,1.000,maximum");
    EXPECT_EQ(line(csv, 15), "124,0.556,minimum");
}

TEST_F(CompareAndCheckTest, TheTabulationStartsWhereAsked)
{
    ExportOptions table = options(OutputFormat::fccTable, {dataFolder + "/exporter/over-reference.pat"});
    table.check.tabulationStart = TabulationStart::maximum;
    table.output = "-";
    ASSERT_EQ(run(table), 0) << err_.str();
    // Starting at the maximum adds a column: the angle counts from azimuth 123, so angle 1 is
    // azimuth 124 and angle 10 is azimuth 133. Extremes are again put in between the steps.
    EXPECT_EQ(line(out_.str(), 0), "Angle From Maximum,True Azimuth,Relative Field,Extremum");
    EXPECT_EQ(line(out_.str(), 1), "0,123,1.000,maximum");
    EXPECT_EQ(line(out_.str(), 2), "1,124,0.556,minimum");
    EXPECT_EQ(line(out_.str(), 3), "10,133,0.556,");

    ExportOptions check = options(OutputFormat::check, {dataFolder + "/exporter/over-reference.pat"});
    check.check.tabulationStart = TabulationStart::maximum;
    check.output = "-";
    ASSERT_EQ(run(check), 0) << err_.str();
    EXPECT_NE(out_.str().find("\"tabulation\": [\n    {\"angle\": 0, \"azimuth\": 123, \"relativeField\": 1, "
                              "\"kind\": \"maximum\"}"),
              std::string::npos);
    EXPECT_NE(out_.str().find("\"tabulationStart\": \"max\","), std::string::npos);
}

// A null (a value of exactly 0) leaves the ratio, the change and the level
// differences at it unbounded: null in the JSON, never a made-up 480 dB.
TEST_F(CompareAndCheckTest, NullsAreNullInTheJson)
{
    const fs::path notched = folder_ / "notched.pat";
    {
        std::ofstream file(notched);
        for (int i = 0; i < 360; ++i)
            file << (i == 200 ? "0" : "0.5") << "\n";
    }
    ExportOptions check = options(OutputFormat::check, {notched.string()});
    check.output = "-";
    ASSERT_EQ(run(check), 0) << err_.str();
    const std::string json = out_.str();
    // The check compares the values at azimuths 0 and 200. With a 0 at one of them there is no
    // finite ratio, so the measured value is null, and the rule still counts as failed.
    EXPECT_NE(json.find("\"unit\": \"dB\",\n      \"measured\": null,\n      \"azimuth\": 0,\n      \"secondAzimuth\": 200,\n"
                        "      \"verdict\": \"fail\",\n      \"note\": \"The composite is a null (0) at 200 degrees"),
              std::string::npos)
        << json;
    // Searches the whole text, so a new field that happens to contain these digits would fail here
    // as well.
    EXPECT_EQ(json.find("480"), std::string::npos);

    // Now the notched file is the reference, so the 0 is on the other side of the difference. The
    // vertical value is 1e-09 divided by the maximum 0.9.
    ExportOptions stats = options(OutputFormat::stats, {dataFolder + "/exporter/over-reference.pat"});
    stats.compare = notched.string();
    stats.output = "-";
    ASSERT_EQ(run(stats), 0) << err_.str();
    EXPECT_NE(out_.str().find("{\"azimuth\": 200, \"horizontal\": 0.5555555555555556, \"vertical\": "
                              "1.1111111111111113e-09, \"reference\": 0, \"horizontalDifferenceDb\": null, "
                              "\"verticalDifferenceDb\": null}"),
              std::string::npos)
        << out_.str().substr(0, 3000);
}

// All zeros: the check says "not checked", the tabulation is refused with
// its reason, and so is a reference of zeros.
TEST_F(CompareAndCheckTest, AnEmptyPatternOrReferenceIsNotPassed)
{
    const fs::path zeros = folder_ / "zeros.pat";
    {
        std::ofstream file(zeros);
        for (int i = 0; i < 360; ++i)
            file << "0\n";
    }
    ExportOptions check = options(OutputFormat::check, {zeros.string()});
    check.output = "-";
    // A check that can't judge the pattern is still a finished run, so the status is 0 and the
    // verdict tells the difference.
    ASSERT_EQ(run(check), 0) << err_.str();
    EXPECT_EQ(out_.str().rfind("{\n  \"verdict\": \"not checked\",\n", 0), 0u) << out_.str();

    ExportOptions table = options(OutputFormat::fccTable, {zeros.string()});
    table.output = (folder_ / "zeros.csv").string();
    // A table has no place for such a verdict, so the same input is a failure here and leaves no
    // file.
    EXPECT_EQ(run(table), 1);
    EXPECT_NE(err_.str().find("Nothing to tabulate: no value of the pattern is above 0."), std::string::npos)
        << err_.str();
    EXPECT_FALSE(fs::exists(folder_ / "zeros.csv"));

    // The pattern itself is good this time; the reference alone stops the export.
    ExportOptions compared = options(OutputFormat::check, {dataFolder + "/exporter/over-reference.pat"});
    compared.compare = zeros.string();
    EXPECT_EQ(run(compared), 1);
    EXPECT_NE(err_.str().find("the reference has no value above 0; there is nothing to compare with"),
              std::string::npos)
        << err_.str();
    EXPECT_FALSE(fs::exists(folder_ / "over-referencecheck.json"));
}

TEST_F(CompareAndCheckTest, AnUnreadableReferenceWritesNothing)
{
    ExportOptions check = options(OutputFormat::check, {dataFolder + "/exporter/over-reference.pat"});
    check.compare = (folder_ / "missing.pat").string();
    EXPECT_EQ(run(check), 1);
    EXPECT_NE(err_.str().find("missing.pat"), std::string::npos);
    // No output was set, so this is the name the check would have had in the current folder.
    EXPECT_FALSE(fs::exists(folder_ / "over-referencecheck.json"));

    // A reference no reader recognizes is refused the same way.
    const fs::path picture = folder_ / "authorized.gif";
    std::ofstream(picture) << "GIF89a";
    check.compare = picture.string();
    // run() has emptied err_, so the message found next belongs to this reference and not to the
    // missing one.
    EXPECT_EQ(run(check), 1);
    EXPECT_NE(err_.str().find("no reader recognizes the file's content"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder_ / "over-referencecheck.json"));
}

} // namespace
} // namespace lobex
