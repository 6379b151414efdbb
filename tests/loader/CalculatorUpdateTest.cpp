// The loader's steps on a program folder: the download lands in
// "temp/Korvan.exe" only when its minisign signature verifies with the
// maker's key; the replacement and the date stamp work on "Korvan.exe" and
// "date.txt" beside the loader.

#include "loader/CalculatorUpdate.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>

namespace lobex::loader {
namespace {

using test::LoopbackServer;
using test::readFile;
using test::TemporaryFolder;
using test::writeFile;

std::filesystem::path dataFile(const char* name)
{
    return std::filesystem::path(LOADER_TEST_DATA) / name;
}

std::string fixtureKey()
{
    const std::string content = readFile(dataFile("fixture-key.pub"));
    const auto start = content.find('\n') + 1;
    return content.substr(start, content.find('\n', start) - start);
}

struct DownloadCase {
    const char* name;
    bool serveProgram;
    const char* signature;  // fixture served as the signature; none when null
    bool succeeds;
};

void PrintTo(const DownloadCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class CalculatorDownloadTest : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(CalculatorDownloadTest, KeepsTheDownloadOnlyWhenItsSignatureVerifies)
{
    const DownloadCase& c = GetParam();
    TemporaryFolder folder;
    const auto site = folder.path() / "site";
    const auto programs = folder.path() / "programs";
    std::filesystem::create_directories(site / "calc");
    std::filesystem::create_directories(programs);
    if (c.serveProgram) {
        std::filesystem::copy_file(dataFile("payload.txt"), site / "calc" / "Korvan.exe");
    }
    if (c.signature != nullptr) {
        std::filesystem::copy_file(dataFile(c.signature), site / "calc" / "Korvan.exe.minisig");
    }
    const LoopbackServer server(site);
    ASSERT_TRUE(server.running());
    CalculatorUpdate update(programs, server.address("/calc/Korvan.exe"), fixtureKey());
    const std::atomic<bool> cancel{false};

    const StepResult result = update.download({}, cancel);

    EXPECT_EQ(result.ok(), c.succeeds) << result.error();
    EXPECT_EQ(update.downloadedFile(), programs / "temp" / "Korvan.exe");
    EXPECT_EQ(std::filesystem::exists(update.downloadedFile()), c.succeeds);
    if (c.succeeds) {
        EXPECT_EQ(readFile(update.downloadedFile()), readFile(dataFile("payload.txt")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculatorDownloadTest,
    ::testing::Values(DownloadCase{"Prehashed", true, "payload.txt.minisig", true},
                      DownloadCase{"Legacy", true, "payload.txt.legacy.minisig", true},
                      DownloadCase{"NoSignature", true, nullptr, false},
                      DownloadCase{"OtherKey", true, "payload.txt.other-key.minisig", false},
                      DownloadCase{"NotFound", false, "payload.txt.minisig", false}),
    [](const ::testing::TestParamInfo<DownloadCase>& testCase) { return std::string(testCase.param.name); });

class CalculatorInstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.path() / "temp");
        writeFile(folder.path() / "temp" / "Korvan.exe", "new program");
        writeFile(folder.path() / "Korvan.exe", "old program");
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, (folder.path() / "Korvan.exe").c_str(), old, 0);
    }

    time_t modificationTime() const
    {
        struct stat status {};
        ::stat((folder.path() / "Korvan.exe").c_str(), &status);
        return status.st_mtim.tv_sec;
    }

    TemporaryFolder folder;
    CalculatorUpdate update{folder.path(), "http://127.0.0.1:1/Korvan.exe", fixtureKey()};
};

TEST_F(CalculatorInstallTest, ReplacesTheProgramAndStampsTheDate)
{
    writeFile(folder.path() / "date.txt", "\"12/25/2003\",\"5.1\"\r\n");

    ASSERT_TRUE(update.replaceProgram().ok());
    ASSERT_TRUE(update.stampDate().ok());

    EXPECT_EQ(readFile(folder.path() / "Korvan.exe"), "new program");
    std::tm local{};
    local.tm_year = 103;
    local.tm_mon = 11;
    local.tm_mday = 25;
    local.tm_isdst = -1;
    EXPECT_EQ(modificationTime(), std::mktime(&local));
}

TEST_F(CalculatorInstallTest, WithoutADateTheProgramKeepsItsCopyTime)
{
    ASSERT_TRUE(update.replaceProgram().ok());
    const time_t copied = modificationTime();

    EXPECT_FALSE(update.stampDate().ok());

    EXPECT_EQ(modificationTime(), copied);
    EXPECT_GT(copied, 1000000000);
}

TEST_F(CalculatorInstallTest, WithoutADownloadTheProgramStays)
{
    std::filesystem::remove(folder.path() / "temp" / "Korvan.exe");

    EXPECT_FALSE(update.replaceProgram().ok());

    EXPECT_EQ(readFile(folder.path() / "Korvan.exe"), "old program");
    EXPECT_EQ(modificationTime(), 1000000000);
}

TEST_F(CalculatorInstallTest, StartingAProgramThatIsNotThereFails)
{
    std::filesystem::remove(folder.path() / "Korvan.exe");
    EXPECT_FALSE(update.startProgram().ok());
}

}
}
