// Downloading the calculator: the body of a 200 answer lands in the file,
// an HTTP error or a refused connection is a failure that leaves no file,
// every request tells caches to revalidate, and only HTTP(S) is spoken. A
// body larger than the limit is refused as soon as its size is announced or
// the bytes pass the limit; an answer that comes in too slowly for too long
// is given up, a cancel ends even an answer that stalls, and a disk with no
// room for the body is a full disk.

#include "loader/Downloader.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryFolder.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace lobex::loader {
namespace {

using lobex::test::FullDisk;
using lobex::test::LoopbackServer;
using lobex::test::readFile;
using lobex::test::TemporaryFolder;
using lobex::test::writeFile;

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(site() / "calc");
        server = std::make_unique<LoopbackServer>(site());
        ASSERT_TRUE(server->running()) << "the loopback file server did not start";
    }

    std::filesystem::path site() const { return folder.path() / "site"; }
    std::filesystem::path target() const { return folder.path() / "Korvan.exe"; }

    TemporaryFolder folder;
    std::unique_ptr<LoopbackServer> server;
};

std::string programBytes()
{
    std::string bytes;
    for (int i = 0; i < 300000; ++i) {
        bytes += static_cast<char>(i * 7 % 251);
    }
    return bytes;
}

TEST_F(DownloaderTest, WritesTheBodyAndReportsProgress)
{
    writeFile(site() / "calc" / "Korvan.exe", programBytes());
    std::int64_t lastReceived = -1;
    std::int64_t lastTotal = -1;
    const DownloadProgress progress = [&](std::int64_t received, std::int64_t total) {
        lastReceived = received;
        lastTotal = total;
    };

    const StepResult result = Downloader().toFile(server->address("/calc/Korvan.exe"), target(), progress);

    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(readFile(target()), programBytes());
    EXPECT_EQ(lastReceived, 300000);
    EXPECT_EQ(lastTotal, 300000);
}

TEST_F(DownloaderTest, NotFoundIsAFailureAndLeavesNoFile)
{
    writeFile(target(), "an earlier partial download");

    const StepResult result = Downloader().toFile(server->address("/calc/Korvan.exe"), target());

    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error().find("404"), std::string::npos) << result.error();
    EXPECT_FALSE(std::filesystem::exists(target()));
}

TEST_F(DownloaderTest, CancelledDownloadIsAFailure)
{
    writeFile(site() / "calc" / "Korvan.exe", programBytes());
    const std::atomic<bool> cancel{true};

    EXPECT_FALSE(Downloader().toFile(server->address("/calc/Korvan.exe"), target(), {}, &cancel).ok());
    EXPECT_FALSE(std::filesystem::exists(target()));
}

TEST_F(DownloaderTest, ReadsTextAndRefusesTooLongOrMissingAnswers)
{
    writeFile(site() / "calc" / "Korvan.exe.minisig", "signature text\n");
    const Downloader downloader;

    const FetchedText found = downloader.toText(server->address("/calc/Korvan.exe.minisig"), 1024);
    ASSERT_TRUE(found.status.ok()) << found.status.error();
    EXPECT_EQ(found.body, "signature text\n");

    const FetchedText tooLong = downloader.toText(server->address("/calc/Korvan.exe.minisig"), 5);
    EXPECT_FALSE(tooLong.status.ok());
    EXPECT_TRUE(tooLong.body.empty());

    const FetchedText missing = downloader.toText(server->address("/calc/missing.minisig"), 1024);
    EXPECT_FALSE(missing.status.ok());
    EXPECT_TRUE(missing.body.empty());
}

// A server whose answers the test can hold (see LoopbackServer).
class HeldDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(site() / "calc");
        std::filesystem::create_directories(control());
        server = std::make_unique<LoopbackServer>(site(), 0, control());
        ASSERT_TRUE(server->running()) << "the loopback file server did not start";
    }

    std::filesystem::path site() const { return folder.path() / "site"; }
    std::filesystem::path control() const { return folder.path() / "control"; }
    std::filesystem::path target() const { return folder.path() / "Korvan.exe"; }

    TemporaryFolder folder;
    std::unique_ptr<LoopbackServer> server;
};

