// The whole loader under X11, built with a loopback download address and a
// test-only key: with a running old calculator, updrake replaces it from the
// loopback server only when minisign's signature verifies, closes the old
// window, stamps the date from date.txt and starts the new program; in every
// failure the old calculator is started again, unchanged.

#include "loader/X11Windows.h"
#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace lobex::loader {
namespace {

using namespace std::chrono_literals;
using test::ChildOptions;
using test::ChildProcess;
using test::LoopbackServer;
using test::readFile;
using test::runProgram;
using test::TemporaryFolder;
using test::writeFile;

constexpr const char* calculatorTitle = "Marlo Antenna Calculator";
constexpr const char* oldWindowTitle = "Marlo Antenna Calculator (test build 1)";
// 25 December 2003, 00:00 in the zone the loader runs in below.
constexpr time_t christmas2003Midnight = 1072328400;
constexpr time_t oldProgramTime = 1000000000;

enum class Served { Signed, SignedLegacy, TamperedAfterSigning, Unsigned, Nothing, NoServer };

struct EndToEndCase {
    const char* name;
    Served served;
    bool dateFile;
    bool updates;
};

void PrintTo(const EndToEndCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

template <typename Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

struct stat statusOf(const std::filesystem::path& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status;
}

class UpdrakeEndToEndTest : public ::testing::TestWithParam<EndToEndCase> {
protected:
    void SetUp() override
    {
        if (!X11Windows().connected()) {
            GTEST_SKIP() << "no X11 display";
        }
        std::filesystem::create_directories(programs());
        std::filesystem::create_directories(site() / "calc");
        std::filesystem::create_directories(runtime());
        std::filesystem::permissions(runtime(), std::filesystem::perms::owner_all);
        childOptions.environment = {{"XDG_RUNTIME_DIR", runtime().string()},
                                    {"QT_QPA_PLATFORM", "xcb"},
                                    {"TZ", "EST5EDT,M3.2.0,M11.1.0"}};
        childOptions.quiet = true;
        // The calculator that updrake starts outlives updrake; it is adopted
        // here so that it can be reaped.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    }

    void TearDown() override
    {
        // Leave no calculator window behind for the next case, and reap the
        // calculators that closed.
        CloseWindowsByTitle(calculatorTitle, 5s);
        waitFor([] { return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }, 5s);
    }

    std::filesystem::path programs() const { return root.path() / "programs"; }
    std::filesystem::path site() const { return root.path() / "site"; }
    std::filesystem::path runtime() const { return root.path() / "runtime"; }
    std::filesystem::path installed() const { return programs() / "Korvan.exe"; }
    std::string log() const { return readFile(programs() / "calculator.log"); }

    void installOldCalculator()
    {
        std::filesystem::copy_file(UPDRAKE_TEST_PROGRAM, programs() / "updrake");
        std::filesystem::copy_file(TEST_CALCULATOR_OLD, installed());
        std::filesystem::permissions(installed(), std::filesystem::perms(0755));
        const timespec old[2] = {{oldProgramTime, 0}, {oldProgramTime, 0}};
        ::utimensat(AT_FDCWD, installed().c_str(), old, 0);
    }

    void sign(const std::filesystem::path& file, bool legacy)
    {
        std::vector<std::string> arguments{LOADER_TEST_MINISIGN, "-S", "-s", LOADER_TEST_SECRET_KEY, "-m", file.string()};
        if (legacy) {
            arguments.emplace_back("-l");
        }
        ChildOptions quiet;
        quiet.quiet = true;
        ASSERT_EQ(runProgram(arguments, 30s, quiet), 0) << "minisign could not sign the test calculator";
    }

    void serve(Served served)
    {
        const auto offered = site() / "calc" / "Korvan.exe";
        if (served == Served::Nothing || served == Served::NoServer) {
            return;
        }
        std::filesystem::copy_file(TEST_CALCULATOR_NEW, offered);
        if (served == Served::Unsigned) {
            return;
        }
        sign(offered, served == Served::SignedLegacy);
        if (served == Served::TamperedAfterSigning) {
            writeFile(offered, readFile(offered) + "!");
        }
    }

    TemporaryFolder root;
    ChildOptions childOptions;
};

TEST_P(UpdrakeEndToEndTest, ReplacesOnlyAVerifiedDownloadAndAlwaysStartsACalculator)
{
    const EndToEndCase& c = GetParam();
    installOldCalculator();
    if (c.dateFile) {
        writeFile(programs() / "date.txt", "\"12/25/2003\",\"Version 2\"\r\n");
    }
    serve(c.served);
    std::unique_ptr<LoopbackServer> server;
    if (c.served != Served::NoServer) {
        server = std::make_unique<LoopbackServer>(site(), UPDRAKE_TEST_PORT);
        ASSERT_TRUE(server->running()) << "the file server could not listen on 127.0.0.1:" << UPDRAKE_TEST_PORT
                                       << " (is the port busy?)";
    }

    ChildProcess oldCalculator({installed().string()}, childOptions);
    X11Windows display;
    ASSERT_TRUE(waitFor([&] { return !display.closableWindows(oldWindowTitle).empty(); }, 20s))
        << "the old calculator's window did not appear";
    const time_t beforeRun = std::time(nullptr);

    ChildProcess updrake({(programs() / "updrake").string()}, childOptions);
    ASSERT_EQ(updrake.waitForExit(60s), 0) << "updrake did not end by itself";

    if (c.updates) {
        ASSERT_TRUE(waitFor([&] { return log().find("started 2") != std::string::npos; }, 20s))
            << "the new calculator was not started; log:\n" << log();
        EXPECT_EQ(log(), "started 1\nclosed 1\nstarted 2\n");
        EXPECT_TRUE(oldCalculator.waitForExit(10s).has_value()) << "the old calculator still runs";
        EXPECT_EQ(readFile(installed()), readFile(TEST_CALCULATOR_NEW));
        const struct stat status = statusOf(installed());
        EXPECT_NE(status.st_mode & S_IXUSR, 0u);
        if (c.dateFile) {
            EXPECT_EQ(status.st_mtim.tv_sec, christmas2003Midnight);
        } else {
            EXPECT_GE(status.st_mtim.tv_sec, beforeRun) << "without a date the program keeps its copy time";
        }
    } else {
        ASSERT_TRUE(waitFor([&] { return occurrences(log(), "started 1") == 2; }, 20s))
            << "the installed calculator was not started again; log:\n" << log();
        EXPECT_EQ(log(), "started 1\nstarted 1\n") << "the old window is left alone";
        EXPECT_EQ(readFile(installed()), readFile(TEST_CALCULATOR_OLD));
        EXPECT_EQ(statusOf(installed()).st_mtim.tv_sec, oldProgramTime);
        EXPECT_FALSE(std::filesystem::exists(programs() / "temp" / "Korvan.exe"))
            << "a download that failed its check is not kept";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdrakeEndToEndTest,
    ::testing::Values(EndToEndCase{"GoodUpdate", Served::Signed, true, true},
                      EndToEndCase{"GoodUpdateLegacySignature", Served::SignedLegacy, true, true},
                      EndToEndCase{"NoDateFile", Served::Signed, false, true},
                      EndToEndCase{"BadSignature", Served::TamperedAfterSigning, true, false},
                      EndToEndCase{"NoSignature", Served::Unsigned, true, false},
                      EndToEndCase{"NotFound", Served::Nothing, true, false},
                      EndToEndCase{"RefusedConnection", Served::NoServer, true, false}),
    [](const ::testing::TestParamInfo<EndToEndCase>& testCase) { return std::string(testCase.param.name); });

}
}
