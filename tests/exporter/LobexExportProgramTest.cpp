// The lobex-export program as scripts see it: exit status 0, 1 or 2, what
// goes to standard output and standard error, and the files it leaves:
// whole or not at all in every format, a full disk a failure naming the
// path and the reason, links followed, names always plain and visible.
#include "tests/support/TestFolder.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ostream>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this variable. It is needed to hand the test's own
// environment on to the started program.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Passed to a program that runs in another folder, so it has to be absolute.
const std::string dataFolder = LOBEX_TEST_DATA;

// The status stays -1 when the program could not be started or was ended by a signal. A crash can
// therefore never be mistaken for one of the exit statuses 0, 1 and 2.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Gives the bytes unchanged, and an empty string for a file that can't be opened.
std::string read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Starts the built program as a separate process for each run() and collects its status and both
// streams. The program works in "work", while its caught streams lie one level above; a test can
// therefore demand that "work" is empty to show that nothing was written. Files in "work" stay
// from one run() to the next within a test, but the caught streams are replaced.
class LobexExportProgram : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = lobex::test::freshTestFolder("lobex-program");
        fs::create_directories(folder_ / "work");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs the program in the work folder, standard output and error caught
    // in files beside it.
    ProgramRun run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                   const std::string& standardInput = {})
    {
        // The program's path is also its first argument. It is looked up after the change to the
        // work folder, so it has to be absolute.
        std::vector<std::string> all = {LOBEX_EXPORT_PROGRAM};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of "all", so that vector must be complete before this
        // loop and unchanged until the program is started; adding to it could move the strings.
        for (std::string& argument : all)
            argv.push_back(argument.data());
        // posix_spawn finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        const std::string outPath = (folder_ / "stdout").string();
        const std::string errPath = (folder_ / "stderr").string();
        const std::string workPath = (folder_ / "work").string();
        posix_spawn_file_actions_t actions;
        // The actions are carried out in the new process in the order they are added. The test's
        // own streams and current folder are left alone.
        posix_spawn_file_actions_init(&actions);
        // O_TRUNC drops what an earlier run() in the same test left, so a shorter output doesn't
        // end in old text.
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!standardInput.empty())
            posix_spawn_file_actions_addopen(&actions, 0, standardInput.c_str(), O_RDONLY, 0);
        // Added after the files are opened, so those paths are resolved from the test's folder and
        // relative arguments of the program from the work folder.
        posix_spawn_file_actions_addchdir_np(&actions, workPath.c_str());
        pid_t pid = 0;
        ProgramRun result;
        // The extra variables go in front of the inherited ones. A TMPDIR given by a test is thus
        // found before the one the test itself was started with.
        std::vector<std::string> variables = environment;
        for (char** variable = environ; *variable != nullptr; ++variable)
            variables.emplace_back(*variable); // the first of a name counts
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        // 0 means the process was started; an error is returned as a number. The wait is needed
        // before the streams are read below, as they are complete only once the program has ended.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
            int status = 0;
            // An exit status exists only for a program that ended by itself, hence the check
            // before taking it.
            if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
                result.status = WEXITSTATUS(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        result.out = read(outPath);
        result.err = read(errPath);
        return result;
    }

    fs::path work(const std::string& name) const { return folder_ / "work" / name; }

    fs::path folder_;
};

TEST_F(LobexExportProgram, HelpAndVersion)
{
    const ProgramRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: lobex-export --format FORMAT", 0), 0u) << help.out;
    EXPECT_TRUE(help.err.empty());
    const ProgramRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("lobex-export ", 0), 0u) << version.out;
}

// How an input is named and what the program reports about the files it
// writes: standard input, a name that does not tell the kind, --quiet and
// --verbose, a name that needs quotation marks.
struct ReportCase {
    const char* label;
    std::vector<std::string> arguments; // @ stands for the example file
    bool inputOnStandardInput;
    const char* written; // in the work folder
    // Here too @ stands for the example's path, which is known only when the test runs.
    const char* err;
};