struct SizeCase {
    const char* name;
    bool sizeAnnounced;
    int heldAfter;  // body bytes sent before the server holds the answer
};

class DownloadSizeLimitTest : public HeldDownloadTest, public ::testing::WithParamInterface<SizeCase> {};

// The server holds the answer for good after `heldAfter` bytes, so only a
// refusal at that point ends the download with "too large"; waiting for the
// rest would end in the time limit instead.
TEST_P(DownloadSizeLimitTest, RefusesALargerBodyAsSoonAsItIsKnown)
{
    const SizeCase& c = GetParam();
    writeFile(site() / "calc" / "Korvan.exe", programBytes());
    writeFile(control() / "hold-Korvan.exe", std::to_string(c.heldAfter));
    if (!c.sizeAnnounced) {
        writeFile(control() / "unsized-Korvan.exe", "");
    }
    DownloadLimits limits;
    limits.totalTimeout = std::chrono::seconds(20);
    limits.maxBytes = 100000;

    const StepResult result = Downloader(limits).toFile(server->address("/calc/Korvan.exe"), target());

    EXPECT_EQ(result.kind(), Failure::TooLarge) << result.error();
    EXPECT_FALSE(std::filesystem::exists(target()));
}

INSTANTIATE_TEST_SUITE_P(Cases, DownloadSizeLimitTest,
                         ::testing::Values(SizeCase{"SizeAnnounced", true, 0},
                                           SizeCase{"SizeUnknown", false, 150000}),
                         [](const ::testing::TestParamInfo<SizeCase>& testCase) { return std::string(testCase.param.name); });

struct SlowCase {
    const char* name;
    const char* file;
    int heldAfter;  // body bytes sent before the hold; -1 before the headers
    bool text;      // fetched as text, as the signature is
};

