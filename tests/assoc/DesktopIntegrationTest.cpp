// The association as the real desktop tools read it: shared-mime-info gives
// .fig files our type, the defaults name our desktop entry, the entry passes
// desktop-file-validate, and opening a .fig file starts the program on the
// file's exact path, whatever blanks, quotes or '$' the paths hold.

#include "assoc/FileAssociation.h"
#include "assoc/FreedesktopFiles.h"
#include "tests/support/XdgSandbox.h"
#include "tests/support/TestCaseNames.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace lobex {
namespace {

using test::XdgSandbox;

struct ToolOutput {
    int exitCode = -1;
    QString output;
};

// Runs an installed tool directly and waits for it; a missing tool fails the
// test, as these tools are part of the build's requirements.
ToolOutput runTool(const QString& tool, const QStringList& arguments,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    const QString executable = QStandardPaths::findExecutable(tool);
    EXPECT_FALSE(executable.isEmpty()) << tool.toStdString() << " is not installed";
    if (executable.isEmpty())
        return {};
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(executable, arguments);
    if (!process.waitForFinished(120'000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << tool.toStdString() << " did not end";
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll()).trimmed()};
}

QProcessEnvironment desktopEnvironment(const QString& desktop)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
    return environment;
}

// The arguments the recorder was started with, once it has written them;
// empty when it was not started within a generous bound.
QStringList awaitRecord(const QString& record)
{
    const QDeadlineTimer deadline(60'000);
    while (!QFileInfo::exists(record) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile recorded(record);
    if (!recorded.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray& argument : recorded.readAll().split('\0'))
        arguments.append(QString::fromUtf8(argument));
    arguments.removeLast();
    return arguments;
}

class DesktopIntegration : public ::testing::Test {
protected:
    // Places the recorder as "lobex" in a folder of the given name and
    // associates .fig files with it.
    QString installAndAssociate(const QString& folderName)
    {
        const QString program = sandbox.path(QStringLiteral("apps/") + folderName + QStringLiteral("/lobex"));
        EXPECT_TRUE(QDir().mkpath(QFileInfo(program).absolutePath()));
        EXPECT_TRUE(QFile::copy(QStringLiteral(LOBEX_ARGV_RECORDER), program));
        EXPECT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        EXPECT_TRUE(AssociateFileType(program, QStringLiteral("FIG")).ok);
        return program;
    }

    // A copy of a fixture under the given name.
    QString patternFile(const char* fixture, const QString& name)
    {
        const QString path = sandbox.path(QStringLiteral("files/") + name);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        EXPECT_TRUE(QFile::copy(QStringLiteral(LOBEX_ASSOC_TEST_DATA "/") + QString::fromUtf8(fixture), path));
        return path;
    }

    QString entryPath() const { return sandbox.dataHome() + QStringLiteral("/applications/lobex-association.desktop"); }

    XdgSandbox sandbox;
};

// Folders the program is installed in.
const char* const programFolders[] = {
    "plain", "with blanks", "say \"hi\"", "cost $HOME", "back\\slash", "it's (all) & more; `x`", "a b\"c$d'e\\f g",
};

class ProgramFolder : public DesktopIntegration, public ::testing::WithParamInterface<const char*> {};

TEST_P(ProgramFolder, DesktopFileValidateAcceptsTheEntry)
{
    installAndAssociate(QString::fromUtf8(GetParam()));
    const ToolOutput result = runTool(QStringLiteral("desktop-file-validate"), {entryPath()});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(result.output.isEmpty()) << result.output.toStdString();
}

TEST_P(ProgramFolder, GioOpenStartsTheProgramOnTheExactPath)
{
    const QString program = installAndAssociate(QString::fromUtf8(GetParam()));
    const QString record = sandbox.path(QStringLiteral("argv.record"));
    sandbox.setVariable("LOBEX_ARGV_RECORD", record);

    struct Opened {
        const char* fixture;
        QString name;
    };
    const Opened files[] = {{"pattern.fig", QStringLiteral("my pattern \"v2\" $x.fig")},
                            {"pattern.fig", QStringLiteral("SHOUT.FIG")}};
    for (const Opened& opened : files) {
        SCOPED_TRACE(opened.name.toStdString());
        QFile::remove(record);
        const QString file = patternFile(opened.fixture, opened.name);

        const ToolOutput result = runTool(QStringLiteral("gio"), {QStringLiteral("open"), file});
        ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();

        // gio starts the program and returns at once.
        EXPECT_EQ(awaitRecord(record), (QStringList{program, file}));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, ProgramFolder, ::testing::ValuesIn(programFolders),
                         [](const ::testing::TestParamInfo<const char*>& testCase) {
                             return testName::spelled(testCase.param);
                         });

TEST_F(DesktopIntegration, DesktopFileValidateAcceptsAPercentInThePath)
{
    // GLib ignores entries whose program path holds a '%' (it looks for the
    // "%%" of the Exec key on disk), so the association refuses such a path;
    // the entry text itself is still valid, as the validator checks.
    const QString program = sandbox.path(QStringLiteral("apps/100% sure/lobex"));
    const AssociationResult refused = AssociateFileType(program, QStringLiteral("FIG"));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.failure.contains(QStringLiteral("'%'"))) << refused.failure.toStdString();
    EXPECT_FALSE(QFileInfo::exists(entryPath()));

    ASSERT_TRUE(QDir().mkpath(QFileInfo(entryPath()).absolutePath()));
    QFile entry(entryPath());
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(desktopEntryText({QStringLiteral("lobex"), program, QStringLiteral("lobex"),
                                  {QStringLiteral("application/x-lobex")}}));
    entry.close();
    const ToolOutput result = runTool(QStringLiteral("desktop-file-validate"), {entryPath()});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST_F(DesktopIntegration, XdgOpenStartsTheProgramOnAGenericDesktop)
{
    // xdg-open 1.1.3 splits Exec at blanks even inside quotes: the program
    // lies in a folder without blanks, the file may hold them.
    const QString program = installAndAssociate(QStringLiteral("plain"));
    const QString file = patternFile("pattern.fig", QStringLiteral("my pattern.fig"));
    const QString record = sandbox.path(QStringLiteral("argv.record"));
    QProcessEnvironment environment = desktopEnvironment(QStringLiteral("X-Generic"));
    environment.insert(QStringLiteral("LOBEX_ARGV_RECORD"), record);
    // xdg-open uses the desktop entries only when a display is named; the
    // recorder itself never opens it.
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));

    const ToolOutput result = runTool(QStringLiteral("xdg-open"), {file}, environment);
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_EQ(awaitRecord(record), (QStringList{program, file}));
}

TEST_F(DesktopIntegration, XdgMimeGivesOurTypeOnAGlibDesktop)
{
    installAndAssociate(QStringLiteral("plain"));
    const QString file = patternFile("pattern.fig", QStringLiteral("x.fig"));
    const ToolOutput type =
        runTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), file},
                desktopEnvironment(QStringLiteral("GNOME")));
    EXPECT_EQ(type.exitCode, 0);
    EXPECT_EQ(type.output, u"application/x-lobex");
}

