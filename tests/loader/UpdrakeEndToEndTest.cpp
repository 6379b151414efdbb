// The whole loader under X11, built with a loopback download address and a
// test-only key: with a running old calculator, updrake replaces it from the
// loopback server only when minisign's prehashed signature verifies and the
// download is a program, closes the old window, stamps the date from
// date.txt and starts the new program, and its last status stays on screen
// for a second; in every failure the old calculator is started again,
// byte for byte unchanged, after the reason was shown in the status line. A
// legacy signature is refused before the program is fetched. A second
// loader while one runs starts nothing and says so; two loaders never
// install unchecked bytes; closing the window ends a stalled update; a
// folder that cannot be written is refused before any window is closed, and
// a calculator is then started only when none runs; an installed loader
// keeps the calculator in the user's data folder. Under openbox the status
// window's frame offers neither minimize nor maximize.

#include "loader/X11Windows.h"
#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryFolder.h"
#include "tests/support/FullDisk.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace lobex::loader {
namespace {

using namespace std::chrono_literals;
using lobex::test::ChildOptions;
using lobex::test::FullDisk;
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

enum class Served {
    Signed,
    SignedLegacy,
    TamperedAfterSigning,
    Unsigned,
    SignedEmpty,         // an empty file with a good signature
    SignedText,          // a page of text with a good signature
    Nothing,
    NoServer,
    Stalling,            // the signed program, stopped for good after 10000 bytes
    UntrustedServer,     // a redirect to an HTTPS server with a self-signed certificate
    SignedOnAFullDisk,   // the signed program, to a program folder with no room for it
};

struct EndToEndCase {
    const char* name;
    Served served;
    bool dateFile;
    bool updates;
    const char* reason;     // the status line before the installed calculator starts
    bool programRequested;  // the server was asked for the program itself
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

// How many processes run the program file `program` now.
std::size_t processesRunning(const std::filesystem::path& program)
{
    std::size_t count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::error_code unreadable;
        const auto runs = std::filesystem::read_symlink(entry.path() / "exe", unreadable);
        if (!unreadable && runs == program) {
            ++count;
        }
    }
    return count;
}

// The display as a user sees it: window properties by name, and what a
// window shows.
class ScreenWatcher {
public:
    ScreenWatcher() : connection(xcb_connect(nullptr, nullptr)) {}
    ~ScreenWatcher() { xcb_disconnect(connection); }
    ScreenWatcher(const ScreenWatcher&) = delete;
    ScreenWatcher& operator=(const ScreenWatcher&) = delete;

    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root; }

    xcb_atom_t atom(const char* name) const
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    }

    std::string atomName(xcb_atom_t value) const
    {
        xcb_get_atom_name_reply_t* reply = xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, value), nullptr);
        std::string name;
        if (reply != nullptr) {
            name.assign(xcb_get_atom_name_name(reply), static_cast<std::size_t>(xcb_get_atom_name_name_length(reply)));
        }
        std::free(reply);
        return name;
    }

    // A property of 32-bit values (atoms, windows, cardinals).
    std::vector<std::uint32_t> values(xcb_window_t window, const char* property) const
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr);
        std::vector<std::uint32_t> result;
        if (reply != nullptr && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            result.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return result;
    }

    void removeProperty(xcb_window_t window, const char* property) const
    {
        xcb_delete_property(connection, window, atom(property));
        xcb_flush(connection);
    }

    std::vector<std::string> atomNames(xcb_window_t window, const char* property) const
    {
        std::vector<std::string> names;
        for (const std::uint32_t value : values(window, property)) {
            names.push_back(atomName(value));
        }
        return names;
    }

    // How many pixels of the window are dark, as text is on the window's
    // light background; nothing when the window cannot be read.
    std::optional<std::size_t> darkPixels(xcb_window_t window) const
    {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        if (geometry == nullptr) {
            return std::nullopt;
        }
        const std::uint16_t width = geometry->width;
        const std::uint16_t height = geometry->height;
        std::free(geometry);
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), nullptr);
        if (image == nullptr) {
            return std::nullopt;
        }
        std::optional<std::size_t> dark;
        const int length = xcb_get_image_data_length(image);
        if (image->depth >= 24 && length == static_cast<int>(width) * height * 4) {
            dark = 0;
            const std::uint8_t* pixel = xcb_get_image_data(image);
            for (int at = 0; at < length; at += 4) {
                if (pixel[at] + pixel[at + 1] + pixel[at + 2] < 3 * 96) {
                    ++*dark;
                }
            }
        }
        std::free(image);
        return dark;
    }

