// The loader's steps on a program folder: the signature is fetched first and
// a legacy one ends the update before the program is fetched; the download
// lands in a file of its own under "temp" and is kept only when its minisign
// signature verifies with the maker's key and it is a program the system can
// start; only that checked file is put in place of "Korvan.exe", and the
// date stamp comes from "date.txt"; one loader at a time works on a folder,
// and it clears what killed loaders left behind; a folder that cannot be
// written is reported with its first cause.

#include "loader/CalculatorUpdate.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lobex::loader {
namespace {

using lobex::test::LoopbackServer;
using lobex::test::readFile;
using lobex::test::TemporaryFolder;
using lobex::test::writeFile;

std::filesystem::path dataFile(const char* name)
{
    return std::filesystem::path(LOADER_TEST_DATA) / name;
}

// The key line of the calculator's test key (tests/data/loader/README.md).
std::string fixtureKey()
{
    const std::string content = readFile(dataFile("calculator-key.pub"));
    const auto start = content.find('\n') + 1;
    return content.substr(start, content.find('\n', start) - start);
}

struct DownloadCase {
    const char* name;
    const char* program;    // fixture served as the program; none when null
    const char* signature;  // fixture served as the signature; none when null
    Failure failure;
    bool programFetched;    // the signature let the program's download begin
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
    if (c.program != nullptr) {
        std::filesystem::copy_file(dataFile(c.program), site / "calc" / "Korvan.exe");
    }
    if (c.signature != nullptr) {
        std::filesystem::copy_file(dataFile(c.signature), site / "calc" / "Korvan.exe.minisig");
    }
    const LoopbackServer server(site);
    ASSERT_TRUE(server.running());
    CalculatorUpdate update(programs, server.address("/calc/Korvan.exe"), fixtureKey());
    const std::atomic<bool> cancel{false};

    const StepResult result = update.download({}, cancel);

    const bool succeeds = c.failure == Failure::None;
    EXPECT_EQ(result.kind(), c.failure) << result.error();
    if (succeeds) {
        EXPECT_EQ(update.downloadedFile().parent_path(), programs / "temp");
        EXPECT_TRUE(update.downloadedFile().filename().string().starts_with("Korvan.exe.part-"));
        EXPECT_EQ(readFile(update.downloadedFile()), readFile(dataFile(c.program)));
    } else {
        EXPECT_TRUE(update.downloadedFile().empty());
        if (c.programFetched) {
            EXPECT_TRUE(std::filesystem::is_empty(programs / "temp")) << "a download that failed is not kept";
        } else {
            EXPECT_FALSE(std::filesystem::exists(programs / "temp")) << "the download began";
        }
    }
    EXPECT_FALSE(std::filesystem::exists(programs / "Korvan.exe"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculatorDownloadTest,
    ::testing::Values(
        DownloadCase{"Prehashed", "program.sh", "program.sh.minisig", Failure::None, true},
        DownloadCase{"Legacy", "program.sh", "program.sh.legacy.minisig", Failure::LegacySignature, false},
        DownloadCase{"NoSignature", "program.sh", nullptr, Failure::NoSignature, false},
        DownloadCase{"OtherKey", "payload.txt", "payload.txt.other-key.minisig", Failure::SignatureMismatch, false},
        DownloadCase{"SignatureOfAnotherFile", "program.sh", "empty.minisig", Failure::SignatureMismatch, true},
        DownloadCase{"SignedEmptyFile", "empty", "empty.minisig", Failure::NotAProgram, true},
        DownloadCase{"SignedText", "payload.txt", "payload.txt.calculator-key.minisig", Failure::NotAProgram, true},
        DownloadCase{"NotFound", nullptr, "program.sh.minisig", Failure::ServerError, true}),
    [](const ::testing::TestParamInfo<DownloadCase>& testCase) { return std::string(testCase.param.name); });

// A program folder with an installed "old program" and a loopback server
// offering the signed payload.
class CalculatorInstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(programs());
        std::filesystem::create_directories(site() / "calc");
        std::filesystem::copy_file(dataFile("program.sh"), site() / "calc" / "Korvan.exe");
        std::filesystem::copy_file(dataFile("program.sh.minisig"), site() / "calc" / "Korvan.exe.minisig");
        writeFile(installed(), "old program");
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, installed().c_str(), old, 0);
        server = std::make_unique<LoopbackServer>(site());
        ASSERT_TRUE(server->running());
    }