void PrintTo(const SlowCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class DownloadLowSpeedTest : public HeldDownloadTest, public ::testing::WithParamInterface<SlowCase> {};

// The server holds its answer for longer than the low-speed time (here 1 s
// instead of 30 s) and far less than the total limit: only the low-speed
// limit ends the transfer, with its own failure.
TEST_P(DownloadLowSpeedTest, GivesUpOnAnAnswerThatComesInTooSlowly)
{
    const SlowCase& c = GetParam();
    writeFile(site() / "calc" / c.file, programBytes());
    writeFile(control() / (std::string("hold-") + c.file), std::to_string(c.heldAfter));
    DownloadLimits limits;
    limits.totalTimeout = std::chrono::seconds(60);
    limits.lowSpeedTime = std::chrono::seconds(1);
    const Downloader downloader(limits);
    const std::string address = server->address(std::string("/calc/") + c.file);

    const StepResult result = c.text ? downloader.toText(address, 1000000).status : downloader.toFile(address, target());

    EXPECT_EQ(result.kind(), Failure::TooSlow) << result.error();
    EXPECT_FALSE(std::filesystem::exists(target()));
}

INSTANTIATE_TEST_SUITE_P(Cases, DownloadLowSpeedTest,
                         ::testing::Values(SlowCase{"StallsInTheBody", "Korvan.exe", 1000, false},
                                           SlowCase{"NoAnswerAtAll", "Korvan.exe", -1, false},
                                           SlowCase{"SignatureThatStalls", "Korvan.exe.minisig", -1, true}),
                         [](const ::testing::TestParamInfo<SlowCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(DownloaderTest, ADiskWithoutRoomForTheBodyIsAFullDisk)
{
    writeFile(site() / "calc" / "Korvan.exe", programBytes());
    const auto small = folder.path() / "small";
    std::filesystem::create_directory(small);
    const FullDisk disk(small.string(), 64 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.reason();
    }

    const StepResult result = Downloader().toFile(server->address("/calc/Korvan.exe"), small / "Korvan.exe");

    EXPECT_EQ(result.kind(), Failure::DiskFull) << result.error();
    EXPECT_FALSE(std::filesystem::exists(small / "Korvan.exe"));
}

TEST_F(HeldDownloadTest, CancelEndsATextFetchThatGetsNoAnswer)
{
    writeFile(site() / "calc" / "Korvan.exe.minisig", "signature text\n");
    writeFile(control() / "hold-Korvan.exe.minisig", "-1");
    std::atomic<bool> cancel{false};
    DownloadLimits limits;
    limits.totalTimeout = std::chrono::seconds(60);
    std::thread canceller([&] {
        if (server->announcement(std::chrono::seconds(30)).has_value()) {
            cancel = true;
        }
    });

    const FetchedText fetched = Downloader(limits).toText(server->address("/calc/Korvan.exe.minisig"), 1024, &cancel);
    canceller.join();

    EXPECT_EQ(fetched.status.kind(), Failure::Cancelled) << fetched.status.error();
    EXPECT_TRUE(fetched.body.empty());
}

TEST(DownloaderFailureTest, RefusedConnectionIsAFailure)
{
    TemporaryFolder folder;
    const int port = lobex::test::unusedPort();
    ASSERT_GT(port, 0);

    const StepResult result =
        Downloader().toFile("http://127.0.0.1:" + std::to_string(port) + "/Korvan.exe", folder.path() / "Korvan.exe");

    EXPECT_EQ(result.kind(), Failure::NoConnection);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Korvan.exe"));
}

TEST(DownloaderFailureTest, OtherProtocolsAreRefused)
{
    TemporaryFolder folder;
    writeFile(folder.path() / "source", "local file");

    const StepResult result = Downloader().toFile("file://" + (folder.path() / "source").string(), folder.path() / "copy");

    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "copy"));
}

// A one-shot HTTP server on a free loopback port that records the request
// it gets and sends `answer` (by default a 200 with the body "ok"), then
// closes the connection. It gives up after ten seconds without a client.
class RecordingServer {
public:
    explicit RecordingServer(std::string answerText = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok")
        : answer(std::move(answerText))
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(listener, 1) == 0 &&
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
            worker = std::thread([this] { serveOnce(); });
        }
    }
    ~RecordingServer()
    {
        if (worker.joinable()) {
            worker.join();
        }
        ::close(listener);
    }

    int port = 0;
    std::string request;

    std::string takeRequest()
    {
        if (worker.joinable()) {
            worker.join();
        }
        return request;
    }

private:
    void serveOnce()
    {
        pollfd waiting{listener, POLLIN, 0};
        if (::poll(&waiting, 1, 10000) != 1) {
            return;
        }
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            return;
        }
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd reading{client, POLLIN, 0};
            if (::poll(&reading, 1, 10000) != 1) {
                break;
            }
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
        [[maybe_unused]] const ssize_t sent = ::write(client, answer.data(), answer.size());
        ::close(client);
    }

    std::string answer;
    int listener = -1;
    std::thread worker;
};

TEST(DownloaderHeaderTest, AsksCachesToRevalidate)
{
    RecordingServer server;
    ASSERT_GT(server.port, 0);

    const FetchedText answer = Downloader().toText("http://127.0.0.1:" + std::to_string(server.port) + "/Korvan.exe", 100);

    ASSERT_TRUE(answer.status.ok()) << answer.status.error();
    EXPECT_EQ(answer.body, "ok");
    const std::string request = server.takeRequest();
    EXPECT_NE(request.find("\r\nCache-Control: no-cache\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nPragma: no-cache\r\n"), std::string::npos) << request;
}
// The default limit is half a gibibyte: an answer that announces one byte
// more is refused before its body, one that announces exactly that much is
// taken on (and then fails only because this server sends no body).
TEST(DownloadLimitsTest, TheDefaultLimitIsHalfAGibibyte)
{
    struct Case {
        const char* name;
        long long announced;
        bool refusedAsTooLarge;
    };
    for (const Case& c : {Case{"OneByteMore", 512LL * 1024 * 1024 + 1, true}, Case{"Exactly", 512LL * 1024 * 1024, false}}) {
        SCOPED_TRACE(c.name);
        RecordingServer server("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(c.announced) +
                               "\r\nConnection: close\r\n\r\n");
        ASSERT_GT(server.port, 0);
        TemporaryFolder folder;

        const StepResult result =
            Downloader().toFile("http://127.0.0.1:" + std::to_string(server.port) + "/Korvan.exe", folder.path() / "Korvan.exe");

        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.kind() == Failure::TooLarge, c.refusedAsTooLarge) << result.error();
    }
}

}
}
