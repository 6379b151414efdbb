// The whole loader under X11, built with a loopback download address and a
// test-only key: with a running old calculator, updrake replaces it from the
// loopback server only when minisign's signature verifies, closes the old
// window, stamps the date from date.txt and starts the new program; in every
// failure the old calculator is started again, unchanged, after the reason
// was shown in the status line. Two loaders at once never install unchecked
// bytes, closing the window ends a stalled update, a folder that cannot be
// written is refused before any window is closed, and an installed loader
// keeps the calculator in the user's data folder.

#include "loader/X11Windows.h"
#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace lobex::loader {
namespace {

using namespace std::chrono_literals;
using lobex::test::ChildOptions;
using lobex::test::ChildProcess;
using lobex::test::LoopbackServer;
using lobex::test::readFile;
using lobex::test::runProgram;
using lobex::test::TemporaryFolder;
using lobex::test::writeFile;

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
    const char* reason;  // the status line before the installed calculator starts
};

constexpr const char* running = "Running New Version";
constexpr const char* removing = "Removing Old Version";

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

class UpdrakeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!X11Windows().connected()) {
            GTEST_SKIP() << "no X11 display";
        }
        std::filesystem::create_directories(programs());
        std::filesystem::create_directories(site() / "calc");
        std::filesystem::create_directories(runtime());
        std::filesystem::create_directories(control());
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
        oldCalculator.reset();
        server.reset();
        waitFor([] { return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }, 5s);
    }

    std::filesystem::path programs() const { return root.path() / "programs"; }
    std::filesystem::path control() const { return root.path() / "control"; }
    std::filesystem::path offered() const { return site() / "calc" / "Korvan.exe"; }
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

    // A loader of the test build started from `folder`, its status texts
    // on a pipe.
    std::unique_ptr<ChildProcess> startLoader(const std::filesystem::path& folder) const
    {
        ChildOptions options = childOptions;
        options.captureOutput = true;
        return std::make_unique<ChildProcess>(std::vector<std::string>{(folder / "updrake").string()}, options);
    }

    // Waits for the loader to end by itself and returns the status texts it
    // showed. The calculator it started shares the pipe, so the texts are
    // read once the loader has ended: all of them are in the pipe by then.
    static std::vector<std::string> statusesUntilExit(ChildProcess& loader)
    {
        std::vector<std::string> statuses;
        EXPECT_EQ(loader.waitForExit(60s), 0) << "updrake did not end by itself";
        while (auto line = loader.readLine(200ms)) {
            statuses.push_back(*line);
        }
        return statuses;
    }

    // No download of any run is left in the program folder.
    void expectNoDownloadsLeft(const std::filesystem::path& folder) const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(name.starts_with("Korvan.exe.") || name.starts_with(".Korvan.exe.")) << entry.path();
        }
        EXPECT_FALSE(std::filesystem::exists(folder / "temp" / "Korvan.exe"));
    }

    // The old calculator installed and running, the new one signed on a
    // server whose answers the test can hold.
    void startOldCalculatorAndHoldingServer()
    {
        installOldCalculator();
        serve(Served::Signed);
        server = std::make_unique<LoopbackServer>(site(), UPDRAKE_TEST_PORT, control());
        ASSERT_TRUE(server->running()) << "the file server could not listen on 127.0.0.1:" << UPDRAKE_TEST_PORT;
        oldCalculator = std::make_unique<ChildProcess>(std::vector<std::string>{installed().string()}, childOptions);
        X11Windows display;
        ASSERT_TRUE(waitFor([&] { return !display.closableWindows(oldWindowTitle).empty(); }, 20s))
            << "the old calculator's window did not appear";
    }

    void hold(const std::string& name, int afterBytes) const
    {
        writeFile(control() / ("hold-" + name), std::to_string(afterBytes));
    }
    void release(const std::string& name) const { std::filesystem::remove(control() / ("hold-" + name)); }
    // Waits until the server holds an answer; false when none was held.
    bool serverHolds(const std::string& path) const
    {
        const auto line = server->announcement(30s);
        return line && *line == "holding " + path;
    }

    TemporaryFolder root;
    ChildOptions childOptions;
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<ChildProcess> oldCalculator;
};

class UpdrakeEndToEndTest : public UpdrakeFixture, public ::testing::WithParamInterface<EndToEndCase> {};