TEST_F(DesktopIntegration, XdgMimeDefaultOfOurTypeIsOurEntry)
{
    installAndAssociate(QStringLiteral("plain"));
    const ToolOutput entry = runTool(
        QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/x-lobex")},
        desktopEnvironment(QStringLiteral("X-Generic")));
    EXPECT_EQ(entry.exitCode, 0);
    EXPECT_EQ(entry.output, u"lobex-association.desktop");
}

struct TypeCase {
    const char* desktop;
    const char* fixture;
    const char* name;
    const char* type; // what xdg-mime finds
    bool ours;        // whether our entry opens it
};

// Names the case in test listings.
void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << c.desktop << " " << c.name;
}

class WhicheverType : public DesktopIntegration, public ::testing::WithParamInterface<TypeCase> {};

// *.fig belongs to XFig drawings too; the content decides, through GLib
// (GNOME) and through the mimetype tool (a generic desktop) alike: a pattern
// file is ours and opens with our entry, an XFig drawing ("#FIG") stays
// XFig's, whose default is not ours.
TEST_P(WhicheverType, ContentDecidesBetweenThePatternAndTheDrawing)
{
    const TypeCase& c = GetParam();
    installAndAssociate(QStringLiteral("plain"));
    const QString file = patternFile(c.fixture, QString::fromUtf8(c.name));
    const QProcessEnvironment environment = desktopEnvironment(QString::fromUtf8(c.desktop));

    const ToolOutput type =
        runTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), file}, environment);
    ASSERT_EQ(type.exitCode, 0);
    EXPECT_EQ(type.output.toStdString(), c.type);
    const ToolOutput entry =
        runTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type.output}, environment);
    EXPECT_EQ(entry.output == u"lobex-association.desktop", c.ours) << "default " << entry.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tools, WhicheverType,
    ::testing::Values(TypeCase{"GNOME", "pattern.fig", "pattern.fig", "application/x-lobex", true},
                      TypeCase{"GNOME", "pattern.fig", "PATTERN.FIG", "application/x-lobex", true},
                      TypeCase{"GNOME", "drawing.fig", "drawing.fig", "image/x-xfig", false},
                      TypeCase{"GNOME", "drawing.fig", "DRAWING.FIG", "image/x-xfig", false},
                      TypeCase{"X-Generic", "pattern.fig", "pattern.fig", "application/x-lobex", true},
                      TypeCase{"X-Generic", "pattern.fig", "PATTERN.FIG", "application/x-lobex", true},
                      TypeCase{"X-Generic", "drawing.fig", "drawing.fig", "image/x-xfig", false},
                      TypeCase{"X-Generic", "drawing.fig", "DRAWING.FIG", "image/x-xfig", false}),
    [](const ::testing::TestParamInfo<TypeCase>& testCase) {
        return testName::text(testCase.param.desktop) + "_" + testName::text(testCase.param.name);
    });

} // namespace
} // namespace lobex
