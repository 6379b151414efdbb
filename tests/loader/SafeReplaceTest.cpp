// Replacing the installed program: the new file is copied beside it, made
// executable and renamed over it, so the installed program is never missing
// or half-written, and any failure leaves it exactly as it was; a full disk
// is told apart from a folder that refuses the write.

#include "loader/SafeReplace.h"
#include "support/TemporaryFolder.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lobex::loader {
namespace {

using lobex::test::FullDisk;
using lobex::test::readFile;
using lobex::test::TemporaryFolder;
using lobex::test::writeFile;

mode_t permissionsOf(const std::filesystem::path& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

std::size_t entriesIn(const std::filesystem::path& folder)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(SafeReplaceTest, PutsTheNewContentInPlaceAndMakesItExecutable)
{
    TemporaryFolder folder;
    const auto source = folder.path() / "new.bin";
    const auto target = folder.path() / "Korvan.exe";
    writeFile(source, std::string(200000, 'n'));
    writeFile(target, "old program");
    ::chmod(target.c_str(), 0640);

    const StepResult result = replaceFileSafely(source, target);

    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(readFile(target), std::string(200000, 'n'));
    EXPECT_EQ(permissionsOf(target), 0750u);
    EXPECT_EQ(readFile(source), std::string(200000, 'n'));
    EXPECT_EQ(entriesIn(folder.path()), 2u) << "no temporary file is left behind";
}

TEST(SafeReplaceTest, InstallsAProgramThatWasMissing)
{
    TemporaryFolder folder;
    writeFile(folder.path() / "new.bin", "new program");

    ASSERT_TRUE(replaceFileSafely(folder.path() / "new.bin", folder.path() / "Korvan.exe").ok());

    EXPECT_EQ(readFile(folder.path() / "Korvan.exe"), "new program");
    EXPECT_EQ(permissionsOf(folder.path() / "Korvan.exe"), 0755u);
}

TEST(SafeReplaceTest, MissingSourceLeavesTheInstalledProgram)
{
    TemporaryFolder folder;
    const auto target = folder.path() / "Korvan.exe";
    writeFile(target, "old program");

    EXPECT_FALSE(replaceFileSafely(folder.path() / "missing.bin", target).ok());

    EXPECT_EQ(readFile(target), "old program");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(SafeReplaceTest, UnreadableSourceLeavesTheInstalledProgram)
{
    TemporaryFolder folder;
    const auto target = folder.path() / "Korvan.exe";
    writeFile(target, "old program");
    // A folder opens but cannot be read as a file.
    std::filesystem::create_directory(folder.path() / "new.bin");

    EXPECT_FALSE(replaceFileSafely(folder.path() / "new.bin", target).ok());

    EXPECT_EQ(readFile(target), "old program");
    EXPECT_EQ(entriesIn(folder.path()), 2u) << "no temporary file is left behind";
}

TEST(SafeReplaceTest, FailedRenameLeavesTheInstalledProgram)
{
    TemporaryFolder folder;
    writeFile(folder.path() / "new.bin", "new program");
    // A non-empty folder in the program's place cannot be renamed over.
    const auto target = folder.path() / "Korvan.exe";
    std::filesystem::create_directory(target);
    writeFile(target / "keep", "kept");

    EXPECT_FALSE(replaceFileSafely(folder.path() / "new.bin", target).ok());

    EXPECT_EQ(readFile(target / "keep"), "kept");
    EXPECT_EQ(entriesIn(folder.path()), 2u) << "no temporary file is left behind";
}

// A folder the loader may not write: for the superuser, whom permissions do
// not bind, a read-only mount; for anyone else, a folder without write
// permission.
TEST(SafeReplaceTest, UnwritableFolderLeavesTheInstalledProgram)
{
    TemporaryFolder folder;
    const auto programs = folder.path() / "programs";
    std::filesystem::create_directory(programs);
    writeFile(folder.path() / "new.bin", "new program");
    const bool superuser = ::geteuid() == 0;
    if (superuser && ::mount("tmpfs", programs.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a folder to make read-only";
    }
    writeFile(programs / "Korvan.exe", "old program");
    const bool readOnly = superuser ? ::mount(nullptr, programs.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0
                                    : ::chmod(programs.c_str(), 0555) == 0;

    const StepResult result = replaceFileSafely(folder.path() / "new.bin", programs / "Korvan.exe");
    const std::string installed = readFile(programs / "Korvan.exe");
    const std::size_t entries = entriesIn(programs);

    if (superuser) {
        ::umount2(programs.c_str(), MNT_DETACH);
    } else {
        ::chmod(programs.c_str(), 0755);
    }
    ASSERT_TRUE(readOnly) << "the folder could not be made read-only";
    EXPECT_EQ(result.kind(), Failure::FolderNotWritable) << result.error();
    EXPECT_EQ(installed, "old program");
    EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

// A disk with no room for the new program: the installed one stays, no
// temporary file is left, and the cause is the full disk.
TEST(SafeReplaceTest, FullDiskLeavesTheInstalledProgramAndSaysSo)
{
    TemporaryFolder folder;
    const auto programs = folder.path() / "programs";
    std::filesystem::create_directory(programs);
    writeFile(folder.path() / "new.bin", std::string(256 * 1024, 'n'));
    const FullDisk disk(programs.string(), 64 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.reason();
    }
    writeFile(programs / "Korvan.exe", "old program");

    const StepResult result = replaceFileSafely(folder.path() / "new.bin", programs / "Korvan.exe");

    EXPECT_EQ(result.kind(), Failure::DiskFull) << result.error();
    EXPECT_EQ(readFile(programs / "Korvan.exe"), "old program");
    EXPECT_EQ(entriesIn(programs), 1u) << "no temporary file is left behind";
}

}
}
