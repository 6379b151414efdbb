// Where the calculator lives: beside a loader that was unpacked with it, in
// the user's data folder ("Marlo/Korvan" under $XDG_DATA_HOME, else
// ~/.local/share) for a loader in the installation's program folder or in a
// folder it may not write that holds no calculator.

#include "loader/CalculatorFolder.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lobex::loader {
namespace {

using lobex::test::TemporaryFolder;
using lobex::test::writeFile;

struct FolderCase {
    const char* name;
    bool calculatorThere;
    bool writable;
    bool installedHere;
    bool usesDataFolder;
};

void PrintTo(const FolderCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class CalculatorFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(CalculatorFolderTest, PicksTheLoadersFolderOnlyWhenItIsTheCalculators)
{
    const FolderCase& c = GetParam();
    TemporaryFolder root;
    const auto loaderFolder = root.path() / "bin";
    const auto dataHome = root.path() / "data";
    std::filesystem::create_directories(loaderFolder);
    bool mounted = false;
    if (!c.writable && ::geteuid() == 0) {
        mounted = ::mount("tmpfs", loaderFolder.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted) {
            GTEST_SKIP() << "cannot mount a folder to make read-only";
        }
    }
    if (c.calculatorThere) {
        writeFile(loaderFolder / "Korvan.exe", "calculator");
    }
    if (!c.writable) {
        if (mounted) {
            ::mount(nullptr, loaderFolder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
        } else {
            ::chmod(loaderFolder.c_str(), 0555);
        }
    }
    const auto installedFolder = c.installedHere ? loaderFolder : root.path() / "usr" / "bin";

    const auto chosen = calculatorFolderFor(loaderFolder, installedFolder, dataHome);

    if (mounted) {
        ::umount2(loaderFolder.c_str(), MNT_DETACH);
    }
    ::chmod(loaderFolder.c_str(), 0755);
    EXPECT_EQ(chosen, c.usesDataFolder ? dataHome / "Marlo" / "Korvan" : loaderFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculatorFolderTest,
    ::testing::Values(FolderCase{"UnpackedWithTheCalculator", true, true, false, false},
                      FolderCase{"UnpackedForAFirstInstallation", false, true, false, false},
                      FolderCase{"ReadOnlyWithTheCalculator", true, false, false, false},
                      FolderCase{"ReadOnlyWithoutTheCalculator", false, false, false, true},
                      FolderCase{"InstalledWritableByRoot", false, true, true, true},
                      FolderCase{"InstalledBesideAnOldCalculator", true, true, true, true}),
    [](const ::testing::TestParamInfo<FolderCase>& testCase) { return std::string(testCase.param.name); });

struct DataHomeCase {
    const char* name;
    const char* dataHome;  // null: unset
    const char* expected;
};

class UserDataHomeTest : public ::testing::TestWithParam<DataHomeCase> {};

TEST_P(UserDataHomeTest, FollowsTheXdgRule)
{
    const DataHomeCase& c = GetParam();
    const std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const std::string savedDataText = savedData != nullptr ? savedData : "";
    ::setenv("HOME", "/home/engineer", 1);
    if (c.dataHome != nullptr) {
        ::setenv("XDG_DATA_HOME", c.dataHome, 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }

    const auto home = userDataHome();

    ::setenv("HOME", savedHome.c_str(), 1);
    if (savedData != nullptr) {
        ::setenv("XDG_DATA_HOME", savedDataText.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(home, std::filesystem::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataHomeTest,
    ::testing::Values(DataHomeCase{"Set", "/srv/data", "/srv/data"},
                      DataHomeCase{"Unset", nullptr, "/home/engineer/.local/share"},
                      DataHomeCase{"Relative", "data", "/home/engineer/.local/share"}),
    [](const ::testing::TestParamInfo<DataHomeCase>& testCase) { return std::string(testCase.param.name); });

}
}
