// The first-run marker assoc.txt: its one CR LF line, its place in the
// program's folder, the config-folder fallback, and the lookup of both.

#include "assoc/AssocMarker.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XdgSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/mount.h>
#include <unistd.h>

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

// The marker as another program reads it from the disk: one line ended by
// CR LF, saying which answer was given.
TEST_F(AssocMarkerTest, TheMarkerOnDiskIsOneCrLfLineNamingTheAnswer)
{
    ASSERT_TRUE(QDir().mkpath(programFolder()));
    const struct {
        const QByteArray& line;
        bool associated;
    } cases[] = {{AssocMarker::associatedLine, true}, {AssocMarker::notAssociatedLine, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.associated ? "associated" : "not associated");
        const std::optional<QString> written = marker().write(c.line);
        ASSERT_TRUE(written.has_value());
        const QByteArray bytes = readAll(*written);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(bytes.count('\r'), 1);
        EXPECT_EQ(bytes.count('\n'), 1);
        const QString text = QString::fromLatin1(bytes.chopped(2));
        EXPECT_TRUE(text.startsWith(QStringLiteral("*.fig files are "))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(" associated to Lobex.exe."))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral(" not ")), !c.associated) << text.toStdString();
    }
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

// An installed program never writes into its folder, even one it may write
// (root's run in /usr/local/bin): its marker lives in the user's config
// folder, and a marker left in the program's folder does not count.
TEST_F(AssocMarkerTest, InstalledProgramKeepsItsMarkerInTheConfigFolderOnly)
{
    ASSERT_TRUE(QDir().mkpath(programFolder()));
    const AssocMarker installed(programFolder(), configFolder(), true);
    ASSERT_TRUE(makeFile(installed.inProgramFolder(), "left by an older version\r\n"));
    EXPECT_FALSE(installed.exists());
    EXPECT_EQ(installed.locations(), QStringList{installed.inConfigFolder()});

    EXPECT_EQ(installed.write(AssocMarker::associatedLine), configFolder() + QStringLiteral("/assoc.txt"));
    EXPECT_EQ(readAll(configFolder() + QStringLiteral("/assoc.txt")), AssocMarker::associatedLine);
    EXPECT_EQ(readAll(installed.inProgramFolder()), QByteArray("left by an older version\r\n"));
    EXPECT_TRUE(installed.exists());
}

TEST_F(AssocMarkerTest, InstalledProgramReportsWhenTheConfigFolderCannotBeWritten)
{
    ASSERT_TRUE(QDir().mkpath(programFolder()));
    const QString blocked = blockedFolder();
    const AssocMarker installed(programFolder(), blocked, true);
    EXPECT_FALSE(installed.write(AssocMarker::associatedLine).has_value());
    EXPECT_FALSE(QFileInfo::exists(programFolder() + QStringLiteral("/assoc.txt")));
}

// Which program folders count as installed.
struct InstalledCase {
    const char* name;
    const char* programFolder;   // below the sandbox unless absolute
    const char* installedFolder; // below the sandbox unless absolute or empty
    bool installed;
};

void PrintTo(const InstalledCase& c, std::ostream* os)
{
    *os << c.name;
}

class InstalledFolder : public AssocMarkerTest, public ::testing::WithParamInterface<InstalledCase> {
protected:
    QString place(const char* path)
    {
        const QString text = QString::fromUtf8(path);
        return text.isEmpty() || text.startsWith(u'/') ? text : sandbox.path(text);
    }
};

TEST_P(InstalledFolder, FollowsTheRule)
{
    ASSERT_TRUE(QDir().mkpath(sandbox.path(QStringLiteral("prefix/bin"))));
    ASSERT_TRUE(QDir().mkpath(sandbox.path(QStringLiteral("unpacked"))));
    ASSERT_TRUE(QFile::link(sandbox.path(QStringLiteral("prefix/bin")), sandbox.path(QStringLiteral("bin-link"))));
    EXPECT_EQ(AssocMarker::isInstalledFolder(place(GetParam().programFolder), place(GetParam().installedFolder)),
              GetParam().installed);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, InstalledFolder,
    ::testing::Values(InstalledCase{"UnpackedFolder", "unpacked", "prefix/bin", false},
                      InstalledCase{"NoInstallationFolder", "unpacked", "", false},
                      InstalledCase{"InstallationFolder", "prefix/bin", "prefix/bin", true},
                      InstalledCase{"InstallationFolderWithSlash", "prefix/bin/", "prefix/bin", true},
                      InstalledCase{"ThroughALink", "bin-link", "prefix/bin", true},
                      InstalledCase{"SystemFolder", "/usr/bin", "prefix/bin", true},
                      InstalledCase{"MissingFolder", "gone", "prefix/bin", false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A folder the user may not write counts as installed. Root may write any
// folder whatever its permissions, so as root the folder is a read-only
// file system, which stops root too.
TEST_F(AssocMarkerTest, AFolderTheUserMayNotWriteIsInstalled)
{
    const QString locked = sandbox.path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QByteArray lockedPath = QFile::encodeName(locked);
    const bool superuser = ::geteuid() == 0;
    if (superuser) {
        if (::mount("tmpfs", lockedPath.constData(), "tmpfs", MS_RDONLY, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a read-only tmpfs: " << std::strerror(errno);
    } else {
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const bool lockedIsInstalled = AssocMarker::isInstalledFolder(locked, QString());
    if (superuser)
        ::umount2(lockedPath.constData(), MNT_DETACH);
    else
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_TRUE(lockedIsInstalled);
    // The same folder, writable again, is an unpacked one.
    EXPECT_FALSE(AssocMarker::isInstalledFolder(locked, QString()));
}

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
    // Run from the build folder, it is not an installed program: the
    // program's folder keeps its marker.
    EXPECT_EQ(marker.locations().size(), 2);
}

} // namespace
} // namespace lobex
