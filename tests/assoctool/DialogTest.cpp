// The association tool's window: its table, the Load step that clears the
// marker and shows Remove Key after an earlier answer, the YES, NO and
// Remove Key paths with their marker lines and recorded values.

#include "assoctool/Dialog.h"

#include "assoc/FileAssociation.h"
#include "tests/support/AssociationWindowTest.h"
#include "tests/support/TestFiles.h"
#include "geometry/Twips.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace lobex::bindwell {
namespace {

using lobex::test::makeFile;
using lobex::test::readAll;

struct MessageCall {
    QString title;
    QString text;
    QString details{};
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class FakeMessageBoxes final : public MessageBoxes {
public:
    std::vector<MessageCall> calls;
    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        calls.push_back({title, text, {}, icon});
        return QMessageBox::Ok;
    }
    void messageWithDetails(QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text,
                            const QString& details) override
    {
        calls.push_back({title, text, details, icon});
    }
};

// Keeps values in memory and records every change in order; can be made to
// fail every operation.
class FakeAnswerStore final : public AnswerStore {
public:
    QMap<QString, QString> values;
    QStringList operations;
    bool failing = false;

    std::optional<QString> readString(const QString& name) override
    {
        if (failing || !values.contains(name))
            return std::nullopt;
        return values.value(name);
    }
    bool writeString(const QString& name, const QString& value) override { return change(name, value); }
    bool writeDword(const QString& name, quint32 value) override
    {
        return change(name, QStringLiteral("dword:%1").arg(value));
    }
    bool writeBinary(const QString& name, const QByteArray& value) override
    {
        return change(name, QStringLiteral("binary:") + QString::fromLatin1(value.toHex()));
    }
    bool removeValue(const QString& name) override
    {
        operations.append(QStringLiteral("delete ") + name);
        return !failing && values.remove(name) > 0;
    }
    bool removeKey() override
    {
        operations.append(QStringLiteral("delete key"));
        values.clear();
        return !failing;
    }

private:
    bool change(const QString& name, const QString& value)
    {
        operations.append(name + u'=' + value);
        if (failing)
            return false;
        values.insert(name, value);
        return true;
    }
};

const QByteArray yesLine = "*.fig files are associated to Lobex.exe.\r\n";
const QByteArray noLine = "*.fig files are not associated to Lobex.exe.\r\n";

class BindwellDialog : public lobex::test::AssociationWindowTest {
protected:
    ToolSetup setup(const QString& folder)
    {
        return {folder + QStringLiteral("/lobex"), markerOf(folder),
                [this](const QString& programPath, const QString& extension) {
                    associateCalls.push_back(programPath + u'|' + extension);
                    return associateSucceeds;
                }};
    }
    ToolSetup setup() { return setup(programFolder()); }

    static QLabel* label(const QWidget& dialog, const char* name)
    {
        return dialog.findChild<QLabel*>(QString::fromLatin1(name));
    }

