// Standard output as coreutils treat it: a closed or full standard output
// is a failure with the reason, for --help and --version as for an export,
// and nothing meant for it lands in a file the program opened itself.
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

} // namespace
} // namespace lobex