TEST_P(UpdrakeEndToEndTest, ReplacesOnlyAVerifiedDownloadAndAlwaysStartsACalculator)
{
    const EndToEndCase& c = GetParam();
    installOldCalculator();
    if (c.dateFile) {
        writeFile(programs() / "date.txt", "\"12/25/2003\",\"Version 2\"\r\n");
    }
    serve(c.served);
    std::unique_ptr<LoopbackServer> fileServer;
    if (c.served != Served::NoServer) {
        fileServer = std::make_unique<LoopbackServer>(site(), UPDRAKE_TEST_PORT);
        ASSERT_TRUE(fileServer->running()) << "the file server could not listen on 127.0.0.1:" << UPDRAKE_TEST_PORT
                                       << " (is the port busy?)";
    }

    ChildProcess runningCalculator({installed().string()}, childOptions);
    X11Windows display;
    ASSERT_TRUE(waitFor([&] { return !display.closableWindows(oldWindowTitle).empty(); }, 20s))
        << "the old calculator's window did not appear";
    const time_t beforeRun = std::time(nullptr);

    const auto updrake = startLoader(programs());
    const std::vector<std::string> statuses = statusesUntilExit(*updrake);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), running);

    if (c.updates) {
        ASSERT_TRUE(waitFor([&] { return log().find("started 2") != std::string::npos; }, 20s))
            << "the new calculator was not started; log:\n" << log();
        EXPECT_EQ(log(), "started 1\nclosed 1\nstarted 2\n");
        ASSERT_GE(statuses.size(), 2u);
        EXPECT_EQ(statuses[statuses.size() - 2], removing);
        EXPECT_TRUE(runningCalculator.waitForExit(10s).has_value()) << "the old calculator still runs";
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
        ASSERT_GE(statuses.size(), 2u);
        EXPECT_EQ(statuses[statuses.size() - 2], c.reason) << "the reason is not shown before the calculator starts";
        EXPECT_EQ(readFile(installed()), readFile(TEST_CALCULATOR_OLD));
        EXPECT_EQ(statusOf(installed()).st_mtim.tv_sec, oldProgramTime);
        EXPECT_FALSE(std::filesystem::exists(programs() / "temp" / "Korvan.exe"))
            << "a download that failed its check is not kept";
    }
    expectNoDownloadsLeft(programs());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdrakeEndToEndTest,
    ::testing::Values(EndToEndCase{"GoodUpdate", Served::Signed, true, true, nullptr},
                      EndToEndCase{"GoodUpdateLegacySignature", Served::SignedLegacy, true, true, nullptr},
                      EndToEndCase{"NoDateFile", Served::Signed, false, true, nullptr},
                      EndToEndCase{"BadSignature", Served::TamperedAfterSigning, true, false,
                                   "Update check failed: signature does not match"},
                      EndToEndCase{"NoSignature", Served::Unsigned, true, false, "Update check failed: no signature"},
                      EndToEndCase{"NotFound", Served::Nothing, true, false, "Update check failed: server error"},
                      EndToEndCase{"RefusedConnection", Served::NoServer, true, false,
                                   "No connection to the update server"}),
    [](const ::testing::TestParamInfo<EndToEndCase>& testCase) { return std::string(testCase.param.name); });

// Where the first loader is held when the second one starts.
struct HeldCase {
    const char* name;
    const char* heldFile;
    int heldAfter;  // body bytes sent before the hold; -1 before the headers
};

