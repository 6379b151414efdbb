// The first-run marker assoc.txt: its one CR LF line, its place in the
// program's folder, the config-folder fallback, and the lookup of both.

#include "assoc/AssocMarker.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XdgSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace lobex {
namespace {

using test::makeFile;
using test::readAll;
using test::XdgSandbox;

class AssocMarkerTest : public ::testing::Test {
protected:
    QString programFolder() const { return sandbox.path(QStringLiteral("program")); }
    QString configFolder() const { return sandbox.path(QStringLiteral("config/Lobex")); }
    AssocMarker marker() const { return {programFolder(), configFolder()}; }

    // A "folder" that is a regular file: nothing can be written below it,
    // whatever the user's rights.
    QString blockedFolder()
    {
        EXPECT_TRUE(makeFile(sandbox.path(QStringLiteral("blocker"))));
        return sandbox.path(QStringLiteral("blocker/program"));
    }

    XdgSandbox sandbox;
};

TEST_F(AssocMarkerTest, TheLinesEndInCrLf)
{
    EXPECT_EQ(AssocMarker::associatedLine, QByteArray("*.fig files are associated to Lobex.exe.\r\n"));
    EXPECT_EQ(AssocMarker::notAssociatedLine, QByteArray("*.fig files are not associated to Lobex.exe.\r\n"));
}

TEST_F(AssocMarkerTest, WritesIntoTheProgramsFolder)
{
    ASSERT_TRUE(QDir().mkpath(programFolder()));
    ASSERT_FALSE(marker().exists());

    EXPECT_EQ(marker().write(AssocMarker::associatedLine), programFolder() + QStringLiteral("/assoc.txt"));
    EXPECT_EQ(readAll(programFolder() + QStringLiteral("/assoc.txt")), AssocMarker::associatedLine);
    EXPECT_FALSE(QFileInfo::exists(configFolder()));
    EXPECT_TRUE(marker().exists());
}

TEST_F(AssocMarkerTest, ReplacesAnEarlierMarker)
{
    ASSERT_TRUE(makeFile(programFolder() + QStringLiteral("/assoc.txt"), "an older and much longer text\r\n"));
    ASSERT_TRUE(marker().write(AssocMarker::notAssociatedLine).has_value());
    EXPECT_EQ(readAll(programFolder() + QStringLiteral("/assoc.txt")), AssocMarker::notAssociatedLine);
}

TEST_F(AssocMarkerTest, FallsBackToTheConfigFolderWhenTheProgramsFolderCannotBeWritten)
{
    const AssocMarker blocked(blockedFolder(), configFolder());
    ASSERT_FALSE(blocked.exists());

    EXPECT_EQ(blocked.write(AssocMarker::associatedLine), configFolder() + QStringLiteral("/assoc.txt"));
    EXPECT_EQ(readAll(configFolder() + QStringLiteral("/assoc.txt")), AssocMarker::associatedLine);
    EXPECT_TRUE(blocked.exists());
}

TEST_F(AssocMarkerTest, ReportsWhenNeitherPlaceCanBeWritten)
{
    const QString folder = blockedFolder();
    const AssocMarker blocked(folder, folder + QStringLiteral("/config"));
    EXPECT_FALSE(blocked.write(AssocMarker::associatedLine).has_value());
    EXPECT_FALSE(blocked.exists());
}

struct PlaceCase {
    const char* name;
    bool inProgramFolder;
    bool inConfigFolder;
    bool exists;
};

// Names the case in test listings.
void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarkerLookup : public AssocMarkerTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(MarkerLookup, LooksInBothPlaces)
{
    if (GetParam().inProgramFolder) {
        ASSERT_TRUE(makeFile(marker().inProgramFolder()));
    }
    if (GetParam().inConfigFolder) {
        ASSERT_TRUE(makeFile(marker().inConfigFolder()));
    }
    EXPECT_EQ(marker().exists(), GetParam().exists);
}

INSTANTIATE_TEST_SUITE_P(Places, MarkerLookup,
                         ::testing::Values(PlaceCase{"Nowhere", false, false, false},
                                           PlaceCase{"ProgramFolder", true, false, true},
                                           PlaceCase{"ConfigFolder", false, true, true},
                                           PlaceCase{"Both", true, true, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(AssocMarkerPaths, RootFolderGetsNoDoubledSlash)
{
    const AssocMarker marker(QStringLiteral("/"), QStringLiteral("/home/user/.config/Lobex"));
    EXPECT_EQ(marker.inProgramFolder(), u"/assoc.txt");
    EXPECT_EQ(marker.locations(),
              (QStringList{QStringLiteral("/assoc.txt"), QStringLiteral("/home/user/.config/Lobex/assoc.txt")}));
}

TEST(AssocMarkerPaths, RunningProgramUsesItsFolderAndTheUsersConfigFolder)
{
    XdgSandbox sandbox;
    int argc = 1;
    char name[] = "lobex_assoc_tests";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);

    const AssocMarker marker = AssocMarker::forRunningProgram();
    EXPECT_EQ(marker.inProgramFolder(), QCoreApplication::applicationDirPath() + QStringLiteral("/assoc.txt"));
    EXPECT_EQ(marker.inConfigFolder(), sandbox.configHome() + QStringLiteral("/Lobex/assoc.txt"));
}

} // namespace
} // namespace lobex
