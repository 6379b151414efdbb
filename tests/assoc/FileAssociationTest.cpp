// The association routine: the same three pieces of information for "FIG"
// and ".FIG", the program path surviving in the open command, the order of
// the steps and what a failure leaves behind.

#include "assoc/FileAssociation.h"
#include "tests/support/TestCaseNames.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XdgSandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

namespace lobex {
namespace {

using test::makeFile;
using test::readAll;
using test::XdgSandbox;

class FakeDesktopTools final : public DesktopTools {
public:
    struct Call {
        QString program;
        QStringList arguments;
    };
    std::vector<Call> calls;
    QMap<QString, ToolRun> answers;

    ToolRun run(const QString& program, const QStringList& arguments) override
    {
        calls.push_back({program, arguments});
        return answers.value(program, ToolRun::done);
    }
};

// Every file below folder, relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

struct FileNameCase {
    QString path;
    QString name;
};

// Names the case in test listings.
void PrintTo(const FileNameCase& c, std::ostream* os)
{
    *os << c.path.toStdString();
}

class FileNameOfPathTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(FileNameOfPathTest, TakesTheLastComponentTrimmed)
{
    EXPECT_EQ(FileNameOfPath(GetParam().path), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FileNameOfPathTest,
    ::testing::Values(FileNameCase{QStringLiteral("/usr/bin/lobex"), QStringLiteral("lobex")},
                      FileNameCase{QStringLiteral("lobex"), QStringLiteral("lobex")},
                      FileNameCase{QStringLiteral("  lobex  "), QStringLiteral("lobex")},
                      FileNameCase{QStringLiteral("/opt/my apps/ lobex "), QStringLiteral("lobex")},
                      FileNameCase{QStringLiteral("/opt/a\\b"), QStringLiteral("a\\b")},
                      FileNameCase{QStringLiteral("/usr/bin/lobex") + QChar(u'\0'), QStringLiteral("lobex")},
                      FileNameCase{QStringLiteral("/usr/bin/"), QString()},
                      FileNameCase{QString(), QString()}),
    [](const ::testing::TestParamInfo<FileNameCase>& testCase) {
        return testName::spelled(testCase.param.path.toStdString());
    });

struct ExtensionCase {
    QString given;
    QString used;
};

// Names the case in test listings.
void PrintTo(const ExtensionCase& c, std::ostream* os)
{
    *os << c.given.toStdString();
}

class NormalizedExtension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(NormalizedExtension, PutsAPointOnlyWhereThereIsNone)
{
    EXPECT_EQ(FileAssociation::normalizedExtension(GetParam().given), GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(Extensions, NormalizedExtension,
                         ::testing::Values(ExtensionCase{QStringLiteral("FIG"), QStringLiteral(".FIG")},
                                           ExtensionCase{QStringLiteral(".FIG"), QStringLiteral(".FIG")},
                                           ExtensionCase{QStringLiteral("pat.fig"), QStringLiteral("pat.fig")}),
                         [](const ::testing::TestParamInfo<ExtensionCase>& testCase) {
                             return testName::spelled(testCase.param.given.toStdString());
                         });

class FileAssociationTest : public ::testing::Test {
protected:
    XdgFolders folders() const { return {sandbox.dataHome(), sandbox.configHome(), {}, {}}; }

    AssociationResult associate(const QString& program, const QString& extension)
    {
        return FileAssociation(folders(), tools).associate(program, extension);
    }

    QString package() const { return sandbox.dataHome() + QStringLiteral("/mime/packages/lobex.xml"); }
    QString entry() const { return sandbox.dataHome() + QStringLiteral("/applications/lobex-association.desktop"); }
    QString defaults() const { return sandbox.configHome() + QStringLiteral("/mimeapps.list"); }

    XdgSandbox sandbox;
    FakeDesktopTools tools;
};

TEST_F(FileAssociationTest, WritesPackageEntryAndDefaultsThenRefreshesTheCaches)
{
    const AssociationResult result = associate(QStringLiteral("/usr/bin/lobex"), QStringLiteral(".FIG"));
    ASSERT_TRUE(result.ok) << result.failure.toStdString();

    const QByteArray packageText = readAll(package());
    EXPECT_TRUE(packageText.contains("type=\"application/x-lobex\"")) << packageText.toStdString();
    EXPECT_TRUE(packageText.contains("pattern=\"*.fig\"")) << packageText.toStdString();

    const QByteArray entryText = readAll(entry());
    EXPECT_TRUE(entryText.contains("\nExec=/usr/bin/lobex %f\n")) << entryText.toStdString();
    EXPECT_TRUE(entryText.contains("\nIcon=lobex\n")) << entryText.toStdString();
    // The system gives *.fig to XFig drawings too: the entry leaves that type
    // to them.
    EXPECT_TRUE(entryText.contains("\nMimeType=application/x-lobex;\n")) << entryText.toStdString();
    // The hidden entry has an ID of its own: the menu entry an installation
    // brings as lobex.desktop stays visible, as nothing of that ID is written.
    EXPECT_FALSE(QFileInfo::exists(sandbox.dataHome() + QStringLiteral("/applications/lobex.desktop")));

    const QByteArray defaultsText = readAll(defaults());
    EXPECT_TRUE(defaultsText.contains("application/x-lobex=lobex-association.desktop;\n")) << defaultsText.toStdString();
    EXPECT_FALSE(defaultsText.contains("image/x-xfig")) << defaultsText.toStdString();

    ASSERT_EQ(tools.calls.size(), 2U);
    EXPECT_EQ(tools.calls[0].program, u"update-mime-database");
    EXPECT_EQ(tools.calls[0].arguments, QStringList{sandbox.dataHome() + QStringLiteral("/mime")});
    EXPECT_EQ(tools.calls[1].program, u"update-desktop-database");
    EXPECT_EQ(tools.calls[1].arguments, QStringList{sandbox.dataHome() + QStringLiteral("/applications")});
}

TEST_F(FileAssociationTest, ExtensionWithOrWithoutPointWritesTheSameFiles)
{
    ASSERT_TRUE(associate(QStringLiteral("/usr/bin/lobex"), QStringLiteral("FIG")).ok);
    const QStringList filesAfterFig = filesBelow(sandbox.path(QString()));
    const QByteArray packageFig = readAll(package());
    const QByteArray entryFig = readAll(entry());
    const QByteArray defaultsFig = readAll(defaults());

    ASSERT_TRUE(associate(QStringLiteral("/usr/bin/lobex"), QStringLiteral(".FIG")).ok);
    EXPECT_EQ(filesBelow(sandbox.path(QString())), filesAfterFig);
    EXPECT_EQ(readAll(package()), packageFig);
    EXPECT_EQ(readAll(entry()), entryFig);
    EXPECT_EQ(readAll(defaults()), defaultsFig);
}

TEST_F(FileAssociationTest, ExtensionWithAnInnerPointIsUsedUnchanged)
{
    ASSERT_TRUE(associate(QStringLiteral("/usr/bin/lobex"), QStringLiteral("pat.fig")).ok);
    const QByteArray packageText = readAll(package());
    EXPECT_TRUE(packageText.contains("pattern=\"*pat.fig\"")) << packageText.toStdString();
}

struct ProgramCase {
    const char* name;
    QString program;
    QString execLine;
};

// Names the case in test listings.
void PrintTo(const ProgramCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgramPath : public FileAssociationTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ProgramPath, SurvivesInTheOpenCommandAsOneArgument)
{
    ASSERT_TRUE(associate(GetParam().program, QStringLiteral(".FIG")).ok);
    const QString entryText = QString::fromUtf8(readAll(entry()));
    EXPECT_TRUE(entryText.contains(u'\n' + GetParam().execLine + u'\n')) << entryText.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ProgramPath,
    ::testing::Values(
        ProgramCase{"Blanks", QStringLiteral("/opt/my apps/lobex"), QStringLiteral("Exec=\"/opt/my apps/lobex\" %f")},
        ProgramCase{"Quote", QStringLiteral("/opt/say \"hi\"/lobex"),
                    QStringLiteral("Exec=\"/opt/say \\\\\"hi\\\\\"/lobex\" %f")},
        ProgramCase{"Dollar", QStringLiteral("/opt/$HOME/lobex"), QStringLiteral("Exec=\"/opt/\\\\$HOME/lobex\" %f")},
        ProgramCase{"Backslash", QStringLiteral("/opt/a\\b/lobex"), QStringLiteral("Exec=\"/opt/a\\\\\\\\b/lobex\" %f")},
        ProgramCase{"NoFolder", QStringLiteral("lobex"), QStringLiteral("Exec=lobex %f")}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct UnreadableCase {
    const char* name;
    QString program;
    const char* reason; // part of the failure's reason
};

void PrintTo(const UnreadableCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnreadableProgramPath : public FileAssociationTest, public ::testing::WithParamInterface<UnreadableCase> {};

// A path that desktops would not read back from the Exec line (GLib looks a
// "%%" program up literally and drops the entry) fails before anything is
// written, with the reason.
TEST_P(UnreadableProgramPath, FailsWithTheReasonAndWritesNothing)
{
    const UnreadableCase& c = GetParam();
    const AssociationResult result = associate(c.program, QStringLiteral(".FIG"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failure.contains(QString::fromLatin1(c.reason))) << result.failure.toStdString();
    EXPECT_FALSE(QFileInfo::exists(package()));
    EXPECT_FALSE(QFileInfo::exists(entry()));
    EXPECT_FALSE(QFileInfo::exists(sandbox.configHome() + QStringLiteral("/mimeapps.list")));
    EXPECT_TRUE(tools.calls.empty());
    EXPECT_EQ(execUnreadableReason(c.program), result.failure);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnreadableProgramPath,
    ::testing::Values(UnreadableCase{"Percent", QStringLiteral("/opt/100%/lobex"), "'%'"},
                      UnreadableCase{"PercentAndBlank", QStringLiteral("/home/u/apps/100% sure/lobex"), "'%'"},
                      UnreadableCase{"LineBreak", QStringLiteral("/opt/a\nb/lobex"), "control character"},
                      UnreadableCase{"Tab", QStringLiteral("/opt/a\tb/lobex"), "/opt/a\\x09b/lobex"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ExecUnreadableReason, IsEmptyForPathsThatDesktopsReadBack)
{
    for (const char* path : {"/usr/bin/lobex", "/opt/my apps/lobex", "/opt/$HOME/lobex", "/opt/a\\b/lobex",
                             "/opt/say \"hi\"/lobex", "lobex"})
        EXPECT_TRUE(execUnreadableReason(QString::fromLatin1(path)).isEmpty()) << path;
}

TEST_F(FileAssociationTest, TypeAndEntryAreNamedAfterTheProgramsFileName)
{
    ASSERT_TRUE(associate(QStringLiteral("/opt/tools/My Viewer"), QStringLiteral("FIG")).ok);
    const QByteArray packageText = readAll(sandbox.dataHome() + QStringLiteral("/mime/packages/my-viewer.xml"));
    EXPECT_TRUE(packageText.contains("type=\"application/x-my-viewer\"")) << packageText.toStdString();
    const QByteArray entryText = readAll(sandbox.dataHome() + QStringLiteral("/applications/my-viewer-association.desktop"));
    EXPECT_TRUE(entryText.contains("\nName=My Viewer\n")) << entryText.toStdString();
}

TEST_F(FileAssociationTest, FailureInTheFirstStepLeavesNothingWritten)
{
    // The data folder lies below a regular file: no folder can be made there.
    ASSERT_TRUE(makeFile(sandbox.path(QStringLiteral("blocker"))));
    const XdgFolders blocked{sandbox.path(QStringLiteral("blocker/data")), sandbox.configHome(), {}, {}};
    const QStringList before = filesBelow(sandbox.path(QString()));

    const AssociationResult result =
        FileAssociation(blocked, tools).associate(QStringLiteral("/usr/bin/lobex"), QStringLiteral(".FIG"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failure.contains(u"mime/packages/lobex.xml")) << result.failure.toStdString();
    EXPECT_EQ(filesBelow(sandbox.path(QString())), before);
    EXPECT_FALSE(QFileInfo::exists(sandbox.configHome()));
    EXPECT_TRUE(tools.calls.empty());
}

TEST_F(FileAssociationTest, LaterFailureStopsThereAndKeepsWhatWasWritten)
{
    // The applications folder is a regular file, so the desktop entry fails.
    ASSERT_TRUE(makeFile(sandbox.dataHome() + QStringLiteral("/applications")));

    const AssociationResult result = associate(QStringLiteral("/usr/bin/lobex"), QStringLiteral(".FIG"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(QFileInfo::exists(package()));
    EXPECT_FALSE(QFileInfo::exists(defaults()));
    EXPECT_TRUE(tools.calls.empty());
}

TEST_F(FileAssociationTest, UnreadableDefaultsFileIsLeftAloneAndFails)
{
    ASSERT_TRUE(QDir().mkpath(defaults()));
    const AssociationResult result = associate(QStringLiteral("/usr/bin/lobex"), QStringLiteral(".FIG"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(QFileInfo(defaults()).isDir());
}

TEST_F(FileAssociationTest, KeepsTheUsersOtherDefaults)
{
    QFile before(QStringLiteral(LOBEX_ASSOC_TEST_DATA "/mimeapps-before.list"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    ASSERT_TRUE(makeFile(defaults(), before.readAll()));

    ASSERT_TRUE(associate(QStringLiteral("/usr/bin/lobex"), QStringLiteral(".FIG")).ok);
    // The user's choices for XFig drawings stay; only our own type is added.
    EXPECT_EQ(readAll(defaults()), readAll(QStringLiteral(LOBEX_ASSOC_TEST_DATA "/mimeapps-associated.list")));
}

// The installed viewer, whose package brings its menu entry lobex.desktop
// and the MIME type: the default names that entry and nothing of the user's
// own is written, so that removing the package leaves no entry that starts
// a missing program. What an earlier association of it wrote goes.
class PackagedViewer : public FileAssociationTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(makeFile(sandbox.path(QStringLiteral("usr/bin/lobex")), "#!/bin/sh\n"));
        ASSERT_TRUE(QFile::setPermissions(sandbox.path(QStringLiteral("usr/bin/lobex")),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_TRUE(makeFile(sandbox.path(QStringLiteral("usr/share/applications/lobex.desktop")),
                             "[Desktop Entry]\nType=Application\nName=Lobex\nExec=lobex %f\n"));
    }
    XdgFolders packagedFolders() const
    {
        return {sandbox.dataHome(), sandbox.configHome(), sandbox.path(QStringLiteral("usr/bin")),
                sandbox.path(QStringLiteral("usr/share/applications"))};
    }
    QString installedProgram() const { return sandbox.path(QStringLiteral("usr/bin/lobex")); }
};

TEST_F(PackagedViewer, DefaultNamesThePackagedEntryAndWritesNothingElse)
{
    EXPECT_TRUE(FileAssociation(packagedFolders(), tools).isPackagedProgram(installedProgram()));
    const AssociationResult result = FileAssociation(packagedFolders(), tools).associate(installedProgram(), QStringLiteral(".FIG"));
    ASSERT_TRUE(result.ok) << result.failure.toStdString();
    EXPECT_EQ(readAll(defaults()).toStdString(), "[Default Applications]\napplication/x-lobex=lobex.desktop;\n");
    EXPECT_EQ(filesBelow(sandbox.dataHome()), QStringList{});
}

TEST_F(PackagedViewer, WhatAnEarlierAssociationWroteGoes)
{
    // An earlier association from before the package: the user's copy of
    // the type, the hidden entry and the defaults naming it.
    ASSERT_TRUE(associate(installedProgram(), QStringLiteral(".FIG")).ok);
    ASSERT_TRUE(QFileInfo::exists(package()));
    ASSERT_TRUE(QFileInfo::exists(entry()));
    tools.calls.clear();

    const AssociationResult result = FileAssociation(packagedFolders(), tools).associate(installedProgram(), QStringLiteral(".FIG"));
    ASSERT_TRUE(result.ok) << result.failure.toStdString();
    EXPECT_FALSE(QFileInfo::exists(package()));
    EXPECT_FALSE(QFileInfo::exists(entry()));
    EXPECT_EQ(readAll(defaults()).toStdString(), "[Default Applications]\napplication/x-lobex=lobex.desktop;\n");
    // The caches learn that the user's copies are gone.
    ASSERT_EQ(tools.calls.size(), 2U);
    EXPECT_EQ(tools.calls[0].program, u"update-mime-database");
}

TEST_F(PackagedViewer, OnlyTheInstalledProgramCounts)
{
    // A copy elsewhere is not the packaged program, nor is the installed
    // one when its package's entry is missing.
    ASSERT_TRUE(makeFile(sandbox.path(QStringLiteral("copy/lobex")), "#!/bin/sh\n"));
    EXPECT_FALSE(FileAssociation(packagedFolders(), tools).isPackagedProgram(sandbox.path(QStringLiteral("copy/lobex"))));
    ASSERT_TRUE(QFile::remove(sandbox.path(QStringLiteral("usr/share/applications/lobex.desktop"))));
    EXPECT_FALSE(FileAssociation(packagedFolders(), tools).isPackagedProgram(installedProgram()));
    ASSERT_TRUE(FileAssociation(packagedFolders(), tools).associate(installedProgram(), QStringLiteral(".FIG")).ok);
    EXPECT_TRUE(QFileInfo::exists(entry()));
}

struct ToolCase {
    const char* name;
    ToolRun mimeDatabase;
    ToolRun desktopDatabase;
    bool ok;
    size_t calls;
};

// Names the case in test listings.
void PrintTo(const ToolCase& c, std::ostream* os)
{
    *os << c.name;
}

class CacheTools : public FileAssociationTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(CacheTools, MissingToolsAreSkippedFailingOnesFail)
{
    tools.answers[QStringLiteral("update-mime-database")] = GetParam().mimeDatabase;
    tools.answers[QStringLiteral("update-desktop-database")] = GetParam().desktopDatabase;
    EXPECT_EQ(associate(QStringLiteral("/usr/bin/lobex"), QStringLiteral(".FIG")).ok, GetParam().ok);
    EXPECT_EQ(tools.calls.size(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CacheTools,
    ::testing::Values(ToolCase{"BothRun", ToolRun::done, ToolRun::done, true, 2},
                      ToolCase{"NoneInstalled", ToolRun::notInstalled, ToolRun::notInstalled, true, 2},
                      ToolCase{"MimeDatabaseFails", ToolRun::failed, ToolRun::done, false, 1},
                      ToolCase{"DesktopDatabaseFails", ToolRun::done, ToolRun::failed, false, 2}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FileAssociationTest, CopiesTheIconOfAnInstalledProgramIntoTheUsersTheme)
{
    const QString prefix = sandbox.path(QStringLiteral("prefix"));
    const QByteArray icon = "not really a PNG, only bytes to copy";
    ASSERT_TRUE(makeFile(prefix + QStringLiteral("/bin/lobex")));
    ASSERT_TRUE(makeFile(prefix + QStringLiteral("/share/icons/hicolor/256x256/apps/lobex.png"), icon));

    ASSERT_TRUE(associate(prefix + QStringLiteral("/bin/lobex"), QStringLiteral(".FIG")).ok);
    EXPECT_EQ(readAll(sandbox.dataHome() + QStringLiteral("/icons/hicolor/256x256/apps/lobex.png")), icon);
}

TEST_F(FileAssociationTest, ProgramWithoutAnIconFileStillNamesItsIcon)
{
    ASSERT_TRUE(associate(sandbox.path(QStringLiteral("nowhere/lobex")), QStringLiteral(".FIG")).ok);
    EXPECT_FALSE(QFileInfo::exists(sandbox.dataHome() + QStringLiteral("/icons")));
    EXPECT_TRUE(readAll(entry()).contains("\nIcon=lobex\n"));
}

TEST_F(FileAssociationTest, EmptyProgramNameOrExtensionIsRefusedBeforeWriting)
{
    EXPECT_FALSE(associate(QStringLiteral("/usr/bin/"), QStringLiteral(".FIG")).ok);
    EXPECT_FALSE(associate(QStringLiteral("/usr/bin/lobex"), QString()).ok);
    EXPECT_FALSE(QFileInfo::exists(sandbox.dataHome()));
}

TEST_F(FileAssociationTest, AssociateFileTypeWritesIntoTheUsersXdgFolders)
{
    ASSERT_TRUE(AssociateFileType(QStringLiteral("/usr/bin/lobex"), QStringLiteral("FIG")).ok);
    EXPECT_TRUE(QFileInfo::exists(package()));
    EXPECT_TRUE(QFileInfo::exists(entry()));
    EXPECT_TRUE(QFileInfo::exists(defaults()));
}

TEST_F(FileAssociationTest, AssociateFileTypeFallsBackToTheHomeFolder)
{
    sandbox.unsetVariable("XDG_DATA_HOME");
    sandbox.unsetVariable("XDG_CONFIG_HOME");
    ASSERT_TRUE(AssociateFileType(QStringLiteral("/usr/bin/lobex"), QStringLiteral("FIG")).ok);
    EXPECT_TRUE(QFileInfo::exists(sandbox.path(QStringLiteral("home/.local/share/mime/packages/lobex.xml"))));
    EXPECT_TRUE(QFileInfo::exists(sandbox.path(QStringLiteral("home/.local/share/applications/lobex-association.desktop"))));
    EXPECT_TRUE(QFileInfo::exists(sandbox.path(QStringLiteral("home/.config/mimeapps.list"))));
}

TEST_F(FileAssociationTest, AssociateFileTypeReportsAFailure)
{
    ASSERT_TRUE(makeFile(sandbox.path(QStringLiteral("blocker"))));
    sandbox.setVariable("XDG_DATA_HOME", sandbox.path(QStringLiteral("blocker/data")));
    const AssociationResult result = AssociateFileType(QStringLiteral("/usr/bin/lobex"), QStringLiteral("FIG"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failure.contains(QStringLiteral("blocker/data"))) << result.failure.toStdString();
    EXPECT_FALSE(QFileInfo::exists(defaults()));
}

// An older version wrote the hidden entry as lobex.desktop, the ID of the
// packaged menu entry, which it hid. The association removes that entry when
// it is recognizably the old writer's, moves the defaults that named it to
// the new entry, and leaves any other lobex.desktop and its defaults alone.
struct OldEntryCase {
    const char* name;
    const char* text; // the per-user lobex.desktop found
    bool link;        // found as a link to a file of that text
    bool removed;
};

void PrintTo(const OldEntryCase& c, std::ostream* os)
{
    *os << c.name;
}

class OldAssociationEntry : public FileAssociationTest, public ::testing::WithParamInterface<OldEntryCase> {
protected:
    QString oldEntry() const { return sandbox.dataHome() + QStringLiteral("/applications/lobex.desktop"); }
};

// The defaults the older version left, with a type it claimed then that it
// no longer claims, and the user's other choices.
constexpr const char* oldDefaults = "[Default Applications]\n"
                                    "application/x-lobex=lobex.desktop;\n"
                                    "image/x-xfig=lobex.desktop;xfig.desktop;\n"
                                    "application/x-old-fig=lobex.desktop;lobex-association.desktop;\n"
                                    "text/plain=org.gnome.TextEditor.desktop;\n"
                                    "\n"
                                    "[Added Associations]\n"
                                    "image/x-xfig=lobex.desktop;xfig.desktop;\n";

TEST_P(OldAssociationEntry, RemovedOnlyWhenItIsTheOldWritersOwn)
{
    const OldEntryCase& c = GetParam();
    const QByteArray text = c.text;
    if (c.link) {
        const QString target = sandbox.path(QStringLiteral("elsewhere/lobex.desktop"));
        ASSERT_TRUE(makeFile(target, text));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(oldEntry()).absolutePath()));
        ASSERT_TRUE(QFile::link(target, oldEntry()));
    } else {
        ASSERT_TRUE(makeFile(oldEntry(), text));
    }
    ASSERT_TRUE(makeFile(defaults(), oldDefaults));

    const AssociationResult result = associate(QStringLiteral("/usr/bin/lobex"), QStringLiteral(".FIG"));
    ASSERT_TRUE(result.ok) << result.failure.toStdString();
    EXPECT_TRUE(QFileInfo::exists(entry()));
    EXPECT_EQ(QFileInfo(oldEntry()).exists() || QFileInfo(oldEntry()).isSymLink(), !c.removed);
    if (!c.removed) {
        EXPECT_EQ(readAll(oldEntry()), text);
    }

    // The association sets the default of its own type only, naming the new
    // entry either way. The claims on other types that the old entries held
    // go with them (an XFig drawing goes back to XFig); a user's own
    // lobex.desktop keeps its defaults.
    const std::string expected = c.removed ? "[Default Applications]\n"
                                             "application/x-lobex=lobex-association.desktop;\n"
                                             "image/x-xfig=xfig.desktop;\n"
                                             "text/plain=org.gnome.TextEditor.desktop;\n"
                                             "\n"
                                             "[Added Associations]\n"
                                             "image/x-xfig=lobex.desktop;xfig.desktop;\n"
                                           : "[Default Applications]\n"
                                             "application/x-lobex=lobex-association.desktop;\n"
                                             "image/x-xfig=lobex.desktop;xfig.desktop;\n"
                                             "application/x-old-fig=lobex.desktop;\n"
                                             "text/plain=org.gnome.TextEditor.desktop;\n"
                                             "\n"
                                             "[Added Associations]\n"
                                             "image/x-xfig=lobex.desktop;xfig.desktop;\n";
    EXPECT_EQ(readAll(defaults()).toStdString(), expected);
}

// The old writer's entries, as it wrote them.
#define OLD_ENTRY(exec, types)                                                                                       \
    "[Desktop Entry]\nType=Application\nName=lobex\nExec=" exec "\nIcon=lobex\nMimeType=" types                    \
    "\nNoDisplay=true\nTerminal=false\n"

INSTANTIATE_TEST_SUITE_P(
    Entries, OldAssociationEntry,
    ::testing::Values(
        OldEntryCase{"OldEntryOfThisProgram", OLD_ENTRY("/usr/bin/lobex %f", "application/x-lobex;image/x-xfig;"), false,
                     true},
        OldEntryCase{"OldEntryWithItsOwnTypeOnly", OLD_ENTRY("/usr/bin/lobex %f", "application/x-lobex;"), false, true},
        OldEntryCase{"OldEntryOfACopyInAFolderWithBlanks",
                     OLD_ENTRY("\"/home/u/my apps/lobex\" %f", "application/x-lobex;"), false, true},
        OldEntryCase{"OldEntryOfACopyInAFolderWithAQuote",
                     OLD_ENTRY("\"/opt/say \\\\\"hi\\\\\"/lobex\" %f", "application/x-lobex;"), false, true},
        OldEntryCase{"OldEntryReachedThroughALink", OLD_ENTRY("/usr/bin/lobex %f", "application/x-lobex;"), true, false},
        OldEntryCase{"UsersEntryShownInTheMenu",
                     "[Desktop Entry]\nType=Application\nName=lobex\nExec=/usr/bin/lobex %f\nIcon=lobex\n"
                     "MimeType=application/x-lobex;\nNoDisplay=false\nTerminal=false\n",
                     false, false},
        OldEntryCase{"UsersEntryWithAComment",
                     "[Desktop Entry]\nType=Application\nName=lobex\nComment=mine\nExec=/usr/bin/lobex %f\nIcon=lobex\n"
                     "MimeType=application/x-lobex;\nNoDisplay=true\nTerminal=false\n",
                     false, false},
        OldEntryCase{"UsersEntryRunningAnotherProgram", OLD_ENTRY("/usr/bin/lobex-export %f", "application/x-lobex;"),
                     false, false},
        OldEntryCase{"UsersEntryRunningWithOptions", OLD_ENTRY("/usr/bin/lobex --big %f", "application/x-lobex;"),
                     false, false},
        OldEntryCase{"UsersEntryForOtherTypes", OLD_ENTRY("/usr/bin/lobex %f", "image/x-xfig;application/x-lobex;"),
                     false, false},
        OldEntryCase{"CopyOfTheMenuEntry",
                     "[Desktop Entry]\nType=Application\nName=Lobex Pattern Viewer\nExec=lobex %f\nIcon=lobex\n"
                     "Categories=Science;Engineering;\nMimeType=application/x-lobex;\n",
                     false, false},
        OldEntryCase{"OldEntryWithWindowsLineEnds",
                     "[Desktop Entry]\r\nType=Application\r\nName=lobex\r\nExec=/usr/bin/lobex %f\r\nIcon=lobex\r\n"
                     "MimeType=application/x-lobex;\r\nNoDisplay=true\r\nTerminal=false\r\n",
                     false, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

#undef OLD_ENTRY

} // namespace
} // namespace lobex