// GoogleTest finds this by its name and the argument's type, and shows the label where it would
// otherwise print the bytes of the struct.
void PrintTo(const ReportCase& c, std::ostream* out)
{
    *out << c.label;
}

class LobexExportReports : public LobexExportProgram, public testing::WithParamInterface<ReportCase> {};

TEST_P(LobexExportReports, WritesAndSaysSo)
{
    const ReportCase& c = GetParam();
    const std::string example = dataFolder + "/exporter/example-rows.fig";
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments)
        arguments.push_back(argument == "@" ? example : argument);
    // The expected content comes from the program itself, by the plainest way: a named file to
    // standard output. Each row then has to give the same bytes however its input and output are
    // named.
    const std::string expected = run({"--format", "csv", "--output", "-", example}).out;
    // Guards the comparison below: if this run had failed, two empty strings could be equal.
    ASSERT_NE(expected.find("\r\n45, 0.500, -6.020600\r\n"), std::string::npos);
    // An empty path leaves standard input as it is; otherwise the example is opened as the
    // program's standard input.
    const ProgramRun result = run(arguments, {}, c.inputOnStandardInput ? example : std::string());
    EXPECT_EQ(result.status, 0) << result.err;
    std::string err = c.err;
    // Replaces the first @ alone, which is enough as long as no message in the table names the
    // example twice.
    if (const auto at = err.find('@'); at != std::string::npos)
        err.replace(at, 1, example);
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(read(work(c.written)), expected) << c.written;
}

// Standard input has no file name to tell the kind, so those rows give --kind. They still propose
// TEST7h.csv, because that name comes from the content. Capitals are accepted in the values of
// --format, --polarization and --kind.
const ReportCase reportCases[] = {
    {"Plain", {"--format", "csv", "@"}, false, "TEST7h.csv", "wrote TEST7h.csv\n"},
    {"ShortOptionsAndCapitals", {"-f", "CSV", "-p", "H", "-o", "out.csv", "@"}, false, "out.csv", "wrote out.csv\n"},
    {"AttachedShortValues", {"-fcsv", "-oout.csv", "@"}, false, "out.csv", "wrote out.csv\n"},
    {"Quiet", {"-q", "--format", "csv", "@"}, false, "TEST7h.csv", ""},
    {"Verbose", {"--verbose", "--format", "csv", "--output", "out.csv", "@"}, false, "out.csv",
     "reading @\nwrote out.csv\n"},
    {"NameWithABlank", {"--format", "csv", "--output", "my rows.csv", "@"}, false, "my rows.csv",
     "wrote \"my rows.csv\"\n"},
    {"StandardInput", {"--format", "csv", "--kind", "fig", "-"}, true, "TEST7h.csv", "wrote TEST7h.csv\n"},
    {"DevStdin", {"--format", "csv", "--kind", "FIG", "/dev/stdin"}, true, "TEST7h.csv", "wrote TEST7h.csv\n"},
    {"StandardInputVerbose", {"-v", "-f", "csv", "--kind=fig", "-o", "rows.csv", "-"}, true, "rows.csv",
     "reading standard input\nwrote rows.csv\n"},
};

INSTANTIATE_TEST_SUITE_P(Lines, LobexExportReports, testing::ValuesIn(reportCases),
                         [](const testing::TestParamInfo<ReportCase>& testCase) { return std::string(testCase.param.label); });

TEST_F(LobexExportProgram, UsageErrorExitsWith2)
{
    // site.fig doesn't exist, but the missing option is reported first: the arguments are judged
    // before a file is opened.
    const ProgramRun noFormat = run({"site.fig"});
    EXPECT_EQ(noFormat.status, 2);
    EXPECT_EQ(noFormat.err, "lobex-export: --format is required\n"
                            "Usage: lobex-export --format FORMAT [OPTION]... FILE...\n"
                            "Try 'lobex-export --help' for more information.\n");
    EXPECT_TRUE(noFormat.out.empty());
    // 360 is refused as an angle on the command line, even though several rotations may add up to
    // it.
    EXPECT_EQ(run({"--format", "csv", "--rotate", "360", dataFolder + "/exporter/example-rows.fig"}).status, 2);
    EXPECT_TRUE(fs::is_empty(folder_ / "work"));
}

