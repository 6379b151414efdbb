// The viewer's first-run association dialog: its window table, the YES, NO
// and close-box paths, the result messages, and the marker's text and place.

#include "viewer/windows/Dialog.h"

#include "tests/support/AssociationWindowTest.h"
#include "tests/support/TestFiles.h"
#include "geometry/Twips.h"
#include "tests/services/FakeServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace lobex {
namespace {

using test::FakeDialogs;
using test::readAll;
using test::AssociationWindowTest;

struct AssociateCall {
    QString programPath;
    QString extension;
};

class FirstRunDialog : public AssociationWindowTest {
protected:
    FirstRunSetup setup(const QString& folder)
    {
        return {folder + QStringLiteral("/lobex"), markerOf(folder),
                [this](const QString& programPath, const QString& extension) {
                    associateCalls.push_back({programPath, extension});
                    return AssociationResult(associateSucceeds, associateSucceeds ? QString() : failureReason);
                },
                [this] { ++endCalls; }};
    }

    FirstRunSetup setup() { return setup(programFolder()); }

    FakeDialogs dialogs;
    std::vector<AssociateCall> associateCalls;
    bool associateSucceeds = true;
    QString failureReason = QStringLiteral("cannot write /sandbox/applications/lobex.desktop");
    int endCalls = 0;
};

TEST_F(FirstRunDialog, ShowsEveryElementOfItsWindowTable)
{
    Dialog dialog(dialogs, setup());
    const double dpi = dialog.screen()->logicalDotsPerInch();
    auto px = [dpi](double twips) { return twipsToPixels(twips, dpi); };
    auto rect = [&px](double left, double top, double width, double height) {
        return QRect(px(left), px(top), px(width), px(height));
    };

    EXPECT_EQ(dialog.windowTitle(), u"Lobex Association");
    EXPECT_EQ(dialog.minimumSize(), QSize(px(6180), px(4545)));
    EXPECT_EQ(dialog.maximumSize(), QSize(px(6180), px(4545)));
    EXPECT_EQ(dialog.pos(), dialog.screen()->geometry().topLeft() + QPoint(px(2760), px(3750)));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);

    const auto* panel = dialog.findChild<QWidget*>(QStringLiteral("panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), rect(0, 0, 6200, 3975));
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::white));

