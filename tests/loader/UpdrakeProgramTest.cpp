// The updrake program's command line: --help and --version alone are
// answered on the terminal; it takes no other argument, so anything else is
// answered with the usage text on standard error and status 2, with nothing
// updated; with no display it says that it needs one and ends with status 1
// instead of Qt's abort.
#include "support/ChildProcess.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace lobex::loader {
namespace {

using namespace std::chrono_literals;
using lobex::test::ChildOptions;
using lobex::test::ChildProcess;
using lobex::test::readFile;
using lobex::test::TemporaryFolder;

struct ProgramRun {
    std::optional<int> status;
    std::string out;
    std::string err;
};

// Runs the program from a folder of its own, with no display at all, or
// with `display` as its X11 display.
ProgramRun runWithoutDisplay(const TemporaryFolder& folder, const std::vector<std::string>& arguments,
                             const char* display = nullptr)
{
    const std::filesystem::path program = folder.path() / "updrake";
    if (!std::filesystem::exists(program)) {
        std::filesystem::copy_file(TERMINAL_PROGRAM, program);
    }
    std::vector<std::string> line{program.string()};
    line.insert(line.end(), arguments.begin(), arguments.end());
    ChildOptions options;
    options.removedEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    options.environment = {{"HOME", folder.path().string()},
                           {"XDG_DATA_HOME", (folder.path() / "data").string()},
                           {"XDG_RUNTIME_DIR", folder.path().string()}};
    if (display != nullptr) {
        options.environment["DISPLAY"] = display;
    }
    options.captureOutput = true;
    options.errorFile = (folder.path() / "err").string();
    ChildProcess child(line, options);
    ProgramRun run;
    run.status = child.waitForExit(30s);
    while (auto text = child.readLine(100ms)) {
        run.out += *text + "\n";
    }
    run.err = readFile(folder.path() / "err");
    return run;
}

struct LineCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* outStart;  // how standard output begins
    const char* errStart;  // how standard error begins
    const char* display = nullptr;  // an X11 display to try; none when null
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

class UpdrakeProgramTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(UpdrakeProgramTest, AnswersItsCommandLine)
{
    const LineCase& c = GetParam();
    const TemporaryFolder folder;

    const ProgramRun run = runWithoutDisplay(folder, c.arguments, c.display);

    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE(run.out.starts_with(c.outStart)) << run.out;
    EXPECT_TRUE(run.err.starts_with(c.errStart)) << run.err;
    if (c.status == 2) {
        EXPECT_NE(run.err.find("Usage: updrake\n"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "temp")) << "an update began";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "updrake.lock")) << "an update began";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UpdrakeProgramTest,
    ::testing::Values(
        LineCase{"Help", {"--help"}, 0, "Usage: updrake\n", ""},
        LineCase{"Version", {"--version"}, 0, "updrake " LOBEX_VERSION "\n", ""},
        LineCase{"NoDisplay", {}, 1, "", "updrake: a display is needed to show the update; none could be opened\n"},
        LineCase{"DisplayThatIsNotThere", {}, 1, "",
                 "updrake: a display is needed to show the update; none could be opened\n", ":4711"},
        LineCase{"UnknownOption", {"--force"}, 2, "", "updrake: unknown argument: --force\n"},
        LineCase{"FileName", {"Korvan.exe"}, 2, "", "updrake: unknown argument: Korvan.exe\n"},
        LineCase{"FileNamedHelp", {"./--help"}, 2, "", "updrake: unknown argument: ./--help\n"},
        LineCase{"HelpAndMore", {"--help", "site.fig"}, 2, "", "updrake: unknown argument: --help\n"},
        LineCase{"VersionAndMore", {"--version", "--help"}, 2, "", "updrake: unknown argument: --version\n"},
        LineCase{"Capitals", {"--HELP"}, 2, "", "updrake: unknown argument: --HELP\n"},
        LineCase{"ShortHelp", {"-h"}, 2, "", "updrake: unknown argument: -h\n"},
        LineCase{"QtOption", {"-platform", "offscreen"}, 2, "", "updrake: unknown argument: -platform\n"}),
    [](const ::testing::TestParamInfo<LineCase>& testCase) { return std::string(testCase.param.name); });

}
}