TEST_F(LobexExportProgram, SpreadSheetRowsOfTheExamples)
{
    const ProgramRun csv = run({"--format", "csv", dataFolder + "/exporter/example-rows.fig"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::string content = read(work("TEST7h.csv"));
    // The line ends on both sides tie the match to a whole row, so a longer number that merely
    // contains these digits doesn't count.
    EXPECT_NE(content.find("\r\n45, 0.500, -6.020600\r\n"), std::string::npos);
    EXPECT_NE(content.find("\r\n180, 0.857, -1.340384\r\n"), std::string::npos);
    EXPECT_NE(content.find("\r\n270, 0.032, -30.006258\r\n"), std::string::npos);
    // The export went to a file, so standard output stays empty for scripts that read it.
    EXPECT_TRUE(csv.out.empty());
}

TEST_F(LobexExportProgram, CardioidComStudyToStandardOutput)
{
    const ProgramRun comstudy = run({"--format", "comstudy", "--output", "-", dataFolder + "/exporter/cardioid.pat"});
    ASSERT_EQ(comstudy.status, 0) << comstudy.err;
    EXPECT_EQ(comstudy.out, read(dataFolder + "/export/cardioid-h.pat"));
    // With --output - not even a temporary file may remain in the current folder.
    EXPECT_TRUE(fs::is_empty(folder_ / "work"));
}

// The exchange formats: read by content, --kind overriding the detection,
// stats telling the source, and written in each format by its name.
TEST_F(LobexExportProgram, ExchangeFormatsInAndOut)
{
    const ProgramRun detected = run({"--format", "stats", "--output", "-", dataFolder + "/formats/cardioid-fcc.csv"});
    ASSERT_EQ(detected.status, 0) << detected.err;
    EXPECT_NE(detected.out.find("\"source\": {\n    \"format\": \"fcc-csv\","), std::string::npos) << detected.out;
    // The same file as above, so the different source format is due to --kind alone.
    const ProgramRun forced = run({"--format", "stats", "--kind", "columns", "--output", "-",
                                   dataFolder + "/formats/cardioid-fcc.csv"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(forced.out.find("\"format\": \"columns\","), std::string::npos) << forced.out;

    const ProgramRun nsma = run({"--format", "nsma", dataFolder + "/exporter/example-rows.fig"});
    ASSERT_EQ(nsma.status, 0) << nsma.err;
    // No polarization letter in this name, unlike TEST7v.az below. The file still states its
    // polarization inside, as V/V.
    const std::string written = read(work("TEST7.adf"));
    EXPECT_EQ(written.rfind("REVNUM:,NSMA WG16.99.050,\r\n", 0), 0u) << written;
    EXPECT_NE(written.find("POLARI:,V/V,"), std::string::npos);
    const ProgramRun splat = run({"--format", "splat-az", "--polarization", "v", dataFolder + "/exporter/example-rows.fig"});
    ASSERT_EQ(splat.status, 0) << splat.err;
    EXPECT_EQ(read(work("TEST7v.az")).rfind("0\r\n0 ", 0), 0u);
}

TEST_F(LobexExportProgram, FailedFileExitsWith1AndTheOthersRun)
{
    std::ofstream(work("existing.csv"), std::ios::binary) << "keep me";
    // "." is an existing folder, so the outputs are named after their inputs and land beside
    // existing.csv.
    const ProgramRun batch = run({"--format", "csv", "--output", ".", dataFolder + "/exporter/bad-value.fig",
                                  dataFolder + "/exporter/example-rows.fig"});
    EXPECT_EQ(batch.status, 1);
    EXPECT_NE(batch.err.find("bad-value.fig\": item 182 (line 182) is not a number: \"0.8S7\""), std::string::npos)
        << batch.err;
    EXPECT_TRUE(fs::exists(work("example-rowsh.csv")));
    EXPECT_FALSE(fs::exists(work("bad-valueh.csv")));

    // The failing input again, now aimed at a file that has content: the failure must not empty or
    // remove it.
    const ProgramRun single =
        run({"--format", "csv", "--output", "existing.csv", dataFolder + "/exporter/bad-value.fig"});
    EXPECT_EQ(single.status, 1);
    EXPECT_EQ(read(work("existing.csv")), "keep me");
}

TEST_F(LobexExportProgram, StatsOfABundledExample)
{
    // The path is joined from two literals at compile time, so LOBEX_EXAMPLES has to be a string
    // literal and not a variable.
    const ProgramRun stats = run({"--format", "stats", "--rotate", "30", "--output", "-", LOBEX_EXAMPLES "/leg-mount.fig"});
    ASSERT_EQ(stats.status, 0) << stats.err;
    // A turn by 30 shows up in the field as "30", so the option reached the document before the
    // statistics were made.
    EXPECT_NE(stats.out.find("\"Textaz\": \"30\""), std::string::npos) << stats.out;
    EXPECT_NE(stats.out.find("\"maximumAzimuth\": "), std::string::npos);
    // The degree sign appears as itself in the JSON, not as an escape.
    EXPECT_NE(stats.out.find("The anti-rotation bracket is attached to the 270\u00B0 tower leg."), std::string::npos)
        << stats.out;
}

TEST_F(LobexExportProgram, SheetFormatWhenBuiltIn)
{
    const ProgramRun png = run({"--format", "png", "--output", "sheet.png", LOBEX_EXAMPLES "/face-mount.fig"});
#ifdef LOBEX_WITH_SHEET
    ASSERT_EQ(png.status, 0) << png.err;
    // The first 8 bytes are the PNG signature. This shows the kind of file, not that the picture
    // is right.
    EXPECT_EQ(read(work("sheet.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
#else
    // A build without sheets treats the format as a wrong call, status 2, instead of failing for
    // each file.
    EXPECT_EQ(png.status, 2);
    EXPECT_NE(png.err.find("not built into this lobex-export"), std::string::npos) << png.err;
#endif
}

#ifdef LOBEX_WITH_SHEET
// Sheets of several files go out in a flushed group as the text outputs do:
// the one whose name is taken by a folder is named, the others are whole
// and each the same as a sheet of its file alone.
TEST_F(LobexExportProgram, ASheetBatchNamesTheOutputThatFailedAndWritesTheOthers)
{
    // Copies of one drawing under three names, so the finished sheets can be compared byte for
    // byte.
    for (const std::string name : {"a", "b", "c"})
        fs::copy_file(LOBEX_EXAMPLES "/face-mount.fig", work(name + ".fig"));
    // Creates "out" too, and takes the second sheet's name by a folder.
    fs::create_directories(work("out/b.png"));
    const ProgramRun alone = run({"--format", "png", "--output", "alone.png", "a.fig"});
    ASSERT_EQ(alone.status, 0) << alone.err;
    const ProgramRun batch = run({"--format", "png", "--output", "out", "a.fig", "b.fig", "c.fig"});
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.err, "lobex-export: \"b.fig\": \"out/b.png\": is a folder\nwrote out/a.png\nwrote out/c.png\n");
    // Equality holds only while nothing in a sheet depends on the input's file name or on the time
    // of the run.
    EXPECT_EQ(read(work("out/a.png")), read(work("alone.png")));
    EXPECT_EQ(read(work("out/c.png")), read(work("alone.png")));
    EXPECT_TRUE(fs::is_directory(work("out/b.png")));
}

// --compare draws the reference on every sheet file: the file differs from
// the one without it, and the SVG names it in its legend line.
class LobexExportCompareSheet : public LobexExportProgram, public testing::WithParamInterface<const char*> {};

TEST_P(LobexExportCompareSheet, ReferenceIsDrawnOnTheSheet)
{
    const std::string format = GetParam();
    const std::string pattern = LOBEX_TEST_DATA "/exporter/over-reference.pat";
    const ProgramRun plain = run({"--format", format, "--output", "plain." + format, pattern});
    // The reference is the sole difference between the two calls apart from the output's name.
    const ProgramRun compared = run({"--format", format, "--compare", LOBEX_EXAMPLES "/ridge-site.pat", "--output",
                                     "compared." + format, pattern});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(compared.status, 0) << compared.err;
    const std::string without = read(work("plain." + format));
    const std::string with = read(work("compared." + format));
    ASSERT_FALSE(without.empty());
    ASSERT_FALSE(with.empty());
    EXPECT_NE(with, without);
    // Only SVG is searched for the legend, since its text stands in the file as plain characters.
    // For the other formats the difference in bytes has to do.
    if (format == "svg") {
        EXPECT_NE(with.find(">REFERENCE<"), std::string::npos);
        EXPECT_EQ(without.find("REFERENCE"), std::string::npos);
    }
}

// The format names also serve as test names, which allow letters, digits and underscores but no
// hyphens.
INSTANTIATE_TEST_SUITE_P(Formats, LobexExportCompareSheet, testing::Values("png", "svg", "pdf", "exhibit"),
                         [](const testing::TestParamInfo<const char*>& tested) { return std::string(tested.param); });

// The exhibit: one PDF of several pages, named after the pattern, on the
// paper asked for.
TEST_F(LobexExportProgram, ExhibitIsOnePdfNamedAfterThePattern)
{
    const ProgramRun exhibit = run({"--format", "exhibit", "--paper", "a4", "--compare",
                                    LOBEX_TEST_DATA "/exporter/authorized.pat",
                                    LOBEX_TEST_DATA "/exporter/over-reference.pat"});
    ASSERT_EQ(exhibit.status, 0) << exhibit.err;
    EXPECT_EQ(exhibit.err, "wrote over-referenceexhibit.pdf\n");
    const std::string content = read(work("over-referenceexhibit.pdf"));
    EXPECT_EQ(content.rfind("%PDF-", 0), 0u);
    // A4 is about 595.28 points wide, while US Letter is 612, so the start of the number is enough
    // to tell them apart.
    EXPECT_NE(content.find("/MediaBox [0 0 595."), std::string::npos);
    EXPECT_NE(content.find("/Count 3"), std::string::npos) << "the sheet and two pages of text";
}

// Every format goes through the one checked write: on a full disk the old
// file stays, the status is 1 and the message names the path and the reason.
struct FullDiskCase {
    const char* format;
    bool filled; // the disk full before the run, or only too small for the file
};

void PrintTo(const FullDiskCase& c, std::ostream* out)
{
    *out << c.format << (c.filled ? " on a filled disk" : " on a small disk");
}

class LobexExportFullDisk : public LobexExportProgram, public testing::WithParamInterface<FullDiskCase> {};

TEST_P(LobexExportFullDisk, OldFileStaysAndTheReasonIsGiven)
{
    const std::string format = GetParam().format;
    // The folder has to exist before the small disk can be mounted on it.
    fs::create_directories(work("full"));
    const lobex::test::FullDisk disk(work("full").string());
    // Where mounting isn't possible the case is skipped with the reason, as it would prove nothing
    // on an ordinary disk.
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    const std::string target = "full/k." + format;
    // Written before the disk is filled, because afterwards there would be no room for it.
    std::ofstream(work(target), std::ios::binary) << "OLD";
    // Text exports would fit on the empty small disk, so they fail only once it is filled. The
    // larger sheets are also tried without this, which makes them run out of room partway.
    if (GetParam().filled)
        disk.fill();

    const ProgramRun written =
        run({"--format", format, "--output", target, LOBEX_EXAMPLES "/leg-mount.fig"});
    EXPECT_EQ(written.status, 1) << written.err;
    EXPECT_NE(written.err.find("\"" + target + "\": "), std::string::npos) << written.err;
    EXPECT_NE(written.err.find("No space left on device"), std::string::npos) << written.err;
    // The new content must not go straight into the old file: a write that breaks off would
    // already have destroyed it.
    EXPECT_EQ(read(work(target)), "OLD");
    // Nothing but the old file (and the filler) is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(work("full")), fs::directory_iterator{}),
              GetParam().filled ? 2 : 1);
}

// The sheets are larger than the 64 KiB disk; the text formats are not.
INSTANTIATE_TEST_SUITE_P(Formats, LobexExportFullDisk,
                         testing::Values(FullDiskCase{"pdf", false}, FullDiskCase{"svg", false},
                                         FullDiskCase{"svg", true}, FullDiskCase{"png", false},
                                         FullDiskCase{"png", true}, FullDiskCase{"csv", true},
                                         FullDiskCase{"stats", true}),
                         [](const testing::TestParamInfo<FullDiskCase>& param) {
                             return std::string(param.param.format) + (param.param.filled ? "Filled" : "Small");
                         });

TEST_F(LobexExportProgram, SheetToStandardOutputNeedsNoTemporaryFolder)
{
    // TMPDIR names a folder that doesn't exist, so an attempt to create a temporary file there
    // would fail the run.
    const ProgramRun pdf = run({"--format", "pdf", "--output", "-", LOBEX_EXAMPLES "/leg-mount.fig"},
                               {"TMPDIR=" + (folder_ / "no-such-folder").string()});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_EQ(pdf.out.rfind("%PDF-", 0), 0u);
    // This mark stands at the end of a PDF, so finding it shows that the output was not cut short.
    EXPECT_NE(pdf.out.find("%%EOF"), std::string::npos);
    EXPECT_TRUE(pdf.err.empty()) << pdf.err;
}

TEST_F(LobexExportProgram, LinkedOutputIsFollowedAndTheLinkStays)
{
    fs::create_directories(work("real"));
    std::ofstream(work("real/sheet.pdf"), std::ios::binary) << "OLD";
    // A relative target counts from the folder of the link, so it leads to work/real/sheet.pdf.
    fs::create_symlink("real/sheet.pdf", work("link.pdf"));
    const ProgramRun pdf = run({"--format", "pdf", "--output", "link.pdf", LOBEX_EXAMPLES "/leg-mount.fig"});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    // Replacing the output by renaming onto the link's own name would turn the link into a plain
    // file and leave the real one old.
    EXPECT_TRUE(fs::is_symlink(work("link.pdf")));
    EXPECT_EQ(read(work("real/sheet.pdf")).rfind("%PDF-", 0), 0u);
}
#endif

TEST_F(LobexExportProgram, PatFilesWithoutHeaderAreNamedAfterThemselves)
{
    const std::string cardioid = read(dataFolder + "/exporter/cardioid.pat");
    for (const char* name : {"a.pat", "b.pat", ".c.pat", "-d.pat"})
        std::ofstream(work(name), std::ios::binary) << cardioid;
    // "--" ends the options; without it "-d.pat" would be read as option letters.
    const ProgramRun stats = run({"--format", "stats", "a.pat", "b.pat", ".c.pat", "--", "-d.pat"});
    ASSERT_EQ(stats.status, 0) << stats.err;
    // A leading dot or hyphen becomes an underscore: ".c.pat" gives "_c.json". The output is then
    // neither hidden nor mistaken for an option later.
    for (const char* name : {"a.json", "b.json", "_c.json", "_d.json"})
        EXPECT_TRUE(fs::exists(work(name))) << name;
}

TEST_F(LobexExportProgram, StandardOutputTakesOneFile)
{
    const ProgramRun two = run({"--format", "csv", "--output", "-", dataFolder + "/exporter/example-rows.fig",
                                dataFolder + "/exporter/cardioid.pat"});
    // Two exports in one stream could not be told apart, so this is refused as a wrong call before
    // anything is written.
    EXPECT_EQ(two.status, 2);
    EXPECT_TRUE(two.out.empty());
    EXPECT_EQ(two.err.rfind("lobex-export: --output - takes a single FILE, not 2\n", 0), 0u) << two.err;
}

// Long call signs: the proposed name is cut to 255 bytes with its suffix
// kept, and a long name in a message is cut, saying so.
struct LongNameCase {
    const char* name;
    // How many letters W take the place of "TEST" in the example; the 7 after it stays.
    std::size_t callSignLength;
    const char* format;
    std::string written; // in the work folder
};

class LobexExportLongNames : public LobexExportProgram, public testing::WithParamInterface<LongNameCase> {};

TEST_P(LobexExportLongNames, AreCappedKeepingTheSuffix)
{
    const LongNameCase& c = GetParam();
    std::string fig = read(dataFolder + "/exporter/example-rows.fig");
    // Changes the first "TEST" in the file and relies on that being the call sign. The example
    // must contain it, or replace() throws.
    fig.replace(fig.find("TEST"), 4, std::string(c.callSignLength, 'W'));
    std::ofstream(work("long.fig"), std::ios::binary) << fig;
    const ProgramRun export_ = run({"--format", c.format, "long.fig"});
    ASSERT_EQ(export_.status, 0) << export_.err.substr(0, 2000);
    EXPECT_TRUE(fs::exists(work(c.written))) << c.written.size();
    // 255 bytes is the usual limit for one file name on Linux. It applies to the name, not to the
    // whole path.
    EXPECT_LE(c.written.size(), 255u);
    EXPECT_EQ(export_.err, "wrote " + c.written + "\n");
}

// With 229 letters the name has 229 + 6 = 235 bytes and stays whole, 7 included. With 300 it is
// cut: 250 letters and "h.csv" make 255. "tabulation.csv" takes 14 bytes and leaves 241 letters,
// and ".json" takes 5 and leaves 250.
INSTANTIATE_TEST_SUITE_P(Lengths, LobexExportLongNames,
                         testing::Values(LongNameCase{"CsvAt229", 229, "csv", std::string(229, 'W') + "7h.csv"},
                                         LongNameCase{"CsvAt300", 300, "csv", std::string(250, 'W') + "h.csv"},
                                         LongNameCase{"FccTableAt4096", 4096, "fcc-table", std::string(241, 'W') + "tabulation.csv"},
                                         LongNameCase{"JsonAtOneMebibyte", 1 << 20, "stats", std::string(250, 'W') + ".json"}),
                         [](const testing::TestParamInfo<LongNameCase>& param) { return std::string(param.param.name); });

TEST_F(LobexExportProgram, ALongNameInAMessageIsCutAndSaysSo)
{
    std::string folder;
    // 15 folders of 199 letters and a slash, then "out.csv", make 3007 bytes. Each part is below
    // 255 and the whole below the 4096 of a Linux path, so the system reports a missing folder and
    // not a name that is too long.
    for (int i = 0; i < 15; ++i)
        folder += std::string(199, 'd') + "/";
    folder += "out.csv";
    const ProgramRun failed = run({"--format", "csv", "--output", folder, dataFolder + "/exporter/example-rows.fig"});
    EXPECT_EQ(failed.status, 1);
    // Far below the 3007 bytes of the name, so it can't have been printed in full.
    EXPECT_LT(failed.err.size(), 600u) << failed.err.size();
    // The end of the name is kept, as it tells the most: 72 letters and "/out.csv" are 80 bytes.
    // The length given is that of the whole name before the cut.
    EXPECT_NE(failed.err.find("\u2026" + std::string(72, 'd') + "/out.csv\" (cut from " + std::to_string(folder.size()) +
                              " bytes): cannot create a file in its folder: No such file or directory"),
              std::string::npos)
        << failed.err;
}

} // namespace