    std::filesystem::path programs() const { return folder.path() / "programs"; }
    std::filesystem::path site() const { return folder.path() / "site"; }
    std::filesystem::path installed() const { return programs() / "Korvan.exe"; }
    std::unique_ptr<CalculatorUpdate> newUpdate() const
    {
        return std::make_unique<CalculatorUpdate>(programs(), server->address("/calc/Korvan.exe"), fixtureKey());
    }

    time_t modificationTime() const
    {
        struct stat status {};
        ::stat(installed().c_str(), &status);
        return status.st_mtim.tv_sec;
    }

    TemporaryFolder folder;
    std::unique_ptr<LoopbackServer> server;
    const std::atomic<bool> noCancel{false};
};

TEST_F(CalculatorInstallTest, ReplacesTheProgramAndStampsTheDate)
{
    writeFile(programs() / "date.txt", "\"12/25/2003\",\"5.1\"\r\n");
    const auto update = newUpdate();

    ASSERT_TRUE(update->download({}, noCancel).ok());
    ASSERT_TRUE(update->replaceProgram(noCancel).ok());
    ASSERT_TRUE(update->stampDate().ok());

    EXPECT_EQ(readFile(installed()), readFile(dataFile("program.sh")));
    EXPECT_TRUE(std::filesystem::is_empty(programs() / "temp"));
    std::tm local{};
    local.tm_year = 103;
    local.tm_mon = 11;
    local.tm_mday = 25;
    local.tm_isdst = -1;
    EXPECT_EQ(modificationTime(), std::mktime(&local));
}

TEST_F(CalculatorInstallTest, WithoutADateTheProgramKeepsItsCopyTime)
{
    const auto update = newUpdate();
    ASSERT_TRUE(update->download({}, noCancel).ok());
    ASSERT_TRUE(update->replaceProgram(noCancel).ok());
    const time_t copied = modificationTime();

    EXPECT_FALSE(update->stampDate().ok());

    EXPECT_EQ(modificationTime(), copied);
    EXPECT_GT(copied, 1000000000);
}

// A file that this run did not check is never installed, whatever lies
// under the download's name: a file at the old fixed name, or another file
// put under this run's name after the check.
TEST_F(CalculatorInstallTest, OnlyTheFileThisRunCheckedIsInstalled)
{
    struct Case {
        const char* name;
        bool download;
    };
    for (const Case c : {Case{"FileAtTheOldFixedName", false}, Case{"FileSwappedInAfterTheCheck", true}}) {
        SCOPED_TRACE(c.name);
        const auto update = newUpdate();
        std::filesystem::create_directories(programs() / "temp");
        writeFile(programs() / "temp" / "Korvan.exe", "unchecked program");
        if (c.download) {
            ASSERT_TRUE(update->download({}, noCancel).ok());
            const auto swapped = programs() / "temp" / "swapped";
            writeFile(swapped, "unchecked program");
            std::filesystem::rename(swapped, update->downloadedFile());
        }

        EXPECT_FALSE(update->replaceProgram(noCancel).ok());

        EXPECT_EQ(readFile(installed()), "old program");
        EXPECT_EQ(modificationTime(), 1000000000);
    }
}

TEST_F(CalculatorInstallTest, CancelledReplacementLeavesTheProgram)
{
    const auto update = newUpdate();
    ASSERT_TRUE(update->download({}, noCancel).ok());
    const std::atomic<bool> cancel{true};

    const StepResult result = update->replaceProgram(cancel);

    EXPECT_EQ(result.kind(), Failure::Cancelled);
    EXPECT_EQ(readFile(installed()), "old program");
    EXPECT_TRUE(std::filesystem::is_empty(programs() / "temp"));
}