    FakeMessageBoxes messages;
    FakeAnswerStore store;
    QStringList associateCalls;
    bool associateSucceeds = true;
};

TEST_F(BindwellDialog, ShowsEveryElementOfItsWindowTable)
{
    Dialog dialog(messages, store, setup());
    const double dpi = dialog.screen()->logicalDotsPerInch();
    auto px = [dpi](double twips) { return twipsToPixels(twips, dpi); };
    auto rect = [&px](double left, double top, double width, double height) {
        return QRect(px(left), px(top), px(width), px(height));
    };

    EXPECT_EQ(dialog.windowTitle(), u"Lobex Association");
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(dialog.minimumSize(), QSize(px(6180), px(4290)));
    EXPECT_EQ(dialog.maximumSize(), QSize(px(6180), px(4290)));
    const QRect screenArea = dialog.screen()->availableGeometry();
    EXPECT_LE(std::abs(dialog.geometry().center().x() - screenArea.center().x()), 1);
    EXPECT_LE(std::abs(dialog.geometry().center().y() - screenArea.center().y()), 1);

    const auto* panel = dialog.findChild<QWidget*>(QStringLiteral("panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), rect(0, 0, 6200, 3855));
    EXPECT_EQ(panel->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));

    const QLabel* picture = label(dialog, "picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), rect(-240, -120, 2655, 3975));
    EXPECT_FALSE(picture->pixmap().isNull());

    struct LabelCase {
        const char* name;
        QString text;
        bool bold;
        QRect geometry;
    };
    const QString questionText = QStringLiteral("Do you want to associate Marlo pattern files with Lobex. Choosing "
                                                "\"YES\" will extend the capabilities of the software.");
    const QLabel* question = label(dialog, "question");
    ASSERT_NE(question, nullptr);
    for (const LabelCase& expected :
         {LabelCase{"heading", QStringLiteral("Associate patterns with viewer"), true, rect(2625, 240, 2910, 600)},
          LabelCase{"question", questionText, false,
                    QRect(px(2595), px(960), px(3345), question->heightForWidth(px(3345)))},
          LabelCase{"Label2",
                    QStringLiteral("To remove the asociation of files to Lobex, choose the \"Remove Key\" button"),
                    false, rect(2640, 2040, 3255, 975)}}) {
        SCOPED_TRACE(expected.name);
        const QLabel* shown = label(dialog, expected.name);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), expected.text);
        EXPECT_EQ(shown->geometry(), expected.geometry);
        EXPECT_EQ(shown->font().family(), u"Arial");
        EXPECT_DOUBLE_EQ(shown->font().pointSizeF(), 9.75);
        EXPECT_EQ(shown->font().bold(), expected.bold);
        EXPECT_TRUE(shown->wordWrap());
        EXPECT_EQ(shown->palette().color(QPalette::Window), QColor(Qt::white));
    }
    EXPECT_FALSE(label(dialog, "Label2")->isVisibleTo(&dialog));

    struct ButtonCase {
        const char* name;
        const char* caption;
        QRect geometry;
        bool arial;
        bool shown;
    };
    for (const ButtonCase& expected : {ButtonCase{"Command2", "YES", rect(3300, 3960, 1215, 275), true, true},
                                       ButtonCase{"Command1", "NO", rect(4680, 3960, 1215, 275), true, true},
                                       ButtonCase{"Command3", "Remove Key", rect(1920, 3960, 1215, 275), false, false}}) {
        SCOPED_TRACE(expected.name);
        const QPushButton* command = button(dialog, expected.name);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->text(), QString::fromLatin1(expected.caption));
        EXPECT_EQ(command->geometry(), expected.geometry);
        EXPECT_EQ(command->isVisibleTo(&dialog), expected.shown);
        if (expected.arial) {
            EXPECT_EQ(command->font().family(), u"Arial");
            EXPECT_DOUBLE_EQ(command->font().pointSizeF(), 8.25);
            EXPECT_FALSE(command->font().bold());
        } else {
            EXPECT_FALSE(command->testAttribute(Qt::WA_SetFont)) << "the window's default font";
        }
    }
}

TEST_F(BindwellDialog, LoadDeletesTheMarkerAndCloseBoxLeavesNone)
{
    ASSERT_TRUE(makeFile(markerInProgramFolder(), yesLine));
    ASSERT_TRUE(makeFile(markerInConfigFolder(), yesLine));

    Dialog dialog(messages, store, setup());
    EXPECT_FALSE(QFileInfo::exists(markerInProgramFolder()));
    EXPECT_FALSE(QFileInfo::exists(markerInConfigFolder()));

    dialog.show();
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(QFileInfo::exists(markerInProgramFolder()));
    EXPECT_TRUE(associateCalls.isEmpty());
    EXPECT_TRUE(store.operations.isEmpty());
}

struct RecordCase {
    const char* name;
    std::optional<QString> stringValue;
    bool removeKeyShown;
};

// Names the case in test listings.
void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.name;
}

class EarlierAnswer : public BindwellDialog, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(EarlierAnswer, ShowsRemoveKeyAndTheHintOnlyForANonEmptyRecord)
{
    if (GetParam().stringValue)
        store.values.insert(QStringLiteral("StringValue"), *GetParam().stringValue);
    Dialog dialog(messages, store, setup());
    EXPECT_EQ(button(dialog, "Command3")->isVisibleTo(&dialog), GetParam().removeKeyShown);
    EXPECT_EQ(label(dialog, "Label2")->isVisibleTo(&dialog), GetParam().removeKeyShown);
}