private:
    xcb_connection_t* connection;
};

std::uintmax_t pagesOf(const std::filesystem::path& file)
{
    return (std::filesystem::file_size(file) + 4095) / 4096 * 4096;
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
        // The calculators keep their log outside the program folder, which
        // some cases make read-only or full.
        childOptions.environment = {{"XDG_RUNTIME_DIR", runtime().string()},
                                    {"QT_QPA_PLATFORM", "xcb"},
                                    {"TZ", "EST5EDT,M3.2.0,M11.1.0"},
                                    {"TEST_CALCULATOR_LOG", (root.path() / "calculator.log").string()}};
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
    std::string log() const { return readFile(root.path() / "calculator.log"); }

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
        if (served == Served::SignedEmpty) {
            writeFile(offered, "");
        } else if (served == Served::SignedText) {
            writeFile(offered, "Marlo Antenna Calculator 2.0 is coming soon.\r\n");
        } else {
            std::filesystem::copy_file(TEST_CALCULATOR_NEW, offered);
        }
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
    std::unique_ptr<FullDisk> fullDisk;
    if (c.served == Served::SignedOnAFullDisk) {
        // Room for what is installed and a little more, not for the download.
        const std::uintmax_t room = pagesOf(UPDRAKE_TEST_PROGRAM) + pagesOf(TEST_CALCULATOR_OLD) + 64 * 1024;
        fullDisk = std::make_unique<FullDisk>(programs().string(), room);
        if (!fullDisk->mounted()) {
            GTEST_SKIP() << fullDisk->reason();
        }
    }
    installOldCalculator();
    if (c.dateFile) {
        writeFile(programs() / "date.txt", "\"12/25/2003\",\"Version 2\"\r\n");
    }
    serve(c.served);
    std::unique_ptr<LoopbackServer> fileServer;
    std::unique_ptr<LoopbackServer> untrustedServer;
    if (c.served != Served::NoServer) {
        fileServer = std::make_unique<LoopbackServer>(site(), UPDRAKE_TEST_PORT, control());
        ASSERT_TRUE(fileServer->running()) << "the file server could not listen on 127.0.0.1:" << UPDRAKE_TEST_PORT
                                       << " (is the port busy?)";
    }
    if (c.served == Served::Stalling) {
        // Fewer bytes than the low-speed limit asks for in its first 5 s.
        hold("Korvan.exe", 10000);
    }
    if (c.served == Served::UntrustedServer) {
        const auto certificate = root.path() / "untrusted.pem";
        ASSERT_TRUE(test::makeSelfSignedCertificate(certificate)) << "openssl could not make a certificate";
        const auto secureControl = root.path() / "secure-control";
        std::filesystem::create_directories(secureControl);
        untrustedServer = std::make_unique<LoopbackServer>(site(), 0, secureControl, certificate);
        ASSERT_TRUE(untrustedServer->running());
        for (const char* name : {"Korvan.exe", "Korvan.exe.minisig"}) {
            writeFile(control() / (std::string("redirect-") + name), untrustedServer->address(""));
        }
    }

    ChildProcess runningCalculator({installed().string()}, childOptions);
    X11Windows display;
    ASSERT_TRUE(waitFor([&] { return !display.closableWindows(oldWindowTitle).empty(); }, 20s))
        << "the old calculator's window did not appear";
    const std::string oldBytes = readFile(installed());
    const time_t beforeRun = std::time(nullptr);

    const auto updrake = startLoader(programs());
    const std::vector<std::string> statuses = statusesUntilExit(*updrake);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), running);
    const std::vector<std::string> requests = LoopbackServer::requests(control());
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/calc/Korvan.exe"), c.programRequested ? 1 : 0);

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
        EXPECT_EQ(readFile(installed()), oldBytes) << "the installed calculator changed";
        EXPECT_EQ(readFile(installed()), readFile(TEST_CALCULATOR_OLD));
        EXPECT_EQ(statusOf(installed()).st_mtim.tv_sec, oldProgramTime);
        EXPECT_FALSE(std::filesystem::exists(programs() / "temp" / "Korvan.exe"))
            << "a download that failed its check is not kept";
    }
    expectNoDownloadsLeft(programs());
    if (fullDisk) {
        // The calculators run from the small disk: close them before it goes.
        CloseWindowsByTitle(calculatorTitle, 5s);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdrakeEndToEndTest,
    ::testing::Values(
        EndToEndCase{"GoodUpdate", Served::Signed, true, true, nullptr, true},
        EndToEndCase{"NoDateFile", Served::Signed, false, true, nullptr, true},
        EndToEndCase{"LegacySignature", Served::SignedLegacy, true, false, "Update check failed: old signature form",
                     false},
        EndToEndCase{"BadSignature", Served::TamperedAfterSigning, true, false,
                     "Update check failed: signature does not match", true},
        EndToEndCase{"NoSignature", Served::Unsigned, true, false, "Update check failed: no signature", false},
        EndToEndCase{"SignedEmptyFile", Served::SignedEmpty, true, false,
                     "Update check failed: the download is not a program", true},
        EndToEndCase{"SignedText", Served::SignedText, true, false,
                     "Update check failed: the download is not a program", true},
        EndToEndCase{"NotFound", Served::Nothing, true, false, "Update check failed: no signature", false},
        EndToEndCase{"RefusedConnection", Served::NoServer, true, false, "No connection to the update server", false},
        EndToEndCase{"StalledDownload", Served::Stalling, true, false, "Update failed: the download is too slow", true},
        EndToEndCase{"UntrustedCertificate", Served::UntrustedServer, true, false,
                     "Update check failed: the server's certificate is not trusted", false},
        EndToEndCase{"FullDisk", Served::SignedOnAFullDisk, true, false, "Update failed: not enough disk space", true}),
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

// The second loader finds the folder taken: it says so, starts nothing (the
// first one starts the calculator when it is done) and leaves the first
// one's download alone; the first then installs exactly the signed bytes.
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
    // Whatever the second loader started would run by now: it has ended.
    EXPECT_EQ(processesRunning(installed()), 1u) << "the second loader started a calculator";
    release(c.heldFile);
    const std::vector<std::string> firstStatuses = statusesUntilExit(*first);

    EXPECT_EQ(secondStatuses, (std::vector<std::string>{"Another update is running"}));
    EXPECT_EQ(readFile(installed()), signedBytes) << "the installed program is not the signed one";
    ASSERT_GE(firstStatuses.size(), 2u);
    EXPECT_EQ(firstStatuses[firstStatuses.size() - 2], removing);
    ASSERT_TRUE(waitFor([&] { return log().ends_with("started 2\n"); }, 20s)) << log();
    EXPECT_EQ(log(), "started 1\nclosed 1\nstarted 2\n") << "the second loader started a calculator";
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

// The last status stays on screen for about a second after the new
// calculator was started: the window is watched on the display, showing its
// text, until it goes.
TEST_F(UpdrakeFixture, TheLastStatusStaysOnScreenForAboutASecond)
{
    installOldCalculator();
    serve(Served::Signed);
    LoopbackServer files(site(), UPDRAKE_TEST_PORT);
    ASSERT_TRUE(files.running());

    const auto loader = startLoader(programs());
    std::optional<std::string> line;
    while ((line = loader->readLine(60s)) && *line != running) {
    }
    ASSERT_TRUE(line.has_value()) << "the loader never showed \"" << running << "\"";
    const auto shownAt = std::chrono::steady_clock::now();
    X11Windows windows;
    const ScreenWatcher screen;
    auto lastSeen = shownAt;
    bool textSeen = false;
    const bool gone = waitFor(
        [&] {
            const std::vector<std::uint32_t> found = windows.closableWindows("Calculator Upgrade");
            if (found.empty()) {
                return true;
            }
            lastSeen = std::chrono::steady_clock::now();
            const auto dark = screen.darkPixels(found.front());
            textSeen = textSeen || (dark && *dark > 0);
            return false;
        },
        20s);

    EXPECT_TRUE(gone) << "the status window stayed";
    EXPECT_TRUE(textSeen) << "the window showed no text";
    EXPECT_GE(lastSeen - shownAt, 700ms) << "\"" << running << "\" was on screen for "
                                         << std::chrono::duration_cast<std::chrono::milliseconds>(lastSeen - shownAt).count()
                                         << " ms only";
    EXPECT_EQ(loader->waitForExit(20s), 0);
    ASSERT_TRUE(waitFor([&] { return log().ends_with("started 2\n"); }, 20s)) << log();
}

// The fixture under the openbox window manager, started for each case.
class FramedWindowTest : public UpdrakeFixture {
protected:
    void SetUp() override
    {
        UpdrakeFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        if (std::string(LOADER_TEST_OPENBOX).empty()) {
            GTEST_SKIP() << "openbox is not installed: the frame needs a window manager";
        }
        windowManager = std::make_unique<ChildProcess>(std::vector<std::string>{LOADER_TEST_OPENBOX}, childOptions);
        const ScreenWatcher screen;
        ASSERT_TRUE(waitFor([&] { return !screen.values(screen.root(), "_NET_SUPPORTING_WM_CHECK").empty(); }, 20s))
            << "the window manager did not start";
    }

    void TearDown() override
    {
        UpdrakeFixture::TearDown();
        windowManager.reset();
        // A window manager that has gone leaves its client list on the root
        // window; the next cases look for windows without one.
        const ScreenWatcher screen;
        screen.removeProperty(screen.root(), "_NET_CLIENT_LIST");
        screen.removeProperty(screen.root(), "_NET_SUPPORTING_WM_CHECK");
    }

    std::unique_ptr<ChildProcess> windowManager;
};

// The status window under openbox: a window with a title bar whose frame
// offers closing and moving but neither minimize nor maximize (nor resize
// or full screen), and kept out of the task bar. Minimized, it could not be
// got back.
TEST_F(FramedWindowTest, TheStatusWindowHasNeitherMinimizeNorMaximize)
{
    installOldCalculator();
    serve(Served::Signed);
    server = std::make_unique<LoopbackServer>(site(), UPDRAKE_TEST_PORT, control());
    ASSERT_TRUE(server->running());
    hold("Korvan.exe.minisig", -1);
    const auto loader = startLoader(programs());
    ASSERT_TRUE(serverHolds("/calc/Korvan.exe.minisig"));

    const ScreenWatcher screen;
    X11Windows windows;
    std::optional<std::uint32_t> window;
    std::vector<std::string> actions;
    waitFor(
        [&] {
            for (const std::uint32_t client : screen.values(screen.root(), "_NET_CLIENT_LIST")) {
                if (windows.title(client) == "Calculator Upgrade" &&
                    screen.values(client, "_NET_FRAME_EXTENTS").size() == 4) {
                    actions = screen.atomNames(client, "_NET_WM_ALLOWED_ACTIONS");
                    window = client;
                    return !actions.empty();
                }
            }
            return false;
        },
        20s);
    ASSERT_TRUE(window.has_value()) << "the window manager did not frame the status window";
    const std::vector<std::string> types = screen.atomNames(*window, "_NET_WM_WINDOW_TYPE");
    const std::vector<std::string> states = screen.atomNames(*window, "_NET_WM_STATE");
    const std::vector<std::uint32_t> extents = screen.values(*window, "_NET_FRAME_EXTENTS");
    const auto has = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    const CloseOutcome closing = CloseWindowsByTitle("Calculator Upgrade", 5s);
    release("Korvan.exe.minisig");
    const std::vector<std::string> statuses = statusesUntilExit(*loader);

    std::string allowed;
    for (const std::string& action : actions) {
        allowed += action + " ";
    }
    EXPECT_TRUE(has(actions, "_NET_WM_ACTION_CLOSE")) << allowed;
    EXPECT_TRUE(has(actions, "_NET_WM_ACTION_MOVE")) << allowed;
    for (const char* refused : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_FULLSCREEN"}) {
        EXPECT_FALSE(has(actions, refused)) << refused << " in " << allowed;
    }
    EXPECT_TRUE(has(types, "_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_TRUE(has(states, "_NET_WM_STATE_SKIP_TASKBAR"));
    ASSERT_EQ(extents.size(), 4u);
    EXPECT_GT(extents[2], 0u) << "no title bar";
    EXPECT_EQ(closing.asked, 1u);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), running);
}

struct ReadOnlyCase {
    const char* name;
    bool calculatorRunning;  // the old calculator runs when the loader starts
};

void PrintTo(const ReadOnlyCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class ReadOnlyFolderTest : public UpdrakeFixture, public ::testing::WithParamInterface<ReadOnlyCase> {};

// A program folder that cannot be written: the loader says so, the running
// calculator is never asked to close, and a calculator is started only when
// none runs, so that there is exactly one.
TEST_P(ReadOnlyFolderTest, IsRefusedBeforeAnyWindowClosesAndLeavesOneCalculator)
{
    const ReadOnlyCase& c = GetParam();
    const bool superuser = ::geteuid() == 0;
    if (superuser && ::mount("tmpfs", programs().c_str(), "tmpfs", 0, "size=64m") != 0) {
        GTEST_SKIP() << "cannot mount a folder to make read-only";
    }
    installOldCalculator();
    const bool readOnly = superuser ? ::mount(nullptr, programs().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0
                                    : ::chmod(programs().c_str(), 0555) == 0;
    serve(Served::Signed);
    LoopbackServer files(site(), UPDRAKE_TEST_PORT);
    std::unique_ptr<ChildProcess> runningCalculator;
    bool shown = true;
    if (c.calculatorRunning) {
        runningCalculator = std::make_unique<ChildProcess>(std::vector<std::string>{installed().string()}, childOptions);
        X11Windows display;
        shown = waitFor([&] { return !display.closableWindows(oldWindowTitle).empty(); }, 20s);
    }

    std::vector<std::string> statuses;
    std::size_t calculatorsAtEnd = 0;
    if (readOnly && shown && files.running()) {
        const auto loader = startLoader(programs());
        statuses = statusesUntilExit(*loader);
        // What the loader started is running by now: it has ended.
        calculatorsAtEnd = processesRunning(installed());
        waitFor([&] { return occurrences(log(), "started 1") == 1; }, 20s);
    }
    const std::string installedBytes = readFile(installed());
    const std::string logAtEnd = log();
    CloseWindowsByTitle(calculatorTitle, 5s);
    runningCalculator.reset();
    if (superuser) {
        ::umount2(programs().c_str(), MNT_DETACH);
    } else {
        ::chmod(programs().c_str(), 0755);
    }

    ASSERT_TRUE(readOnly) << "the folder could not be made read-only";
    ASSERT_TRUE(shown) << "the old calculator's window did not appear";
    ASSERT_TRUE(files.running());
    const std::string reason = "Update failed: cannot write to the program folder";
    const std::vector<std::string> expected =
        c.calculatorRunning ? std::vector<std::string>{reason} : std::vector<std::string>{reason, running};
    EXPECT_EQ(statuses, expected);
    EXPECT_EQ(calculatorsAtEnd, 1u);
    EXPECT_EQ(logAtEnd, "started 1\n") << "the running calculator was asked to close, or a second one started";
    EXPECT_EQ(installedBytes, readFile(TEST_CALCULATOR_OLD));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyFolderTest,
                         ::testing::Values(ReadOnlyCase{"WhileTheCalculatorRuns", true},
                                           ReadOnlyCase{"WithNoCalculatorRunning", false}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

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
    ASSERT_TRUE(waitFor([&] { return log().ends_with("started 2\n"); }, 20s));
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