TEST_F(CalculatorInstallTest, StartingAProgramThatIsNotThereFails)
{
    std::filesystem::remove(installed());
    EXPECT_FALSE(newUpdate()->startProgram().ok());
}

// One loader at a time: a second one on the same folder is refused before it
// touches anything, and may work once the first has gone.
TEST_F(CalculatorInstallTest, ASecondLoaderLeavesTheFolderAlone)
{
    auto first = newUpdate();
    ASSERT_TRUE(first->download({}, noCancel).ok());
    const auto firstDownload = first->downloadedFile();
    const auto second = newUpdate();

    EXPECT_EQ(second->prepare().kind(), Failure::Busy);
    EXPECT_EQ(second->download({}, noCancel).kind(), Failure::Busy);
    EXPECT_EQ(second->replaceProgram(noCancel).kind(), Failure::Other);

    EXPECT_EQ(readFile(firstDownload), readFile(dataFile("program.sh")));
    ASSERT_TRUE(first->replaceProgram(noCancel).ok());
    EXPECT_EQ(readFile(installed()), readFile(dataFile("program.sh")));
    first.reset();
    EXPECT_TRUE(second->prepare().ok());
}

// What killed loaders left (their downloads, their copies on the way into
// place, an old fixed-name download) goes at the next run, and only then:
// never while another loader holds the folder.
TEST_F(CalculatorInstallTest, LeftoversOfDeadLoadersAreRemovedByTheNextRun)
{
    const std::vector<std::filesystem::path> leftovers{programs() / "temp" / "Korvan.exe.part-a1B2c3",
                                                       programs() / "temp" / "Korvan.exe",
                                                       programs() / ".Korvan.exe.new-x9Y8z7"};
    const std::vector<std::filesystem::path> others{programs() / "temp" / "notes.txt", programs() / "date.txt"};
    std::filesystem::create_directories(programs() / "temp");
    for (const auto& file : leftovers) {
        writeFile(file, "partial");
    }
    for (const auto& file : others) {
        writeFile(file, "kept");
    }

    auto holder = newUpdate();
    ASSERT_TRUE(holder->prepare().ok());
    for (const auto& file : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
        writeFile(file, "partial");
    }
    EXPECT_EQ(newUpdate()->prepare().kind(), Failure::Busy);
    for (const auto& file : leftovers) {
        EXPECT_TRUE(std::filesystem::exists(file)) << "removed while another loader runs: " << file;
    }
    for (const auto& file : others) {
        EXPECT_EQ(readFile(file), "kept");
    }
    EXPECT_EQ(readFile(installed()), "old program");
}

// A folder that takes no new file is refused before anything is fetched.
TEST_F(CalculatorInstallTest, AFolderThatCannotBeWrittenIsRefusedBeforeTheDownload)
{
    if (::geteuid() == 0) {
        if (::mount("tmpfs", programs().c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) {
            GTEST_SKIP() << "cannot mount a read-only folder";
        }
    } else {
        ::chmod(programs().c_str(), 0555);
    }
    const auto update = newUpdate();

    const StepResult prepared = update->prepare();
    const StepResult downloaded = update->download({}, noCancel);

    if (::geteuid() == 0) {
        ::umount(programs().c_str());
    } else {
        ::chmod(programs().c_str(), 0755);
    }
    EXPECT_EQ(prepared.kind(), Failure::FolderNotWritable) << prepared.error();
    EXPECT_EQ(downloaded.kind(), Failure::FolderNotWritable) << downloaded.error();
    // The folder's refusal is the cause, not the missing lock file that the
    // read-only retry then finds.
    const std::string cause = std::strerror(::geteuid() == 0 ? EROFS : EACCES);
    EXPECT_NE(prepared.error().find(cause), std::string::npos) << prepared.error();
    EXPECT_EQ(prepared.error().find(std::strerror(ENOENT)), std::string::npos) << prepared.error();
    EXPECT_EQ(readFile(installed()), "old program");
}

}
}
