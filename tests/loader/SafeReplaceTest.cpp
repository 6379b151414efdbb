// Replacing the installed program: the new file is copied beside it, made
// executable and renamed over it, so the installed program is never missing
// or half-written, and any failure leaves it exactly as it was.

#include "loader/SafeReplace.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace lobex::loader {
namespace {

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

TEST(SafeReplaceTest, UnwritableFolderLeavesTheInstalledProgram)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    }
    TemporaryFolder folder;
    const auto programs = folder.path() / "programs";
    std::filesystem::create_directory(programs);
    writeFile(folder.path() / "new.bin", "new program");
    writeFile(programs / "Korvan.exe", "old program");
    ::chmod(programs.c_str(), 0555);

    const StepResult result = replaceFileSafely(folder.path() / "new.bin", programs / "Korvan.exe");

    ::chmod(programs.c_str(), 0755);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(readFile(programs / "Korvan.exe"), "old program");
}

}
}