void PrintTo(const HeldCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class TwoLoadersTest : public UpdrakeFixture, public ::testing::WithParamInterface<HeldCase> {};

// The second loader finds the folder taken: it says so, starts the installed
// calculator and leaves the first one's download alone; the first then
// installs exactly the signed bytes.
TEST_P(TwoLoadersTest, OnlyTheSignedBytesAreInstalled)
{
    const HeldCase& c = GetParam();
    startOldCalculatorAndHoldingServer();
    const std::string signedBytes = readFile(offered());
    hold(c.heldFile, c.heldAfter);

    const auto first = startLoader(programs());
    ASSERT_TRUE(serverHolds(std::string("/calc/") + c.heldFile)) << "the first loader did not reach the held answer";
    const auto second = startLoader(programs());
    const std::vector<std::string> secondStatuses = statusesUntilExit(*second);
    EXPECT_EQ(readFile(installed()), readFile(TEST_CALCULATOR_OLD)) << "the second loader changed the program";
    release(c.heldFile);
    const std::vector<std::string> firstStatuses = statusesUntilExit(*first);

    EXPECT_EQ(secondStatuses, (std::vector<std::string>{"Another update is running", running}));
    EXPECT_EQ(readFile(installed()), signedBytes) << "the installed program is not the signed one";
    ASSERT_GE(firstStatuses.size(), 2u);
    EXPECT_EQ(firstStatuses[firstStatuses.size() - 2], removing);
    ASSERT_TRUE(waitFor([&] { return log().ends_with("started 2\n"); }, 20s)) << log();
    EXPECT_EQ(occurrences(log(), "started 1"), 2u) << "the second loader starts the installed calculator";
    expectNoDownloadsLeft(programs());
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoLoadersTest,
                         ::testing::Values(HeldCase{"WhileTheFirstDownloads", "Korvan.exe", 100000},
                                           HeldCase{"WhileTheFirstFetchesTheSignature", "Korvan.exe.minisig", -1}),
                         [](const ::testing::TestParamInfo<HeldCase>& testCase) { return std::string(testCase.param.name); });

// A loader killed in the middle of its download leaves the installed program
// and no file under its name; the next run clears the partial download and
// installs the signed bytes.
TEST_F(UpdrakeFixture, AKilledLoaderLeavesNothingTheNextRunCannotClear)
{
    startOldCalculatorAndHoldingServer();
    const std::string signedBytes = readFile(offered());
    hold("Korvan.exe", 100000);
    {
        const auto killed = startLoader(programs());
        ASSERT_TRUE(serverHolds("/calc/Korvan.exe"));
        ::kill(killed->id(), SIGKILL);
        EXPECT_TRUE(killed->waitForExit(20s).has_value());
    }
    EXPECT_EQ(readFile(installed()), readFile(TEST_CALCULATOR_OLD));
    EXPECT_FALSE(std::filesystem::exists(programs() / "temp" / "Korvan.exe"));
    release("Korvan.exe");

    const auto next = startLoader(programs());
    const std::vector<std::string> statuses = statusesUntilExit(*next);

    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), running);
    EXPECT_EQ(readFile(installed()), signedBytes);
    expectNoDownloadsLeft(programs());
}

// Closing the window while the server holds an answer ends the loader with
// no reason shown (the user asked for it), the installed program unchanged
// and started. Without the cancel the loader would wait for the server's
// time limit and then show a connection failure.
TEST_P(TwoLoadersTest, ClosingTheWindowEndsAHeldUpdate)
{
    const HeldCase& c = GetParam();
    startOldCalculatorAndHoldingServer();
    hold(c.heldFile, c.heldAfter);

    const auto loader = startLoader(programs());
    ASSERT_TRUE(serverHolds(std::string("/calc/") + c.heldFile));
    const CloseOutcome closing = CloseWindowsByTitle("Calculator Upgrade", 1s);
    const std::vector<std::string> statuses = statusesUntilExit(*loader);
    release(c.heldFile);

    EXPECT_EQ(closing.asked, 1u);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), running);
    for (const std::string& status : statuses) {
        EXPECT_TRUE(status.starts_with("Downloading ") || status == running) << status;
    }
    ASSERT_TRUE(waitFor([&] { return occurrences(log(), "started 1") == 2; }, 20s)) << log();
    EXPECT_EQ(log(), "started 1\nstarted 1\n");
    EXPECT_EQ(readFile(installed()), readFile(TEST_CALCULATOR_OLD));
    EXPECT_EQ(statusOf(installed()).st_mtim.tv_sec, oldProgramTime);
    expectNoDownloadsLeft(programs());
}

