// Standard output as coreutils treat it: a closed or full standard output
// is a failure with the reason, for --help and --version as for an export,
// and nothing meant for it lands in a file the program opened itself. The
// program ends without tearing down what it loaded, and every format still
// reaches a pipe whole, as it reaches a file.
#include "tests/support/ProgramAsUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace lobex {
namespace {

namespace fs = std::filesystem;
using test::Redirection;

struct StreamCase {
    const char* name;
    std::vector<std::string> arguments;
    Redirection output;
    const char* told;
};

void PrintTo(const StreamCase& c, std::ostream* out)
{
    *out << c.name;
}

const Redirection closedOutput{Redirection::Kind::closed, {}, 0};
const Redirection fullDisk{Redirection::Kind::file, "/dev/full", 0};

const StreamCase streamCases[] = {
    {"HelpIntoAFullDisk", {"--help"}, fullDisk, "lobex-export: write error: No space left on device\n"},
    {"VersionToAClosedOutput", {"-V"}, closedOutput, "lobex-export: write error: Bad file descriptor\n"},
    {"HelpToAClosedOutput", {"-h"}, closedOutput, "lobex-export: write error: Bad file descriptor\n"},
    {"TextIntoAFullDisk", {"-f", "csv", "-o", "-", "in.fig"}, fullDisk,
     "cannot write to standard output: No space left on device"},
    {"TextToAClosedOutput", {"-f", "csv", "-o", "-", "in.fig"}, closedOutput,
     "cannot write to standard output: Bad file descriptor"},
    {"SheetToAClosedOutput", {"-f", "png", "-o", "-", "in.fig"}, closedOutput,
     "cannot write to standard output: Bad file descriptor"},
    {"JsonToAClosedDevStdout", {"-f", "stats", "-o", "/dev/stdout", "in.fig"}, closedOutput,
     "cannot write: Bad file descriptor"},
};

class StandardStreams : public testing::TestWithParam<StreamCase> {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("lobex-streams-" + std::to_string(::getpid()) + "-" +
                                               std::string(GetParam().name));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "work");
        fs::copy_file(std::string(LOBEX_TEST_DATA) + "/exporter/example-rows.fig", folder_ / "work/in.fig");
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_P(StandardStreams, FailWithTheReason)
{
    const StreamCase& c = GetParam();
    test::ProgramSetup program;
    program.arguments = {LOBEX_EXPORT_PROGRAM};
    program.arguments.insert(program.arguments.end(), c.arguments.begin(), c.arguments.end());
    program.folder = (folder_ / "work").string();
    program.output = c.output;
    program.errorFile = (folder_ / "stderr").string();
    program.environment = {"QT_QPA_PLATFORM=offscreen"};
    const test::ProgramResult run = test::runProgram(program);
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
    // Nothing else appeared in the work folder: no output found its way
    // into a file the program opened on descriptor 1.
    for (const auto& entry : fs::directory_iterator(folder_ / "work"))
        EXPECT_EQ(entry.path().filename(), "in.fig") << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Outputs, StandardStreams, testing::ValuesIn(streamCases),
                         [](const testing::TestParamInfo<StreamCase>& param) { return std::string(param.param.name); });

// A PDF is whole when its cross-reference table, which it names at its end,
// lies where it says. Qt numbers a PDF's fonts in no fixed order, so two
// runs need not give the same bytes; they give the same size.
bool wholePdf(const std::string& bytes)
{
    const std::string tail = "%%EOF\n";
    const std::size_t at = bytes.rfind("startxref\n");
    if (bytes.rfind("%PDF-", 0) != 0 || bytes.size() < tail.size() ||
        bytes.compare(bytes.size() - tail.size(), tail.size(), tail) != 0 || at == std::string::npos)
        return false;
    const std::size_t offset = std::stoul(bytes.substr(at + 10));
    return bytes.compare(offset, 4, "xref") == 0;
}

class WholeOutput : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("lobex-whole-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "work");
        fs::copy_file(std::string(LOBEX_TEST_DATA) + "/exporter/example-rows.fig", folder_ / "work/in.fig");
    }
    void TearDown() override { fs::remove_all(folder_); }

    test::ProgramResult run(const std::string& output) const
    {
        test::ProgramSetup program;
        program.arguments = {LOBEX_EXPORT_PROGRAM, "-q", "-f", GetParam(), "-o", output, "in.fig"};
        program.folder = (folder_ / "work").string();
        program.errorFile = (folder_ / "stderr").string();
        program.environment = {"QT_QPA_PLATFORM=offscreen"};
        return test::runProgram(program);
    }

    fs::path folder_;
};

TEST_P(WholeOutput, ThroughAPipeAsIntoAFile)
{
    const test::ProgramResult piped = run("-");
    ASSERT_TRUE(piped.failure.empty()) << piped.failure;
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    const test::ProgramResult filed = run("out");
    ASSERT_TRUE(filed.failure.empty()) << filed.failure;
    EXPECT_EQ(filed.status, 0) << filed.err;
    const std::string file = test::readWhole((folder_ / "work/out").string());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(piped.piped.size(), file.size());
    if (file.rfind("%PDF-", 0) == 0) {
        EXPECT_TRUE(wholePdf(file));
        EXPECT_TRUE(wholePdf(piped.piped));
    } else {
        EXPECT_EQ(piped.piped, file);
    }
}

// Text, JSON, and the sheets from the module (PNG and SVG of about 30 kB,
// PDFs of more than a pipe holds).
INSTANTIATE_TEST_SUITE_P(Formats, WholeOutput, testing::Values("csv", "stats", "png", "svg", "pdf", "exhibit"),
                         [](const testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

} // namespace
} // namespace lobex