    const auto* picture = dialog.findChild<QLabel*>(QStringLiteral("picture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), rect(0, 0, 2415, 3975));
    EXPECT_FALSE(picture->pixmap().isNull());

    const auto* heading = dialog.findChild<QLabel*>(QStringLiteral("heading"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), u"Associate patterns with viewer");
    EXPECT_EQ(heading->geometry(), rect(2625, 240, 2910, 600));
    EXPECT_EQ(heading->font().family(), u"Arial");
    EXPECT_DOUBLE_EQ(heading->font().pointSizeF(), 9.75);
    EXPECT_TRUE(heading->font().bold());
    EXPECT_TRUE(heading->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(heading->wordWrap());

    const auto* question = dialog.findChild<QLabel*>(QStringLiteral("question"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), u"Do you want to associate Marlo pattern files with Lobex. Choosing \"YES\" will "
                                u"extend the capabilities of the software.");
    EXPECT_EQ(question->pos(), QPoint(px(2595), px(960)));
    EXPECT_EQ(question->width(), px(3345));
    EXPECT_EQ(question->height(), question->heightForWidth(px(3345)));
    EXPECT_GT(question->height(), px(600)) << "the text wraps onto several lines";
    EXPECT_DOUBLE_EQ(question->font().pointSizeF(), 9.75);
    EXPECT_FALSE(question->font().bold());
    EXPECT_TRUE(question->wordWrap());

    struct ButtonCase {
        const char* name;
        const char* caption;
        QRect geometry;
    };
    for (const ButtonCase& expected : {ButtonCase{"Command1", "NO", rect(3000, 4080, 1215, 375)},
                                       ButtonCase{"Command2", "YES", rect(4560, 4080, 1215, 375)}}) {
        SCOPED_TRACE(expected.name);
        const QPushButton* command = button(dialog, expected.name);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->text(), QString::fromLatin1(expected.caption));
        EXPECT_EQ(command->geometry(), expected.geometry);
        EXPECT_EQ(command->font().family(), u"Arial");
        EXPECT_DOUBLE_EQ(command->font().pointSizeF(), 8.25);
        EXPECT_TRUE(command->font().bold());
    }
}

struct YesCase {
    const char* name;
    bool associated;
    const char* message;
};

// Names the case in test listings.
void PrintTo(const YesCase& c, std::ostream* os)
{
    *os << c.name;
}

class YesAnswer : public FirstRunDialog, public ::testing::WithParamInterface<YesCase> {};

TEST_P(YesAnswer, AssociatesReportsWritesTheMarkerAndEnds)
{
    associateSucceeds = GetParam().associated;
    Dialog dialog(dialogs, setup());
    dialog.show();

    ::testing::internal::CaptureStderr();
    button(dialog, "Command2")->click();
    const std::string errorOutput = ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(associateCalls.size(), 1U);
    EXPECT_EQ(associateCalls[0].programPath, programFolder() + QStringLiteral("/lobex"));
    EXPECT_EQ(associateCalls[0].extension, u".FIG");

    ASSERT_EQ(dialogs.messageCalls.size(), 1U);
    const auto& message = dialogs.messageCalls[0];
    EXPECT_EQ(message.icon, QMessageBox::NoIcon);
    EXPECT_EQ(message.title, u"Association");
    EXPECT_EQ(message.text, QString::fromLatin1(GetParam().message));
    EXPECT_EQ(message.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // A failure says why, in the box's details and on standard error.
    if (GetParam().associated) {
        EXPECT_TRUE(message.details.isEmpty());
        EXPECT_EQ(errorOutput.find(failureReason.toStdString()), std::string::npos);
    } else {
        EXPECT_EQ(message.details, failureReason);
        EXPECT_NE(errorOutput.find(failureReason.toStdString()), std::string::npos) << errorOutput;
    }

    // The marker is written whatever the association's result.
    EXPECT_EQ(readAll(markerInProgramFolder()), QByteArray("*.fig files are associated to Lobex.exe.\r\n"));
    EXPECT_EQ(endCalls, 1);
    EXPECT_FALSE(dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Results, YesAnswer,
                         ::testing::Values(YesCase{"Succeeded", true, "File Association Successful!"},
                                           YesCase{"Failed", false, "File Association FAILED!"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FirstRunDialog, NoWritesTheSameMarkerWithoutAssociating)
{
    Dialog dialog(dialogs, setup());
    dialog.show();

    button(dialog, "Command1")->click();

    EXPECT_TRUE(associateCalls.empty());
    EXPECT_TRUE(dialogs.messageCalls.empty());
    EXPECT_EQ(readAll(markerInProgramFolder()), QByteArray("*.fig files are associated to Lobex.exe.\r\n"));
    EXPECT_EQ(endCalls, 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(FirstRunDialog, CloseBoxEndsWithoutMarker)
{
    Dialog dialog(dialogs, setup());
    dialog.show();

    EXPECT_TRUE(dialog.close());

    EXPECT_TRUE(associateCalls.empty());
    EXPECT_TRUE(dialogs.messageCalls.empty());
    EXPECT_FALSE(QFileInfo::exists(markerInProgramFolder()));
    EXPECT_FALSE(QFileInfo::exists(markerInConfigFolder()));
    EXPECT_EQ(endCalls, 1);
}

TEST_F(FirstRunDialog, MarkerGoesToTheConfigFolderWhenTheProgramsFolderCannotBeWritten)
{
    // The program's "folder" is a regular file, so writing fails even for root.
    const QString blocked = sandbox.path(QStringLiteral("blocker"));
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Dialog dialog(dialogs, setup(blocked));
    dialog.show();
    button(dialog, "Command1")->click();

    EXPECT_EQ(readAll(markerInConfigFolder()), QByteArray("*.fig files are associated to Lobex.exe.\r\n"));
    EXPECT_EQ(endCalls, 1);
    // The next start finds it there and does not ask again.
    EXPECT_EQ(Dialog::showOnFirstRun(nullptr, dialogs, setup(blocked)), nullptr);
}

TEST_F(FirstRunDialog, StartUpShowsTheDialogAndHidesTheMainWindowWhenNoMarkerExists)
{
    QWidget mainWindow;
    mainWindow.show();

    QPointer<Dialog> dialog = Dialog::showOnFirstRun(&mainWindow, dialogs, setup());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_FALSE(mainWindow.isVisible());

    button(*dialog, "Command1")->click();
    EXPECT_EQ(endCalls, 1);
    // The dialog deletes itself once closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

struct MarkerPlaceCase {
    const char* name;
    bool inProgramFolder;
    bool inConfigFolder;
};

// Names the case in test listings.
void PrintTo(const MarkerPlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartUpWithMarker : public FirstRunDialog, public ::testing::WithParamInterface<MarkerPlaceCase> {};

TEST_P(StartUpWithMarker, RunsNormally)
{
    for (const auto& [wanted, path] : {std::pair{GetParam().inProgramFolder, markerInProgramFolder()},
                                       std::pair{GetParam().inConfigFolder, markerInConfigFolder()}}) {
        if (!wanted)
            continue;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile marker(path);
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    QWidget mainWindow;
    mainWindow.show();

    EXPECT_EQ(Dialog::showOnFirstRun(&mainWindow, dialogs, setup()), nullptr);
    EXPECT_TRUE(mainWindow.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Places, StartUpWithMarker,
                         ::testing::Values(MarkerPlaceCase{"ProgramFolder", true, false},
                                           MarkerPlaceCase{"ConfigFolder", false, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FirstRunDialog, RunningViewerRegistersItsOwnExecutableWhateverTheWorkingFolder)
{
    const QString workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(sandbox.path(QStringLiteral("home"))));
    const FirstRunSetup running = FirstRunSetup::forRunningProgram();
    QDir::setCurrent(workingFolder);

    EXPECT_EQ(running.programPath, QCoreApplication::applicationFilePath());
    EXPECT_TRUE(QFileInfo(running.programPath).isExecutable());
    EXPECT_EQ(running.marker.inProgramFolder(), QCoreApplication::applicationDirPath() + QStringLiteral("/assoc.txt"));
    EXPECT_EQ(running.marker.inConfigFolder(), markerInConfigFolder());
}

} // namespace
} // namespace lobex