INSTANTIATE_TEST_SUITE_P(Records, EarlierAnswer,
                         ::testing::Values(RecordCase{"None", std::nullopt, false},
                                           RecordCase{"Empty", QString(), false},
                                           RecordCase{"Associated", QStringLiteral("Associated"), true},
                                           RecordCase{"NotAssociated", QStringLiteral("Not Associated"), true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct AnswerCase {
    const char* name;
    const char* button;
    bool associateSucceeds;
    QStringList associateCalls;
    std::vector<MessageCall> messages;
    QByteArray marker;
    QString answer;
};

// Names the case in test listings.
void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

class Answer : public BindwellDialog, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answer, RegistersWritesMarkerAndRecordThenCloses)
{
    associateSucceeds = GetParam().associateSucceeds;
    Dialog dialog(messages, store, setup());
    dialog.show();

    button(dialog, GetParam().button)->click();

    QStringList expectedCalls;
    for (const QString& call : GetParam().associateCalls)
        expectedCalls.append(programFolder() + call);
    EXPECT_EQ(associateCalls, expectedCalls);
    ASSERT_EQ(messages.calls.size(), GetParam().messages.size());
    for (size_t i = 0; i < messages.calls.size(); ++i) {
        EXPECT_EQ(messages.calls[i].title, GetParam().messages[i].title);
        EXPECT_EQ(messages.calls[i].text, GetParam().messages[i].text);
        EXPECT_EQ(messages.calls[i].icon, QMessageBox::NoIcon);
    }
    EXPECT_EQ(readAll(markerInProgramFolder()), GetParam().marker);
    EXPECT_EQ(store.operations,
              (QStringList{QStringLiteral("StringValue=") + GetParam().answer, QStringLiteral("Dword=dword:1"),
                           QStringLiteral("Binary=binary:01")}));
    EXPECT_FALSE(dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Answer,
    ::testing::Values(
        AnswerCase{"Yes", "Command2", true, {QStringLiteral("/lobex|.FIG")}, {}, yesLine, QStringLiteral("Associated")},
        AnswerCase{"YesFailing",
                   "Command2",
                   false,
                   {QStringLiteral("/lobex|.FIG")},
                   {{QStringLiteral("Association"), QStringLiteral("File Association FAILED!")}},
                   yesLine,
                   QStringLiteral("Associated")},
        AnswerCase{"No", "Command1", true, {}, {}, noLine, QStringLiteral("Not Associated")}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(BindwellDialog, ErrorsOfTheStoreAreSkipped)
{
    store.failing = true;
    Dialog dialog(messages, store, setup());
    dialog.show();

    button(dialog, "Command2")->click();

    EXPECT_TRUE(messages.calls.empty());
    EXPECT_EQ(readAll(markerInProgramFolder()), yesLine);
    EXPECT_EQ(store.operations.size(), 3);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(BindwellDialog, MarkerGoesToTheConfigFolderWhenTheToolsFolderCannotBeWritten)
{
    // The tool's "folder" is a regular file, so writing fails even for root.
    const QString blocked = sandbox.path(QStringLiteral("blocker"));
    ASSERT_TRUE(makeFile(blocked));
    {
        Dialog dialog(messages, store, setup(blocked));
        button(dialog, "Command1")->click();
    }
    EXPECT_EQ(readAll(markerInConfigFolder()), noLine);

    // The next start of the tool clears it there too.
    Dialog again(messages, store, setup(blocked));
    EXPECT_FALSE(QFileInfo::exists(markerInConfigFolder()));
}

class WithMachineStore : public BindwellDialog {
protected:
    QString storePath() const { return sandbox.path(QStringLiteral("etc/Marlo/Lobex.ini")); }
};

TEST_F(WithMachineStore, YesThenTheNextStartShowsRemoveKey)
{
    IniAnswerStore machine(storePath());
    {
        Dialog first(messages, machine, setup());
        EXPECT_FALSE(button(first, "Command3")->isVisibleTo(&first));
        button(first, "Command2")->click();
    }
    ASSERT_TRUE(QFileInfo::exists(markerInProgramFolder()));

    IniAnswerStore nextRun(storePath());
    Dialog next(messages, nextRun, setup());
    EXPECT_TRUE(button(next, "Command3")->isVisibleTo(&next));
    EXPECT_TRUE(label(next, "Label2")->isVisibleTo(&next));
    EXPECT_FALSE(QFileInfo::exists(markerInProgramFolder()));
}

TEST_F(WithMachineStore, RemoveKeyKeepsTheAssociationButDropsMarkerAndRecord)
{
    // The real association, into the sandbox's XDG folders.
    ToolSetup realSetup = setup();
    realSetup.associate = AssociateFileType;
    IniAnswerStore machine(storePath());
    {
        Dialog first(messages, machine, realSetup);
        button(first, "Command2")->click();
    }
    ASSERT_TRUE(messages.calls.empty());
    const QString entry = sandbox.dataHome() + QStringLiteral("/applications/lobex-association.desktop");
    const QString package = sandbox.dataHome() + QStringLiteral("/mime/packages/lobex.xml");
    const QString defaults = sandbox.configHome() + QStringLiteral("/mimeapps.list");
    const QByteArray entryText = readAll(entry);
    ASSERT_TRUE(entryText.contains("Exec=" + programFolder().toUtf8() + "/lobex %f"));

    IniAnswerStore nextRun(storePath());
    Dialog next(messages, nextRun, realSetup);
    ASSERT_TRUE(makeFile(markerInProgramFolder(), yesLine));
    button(next, "Command3")->click();

    EXPECT_FALSE(QFileInfo::exists(markerInProgramFolder()));
    EXPECT_FALSE(QFileInfo::exists(storePath()));
    EXPECT_FALSE(IniAnswerStore(storePath()).readString(QStringLiteral("StringValue")).has_value());
    EXPECT_EQ(readAll(entry), entryText);
    EXPECT_TRUE(QFileInfo::exists(package));
    EXPECT_TRUE(readAll(defaults).contains("application/x-lobex=lobex-association.desktop;"));
    EXPECT_FALSE(next.isVisible());
}

TEST_F(BindwellDialog, RemoveKeyDeletesTheTextValueThenTheKey)
{
    store.values.insert(QStringLiteral("StringValue"), QStringLiteral("Associated"));
    Dialog dialog(messages, store, setup());
    ASSERT_TRUE(makeFile(markerInConfigFolder(), yesLine));

    button(dialog, "Command3")->click();

    EXPECT_EQ(store.operations, (QStringList{QStringLiteral("delete StringValue"), QStringLiteral("delete key")}));
    EXPECT_FALSE(QFileInfo::exists(markerInConfigFolder()));
    EXPECT_TRUE(associateCalls.isEmpty());
}

struct ViewerCase {
    const char* name;
    // What stands at the viewer's path in the tool's folder.
    enum class Kind { missing, plainFile, folder, program } kind;
    const char* reason; // part of the failure's reason; nullptr: registered
};

void PrintTo(const ViewerCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewerBesideTheTool : public BindwellDialog, public ::testing::WithParamInterface<ViewerCase> {};

// The tool registers the viewer beside it only when that is a program that
// can be run; otherwise the association fails, says why, and the stores keep
// what they held.
TEST_P(ViewerBesideTheTool, IsRegisteredOnlyWhenItCanRun)
{
    const ViewerCase& c = GetParam();
    const QString viewer = programFolder() + QStringLiteral("/lobex");
    using Kind = ViewerCase::Kind;
    if (c.kind == Kind::plainFile || c.kind == Kind::program) {
        ASSERT_TRUE(makeFile(viewer, "#!/bin/sh\n"));
    }
    if (c.kind == Kind::program) {
        ASSERT_TRUE(QFile::setPermissions(viewer, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
    }
    if (c.kind == Kind::folder) {
        ASSERT_TRUE(QDir().mkpath(viewer));
    }

    ToolSetup realSetup = setup();
    realSetup.associate = associateExistingViewer;
    Dialog dialog(messages, store, realSetup);
    ::testing::internal::CaptureStderr();
    button(dialog, "Command2")->click();
    const std::string errorOutput = ::testing::internal::GetCapturedStderr();

    const QString entry = sandbox.dataHome() + QStringLiteral("/applications/lobex-association.desktop");
    if (c.reason == nullptr) {
        EXPECT_TRUE(messages.calls.empty());
        EXPECT_TRUE(readAll(entry).contains("Exec=" + viewer.toUtf8() + " %f"));
        return;
    }
    ASSERT_EQ(messages.calls.size(), 1U);
    EXPECT_EQ(messages.calls[0].text, u"File Association FAILED!");
    EXPECT_TRUE(messages.calls[0].details.contains(viewer)) << messages.calls[0].details.toStdString();
    EXPECT_TRUE(messages.calls[0].details.contains(QString::fromLatin1(c.reason)))
        << messages.calls[0].details.toStdString();
    EXPECT_NE(errorOutput.find(c.reason), std::string::npos) << errorOutput;
    EXPECT_FALSE(QFileInfo::exists(entry));
}

INSTANTIATE_TEST_SUITE_P(
    Viewers, ViewerBesideTheTool,
    ::testing::Values(ViewerCase{"Missing", ViewerCase::Kind::missing, "does not exist"},
                      ViewerCase{"NotExecutable", ViewerCase::Kind::plainFile, "not a program that can be run"},
                      ViewerCase{"AFolder", ViewerCase::Kind::folder, "not a program that can be run"},
                      ViewerCase{"AProgram", ViewerCase::Kind::program, nullptr}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(BindwellDialog, RunningToolRegistersTheViewerInItsOwnFolder)
{
    const ToolSetup running = ToolSetup::forRunningTool();
    EXPECT_EQ(running.programPath, QCoreApplication::applicationDirPath() + QStringLiteral("/lobex"));
    EXPECT_EQ(running.marker.inProgramFolder(), QCoreApplication::applicationDirPath() + QStringLiteral("/assoc.txt"));
    EXPECT_EQ(running.marker.inConfigFolder(), markerInConfigFolder());
}

} // namespace
} // namespace lobex::bindwell