// A program folder that cannot be written: the loader says so and starts the
// installed calculator, and the running one is never asked to close.
TEST_F(UpdrakeFixture, AFolderThatCannotBeWrittenIsRefusedBeforeAnyWindowCloses)
{
    const bool superuser = ::geteuid() == 0;
    if (superuser && ::mount("tmpfs", programs().c_str(), "tmpfs", 0, "size=64m") != 0) {
        GTEST_SKIP() << "cannot mount a folder to make read-only";
    }
    childOptions.environment["TEST_CALCULATOR_LOG"] = (root.path() / "calculator.log").string();
    installOldCalculator();
    const bool readOnly = superuser ? ::mount(nullptr, programs().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0
                                    : ::chmod(programs().c_str(), 0555) == 0;
    serve(Served::Signed);
    LoopbackServer files(site(), UPDRAKE_TEST_PORT);
    ChildProcess runningCalculator({installed().string()}, childOptions);
    X11Windows display;
    const bool shown = waitFor([&] { return !display.closableWindows(oldWindowTitle).empty(); }, 20s);

    std::vector<std::string> statuses;
    if (readOnly && shown && files.running()) {
        const auto loader = startLoader(programs());
        statuses = statusesUntilExit(*loader);
    }
    const auto calculatorLog = [&] { return readFile(root.path() / "calculator.log"); };
    waitFor([&] { return occurrences(calculatorLog(), "started 1") == 2; }, 20s);
    const std::string installedBytes = readFile(installed());
    const std::string logAtEnd = calculatorLog();
    CloseWindowsByTitle(calculatorTitle, 5s);
    if (superuser) {
        ::umount2(programs().c_str(), MNT_DETACH);
    } else {
        ::chmod(programs().c_str(), 0755);
    }

    ASSERT_TRUE(readOnly) << "the folder could not be made read-only";
    ASSERT_TRUE(shown) << "the old calculator's window did not appear";
    ASSERT_TRUE(files.running());
    EXPECT_EQ(statuses, (std::vector<std::string>{"Update failed: cannot write to the program folder", running}));
    EXPECT_EQ(logAtEnd, "started 1\nstarted 1\n") << "the running calculator was asked to close";
    EXPECT_EQ(installedBytes, readFile(TEST_CALCULATOR_OLD));
}

struct InstalledCase {
    const char* name;
    bool calculatorThere;  // the data folder already holds the old calculator
};

void PrintTo(const InstalledCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class InstalledLoaderTest : public UpdrakeFixture, public ::testing::WithParamInterface<InstalledCase> {
protected:
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(UPDRAKE_TEST_INSTALLED_FOLDER).parent_path(), ignored);
        UpdrakeFixture::TearDown();
    }
};

// A loader in the installation's program folder keeps the calculator in
// the user's data folder, made on the first run, and writes nothing beside
// itself.
TEST_P(InstalledLoaderTest, KeepsTheCalculatorInTheUsersDataFolder)
{
    const InstalledCase& c = GetParam();
    const std::filesystem::path installedFolder = UPDRAKE_TEST_INSTALLED_FOLDER;
    const std::filesystem::path dataHome = root.path() / "data";
    const std::filesystem::path calculatorFolder = dataHome / "Marlo" / "Korvan";
    std::filesystem::remove_all(installedFolder);
    std::filesystem::create_directories(installedFolder);
    std::filesystem::copy_file(UPDRAKE_TEST_PROGRAM, installedFolder / "updrake");
    childOptions.environment["XDG_DATA_HOME"] = dataHome.string();
    childOptions.environment["TEST_CALCULATOR_LOG"] = (root.path() / "calculator.log").string();
    if (c.calculatorThere) {
        std::filesystem::create_directories(calculatorFolder);
        std::filesystem::copy_file(TEST_CALCULATOR_OLD, calculatorFolder / "Korvan.exe");
        std::filesystem::permissions(calculatorFolder / "Korvan.exe", std::filesystem::perms(0755));
    }
    serve(Served::Signed);
    LoopbackServer files(site(), UPDRAKE_TEST_PORT);
    ASSERT_TRUE(files.running());

    const auto loader = startLoader(installedFolder);
    const std::vector<std::string> statuses = statusesUntilExit(*loader);

    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), running);
    EXPECT_EQ(readFile(calculatorFolder / "Korvan.exe"), readFile(offered()));
    ASSERT_TRUE(waitFor([&] { return readFile(root.path() / "calculator.log").ends_with("started 2\n"); }, 20s));
    std::vector<std::string> besideTheLoader;
    for (const auto& entry : std::filesystem::directory_iterator(installedFolder)) {
        besideTheLoader.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(besideTheLoader, std::vector<std::string>{"updrake"});
    expectNoDownloadsLeft(calculatorFolder);
}

INSTANTIATE_TEST_SUITE_P(Cases, InstalledLoaderTest,
                         ::testing::Values(InstalledCase{"FirstRun", false}, InstalledCase{"Update", true}),
                         [](const ::testing::TestParamInfo<InstalledCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

}
}
