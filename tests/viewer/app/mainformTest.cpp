// The viewer's main window: the menu table with its captions, shortcuts and
// enabled states before and after loads, the collapsed and sheet-shown
// sizes, the captions, start-up with a command-line file, and the Load,
// Scale, Rotate, List, End and UpGrade commands with their dialogs answered by
// test doubles.

#include "tests/services/FakeServices.h"
#include "viewer/check/ComparisonWindow.h"
#include "viewer/check/CopyableTable.h"
#include "viewer/check/PatternCheckWindow.h"
#include "viewer/sheetview/SheetView.h"
#include "core/MountingNote.h"
#include "core/PatternStatistics.h"
#include "viewer/app/mainform.h"
#include "viewer/sheetview/PrintCommand.h"
#include "geometry/Twips.h"
#include "viewer/values/scroller.h"
#include "sheet/SheetDevice.h"
#include "viewer/sheetview/SheetView.h"
#include "tests/support/WidgetEvents.h"
#include "tests/support/ImagePixels.h"
#include "tests/support/PdfBytes.h"
#include "viewer/windows/Dialog.h"
#include "viewer/windows/ElevationWindow.h"
#include "viewer/windows/Fhyper.h"
#include "viewer/windows/PatternInformation.h"

#include "LobexSettings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace lobex {
namespace {

using test::FakeDialogs;
using test::FakeShell;

// The macro has to expand to a string literal: QStringLiteral joins it to "/app/" at compile time.
// The name is read as Latin-1, and the result is just a path. Nothing here checks that the file
// exists, so a misspelt name shows up later as a load that failed with a message.
QString dataFile(const char* name)
{
    return QStringLiteral(LOBEX_TEST_DATA "/app/") + QString::fromLatin1(name);
}

// A printer whose dialog is always cancelled; counts how often it is shown.
class CancelledPrinter final : public PrintDevices {
public:
    int dialogs = 0;
    // Returning no value is the Cancel answer. The count goes up before the answer is given, so a
    // test can tell a command that asked once from one that did not ask or asked twice.
    std::optional<int> choosePrinter(QWidget*) override
    {
        ++dialogs;
        return std::nullopt;
    }
    void setJobName(const std::string&) override {}
    PageOrientation orientation() const override { return PageOrientation::portrait; }
    void setOrientation(PageOrientation) override {}
    std::vector<std::string> fontFaces() const override { return {"Arial"}; }
    // No surface and a false result from endJob: even if a command went on after the cancelled
    // dialog, this double would give it nothing to draw on.
    SheetSurface* beginJob() override { return nullptr; }
    bool endJob() override { return false; }
    std::string failureReason() const override { return {}; }
};

// The fixture shared by the window tests. The doubles are plain members that a test fills or
// changes before and after start(), and the window reads them while it runs. Tests therefore drive
// it by queuing answers, triggering menu items by object name, and then reading the doubles'
// recorded calls beside the window's own state.
class MainformTest : public ::testing::Test {
protected:
    // Starts the window with the marker file in place, unless told otherwise.
    // The marker of the test's own program and config folders.
    AssocMarker testMarker() const
    {
        // Built anew on each call from the same two folders, so a test that asks later gets a
        // marker for the very paths that start() used. Both folders lie inside the temporary
        // folder, which keeps the tests away from a real installation's marker.
        return {markerFolder.filePath(QStringLiteral("program")), markerFolder.filePath(QStringLiteral("config"))};
    }

    // Builds a new window on the doubles and runs start-up. It may be called more than once in a
    // test. The new window is then built before the old one is deleted, so tests that need the old
    // one gone first call window.reset(). An ASSERT that fails in here leaves this function, not
    // the test that called it.
    void start(const QStringList& commandLine = {}, bool markerExists = true)
    {
        ASSERT_TRUE(markerFolder.isValid());
        const AssocMarker marker = testMarker();
        // With markerExists false nothing is written, but nothing is removed either. A marker left
        // by an earlier start in the same test would still be found, which is why the first-run
        // cases empty the folder themselves.
        if (markerExists) {
            ASSERT_TRUE(QDir().mkpath(markerFolder.filePath(QStringLiteral("program"))));
            ASSERT_TRUE(marker.write(AssocMarker::associatedLine).has_value());
        }
        // The setters below come between construction and startUp(): start-up already applies the
        // kept zoom, measures the screen, looks for the marker and loads the command line's file,
        // so settings given after it would come too late for the first sheet.
        window = std::make_unique<mainform>(dialogs, shell, printer);
        window->setPreferences(preferences);
        // A screen that holds the largest zoom, unless a test asks for the
        // platform's own screen.
        if (availableArea)
            window->setAvailableArea([this] { return availableArea(); });
        // Counting takes the place of quitting, so the End command can be triggered without ending
        // the test program, and closing the window can be shown not to go this way.
        window->setQuitFunction([this] { ++quitCalls; });
        // The association callback reports success without touching the system. The last callback
        // counts how often the first run ended the program instead of going on, and tests expect 0
        // or 1 there.
        window->setFirstRunSetup({QStringLiteral("lobex"), marker,
                                  [this](const QString&, const QString&) {
                                      ++associations;
                                      return true;
                                  },
                                  [this] { ++firstRunEnds; }});
        window->startUp(commandLine);
    }

    // The answer is queued before the item is triggered because the command asks for the file
    // while trigger() is still running. When this returns, the load has been done or refused.
    // Triggering "Lod" with nothing queued is how tests cancel the dialog.
    void loadThroughDialog(const QString& path)
    {
        dialogs.openAnswers.push_back(path);
        item("Lod")->trigger();
    }

    // Items are found by object name, since captions repeat: "&Horizontal" stands on three of
    // them. A function that returns a value cannot use ASSERT, so a missing name is reported with
    // EXPECT and null is returned. Callers that chain a call on the result rely on the name being
    // there.
    QAction* item(const char* name) const
    {
        QAction* action = window->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    // Typed as a plain widget, which is enough for its size and visibility. Tests that need the
    // drawing, the reference or the readout look it up as a SheetView instead.
    QWidget* picture() const { return window->findChild<QWidget*>(QStringLiteral("Picture1")); }
    QLabel* label(const char* name) const { return window->findChild<QLabel*>(QString::fromLatin1(name)); }

    // Taken from the menu bar's own size hint rather than a fixed number, because the bar's height
    // depends on the platform's style and font.
    int collapsedHeight() const { return window->menuBar()->sizeHint().height(); }
    // The window at 100 percent. With 1440 twips to the inch, 6300 twips at 96 dpi are 420 pixels.
    // For the height the bar and the sheet are added in twips and converted once; converting them
    // apart and adding the pixels could differ by one from the window's own size.
    QSize sheetShownSize() const
    {
        return {twipsToPixels(6300, window->logicalDpiX()),
                twipsToPixels(window->collapsedHeightTwips() + 7100, window->logicalDpiY())};
    }
    // The sheet-shown window's size at a zoom in percent.
    QSize sheetShownSizeAt(int percent) const
    {
        // The 6300 and 7100 twips of the sheet grow with the zoom, while the menu bar's height is
        // added unscaled. At 96 dpi a zoom of 200 gives 12600 twips, or 840 pixels, in width. At
        // 50 the sheet would be 210 pixels wide, and the menu bar's width takes over if it is
        // larger.
        const double zoom = percent / 100.0;
        // Never narrower than the menu bar.
        return {std::max(twipsToPixels(6300 * zoom, window->logicalDpiX()), window->menuBar()->sizeHint().width()),
                twipsToPixels(window->collapsedHeightTwips() + 7100 * zoom, window->logicalDpiY())};
    }
    // What the platform's frame adds to the window in each direction. It is 0 by 0 where windows
    // have no frame, so sums made with it hold on either kind of platform.
    QSize frameSize() const { return window->frameGeometry().size() - window->size(); }
    // Both halves are needed: the height shows that the window shrank to its bar, and the hidden
    // picture shows that the sheet was put away and not merely cut off. The width is not looked
    // at.
    bool isCollapsed() const { return window->height() == collapsedHeight() && !picture()->isVisible(); }
    // Good for a zoom of 100 only. At another zoom the size has to be compared with
    // sheetShownSizeAt.
    bool isSheetShown() const { return window->size() == sheetShownSize() && picture()->isVisible(); }

    // This double and the other doubles outlive a window that a test resets, so calls and kept
    // settings add up over several windows in one test. Indices such as openCalls[1] may therefore
    // belong to the second window.
    FakeDialogs dialogs;
    FakeShell shell;
    test::FakePreferences preferences;
    // Large enough for a zoom of 400: at 96 dpi that window is 1680 pixels wide and about 1893
    // high plus the menu bar. The window's callback calls this member afresh at each measurement,
    // so a value set after start() counts. An empty function at start() leaves the window to
    // measure its real screen.
    std::function<QSize()> availableArea = [] { return QSize(3840, 2160); };
    CancelledPrinter printer;
    int quitCalls = 0;
    int associations = 0;
    int firstRunEnds = 0;
    // Each test gets its own fixture and so its own empty folder, which is deleted with it. No
    // marker carries over from one test to the next.
    QTemporaryDir markerFolder;
    // Declared last so that it is destroyed first. The window works with the doubles above and its
    // callbacks capture the fixture, so those have to be there for as long as it lives.
    std::unique_ptr<mainform> window;
};

// The menu table: caption, shortcut, enabled after start-up and after a
// load that passes the enabling test.
struct MenuItemCase {
    // The action's object name, which also becomes the name of the test instance. It has to be
    // unique in the table and hold only characters GoogleTest accepts in a test name, letters and
    // digits here.
    const char* name;
    const char* caption;
    // In the text form QKeySequence reads. An empty text gives an empty sequence, which is what an
    // action without a shortcut returns, so rows with "" check that there is none.
    const char* shortcut;
    bool enabledAtStart;
    bool enabledAfterLoad;
};

// Rows whose two flags are both true belong to items that a load does not switch, such as "rms",
// which stays enabled while "scl" is off. "cmpClear" and "cmpShow" are false twice because a load
// alone brings no reference. "zoomIn" is true because the fixture's default screen has room for
// more than 100 percent.
const MenuItemCase menuItems[] = {
    {"Fle", "&File", "", true, true},
    {"Lod", "&Load", "Ctrl+L", true, true},
    {"sve", "&Save", "", false, true},
    {"Txt", "&Text", "", false, true},
    {"horz", "&Horizontal", "Ctrl+H", false, true},
    {"vert", "&Vertical", "Ctrl+V", false, true},
    {"RSF", "&ComStudy", "", false, true},
    {"Radhorz", "&Horizontal", "", false, true},
    {"RADVERT", "&Vertical", "", false, true},
    {"csv", "&Spread Sheet", "", true, true},
    {"csvh", "&Horizontal", "", true, true},
    {"csvv", "&Vertical", "", true, true},
    {"lst", "Lis&t", "Ctrl+S", false, true},
    {"Vie", "&View", "", false, true},
    {"Prtstp", "&Print", "Ctrl+P", false, true},
    {"Nd", "&End", "Ctrl+E", true, true},
    {"Rotate", "&Rotate", "", false, true},
    {"scl", "&Scale", "", false, true},
    {"rms", "&RMS", "", true, true},
    {"maxi", "&Maximum", "", true, true},
    {"UPG", "&UpGrade", "", true, true},
    {"Tools", "&Tools", "", true, true},
    {"cmpClear", "Clear Comparison", "", false, false},
    {"cmpShow", "Comparison", "", false, false},
    {"zoomIn", "Zoom In", "Ctrl++", true, true},
    {"zoomOut", "Zoom Out", "Ctrl+-", true, true},
    {"actualSize", "Actual Size", "Ctrl+0", true, true},
};

// Each row runs in four tests, once at start-up and once after each of three kinds of first load.
// A new menu item that gets a row here is covered in all of them.
class MenuTable : public MainformTest, public ::testing::WithParamInterface<MenuItemCase> {};

TEST_P(MenuTable, AtStartUp)
{
    const MenuItemCase& c = GetParam();
    start();
    QAction* action = item(c.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QString::fromLatin1(c.caption));
    // "Ctrl++" and "Ctrl+-" are the plus and minus keys with Ctrl. Comparing sequences instead of
    // texts leaves out how a platform would spell them.
    EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut)));
    EXPECT_EQ(action->isEnabled(), c.enabledAtStart);
    // Holds for "rms" and "maxi" too: no scale is marked until one has been chosen, as
    // ScaleItemsAreExclusiveCheckMarksAndRescale goes on to show.
    EXPECT_FALSE(action->isChecked());
}

TEST_P(MenuTable, AfterAFigLoad)
{
    const MenuItemCase& c = GetParam();
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    EXPECT_EQ(item(c.name)->isEnabled(), c.enabledAfterLoad);
}

// The file is read and drawn, as APatFileFirstDrawsWithAnEmptyHeader shows, yet the items of this
// table keep their start-up states. Commands that any readable pattern turns on are kept apart, in
// PatternCommands. A change to the enabling rule has to respect both lists.
TEST_P(MenuTable, APatLoadFirstEnablesNothing)
{
    const MenuItemCase& c = GetParam();
    start();
    loadThroughDialog(dataFile("twolobes.pat"));
    EXPECT_EQ(item(c.name)->isEnabled(), c.enabledAtStart);
}

// A .fig file alone is not enough: the enabling test looks at the values read. This pins the case
// in which the load works but the value it looks for at north is missing.
TEST_P(MenuTable, AFigWithoutVerticalValueAtNorthEnablesNothing)
{
    const MenuItemCase& c = GetParam();
    start();
    loadThroughDialog(dataFile("novertical.fig"));
    EXPECT_EQ(item(c.name)->isEnabled(), c.enabledAtStart);
}

// The generator names each instance after its item, so a failure reads as
// MenuTable.AtStartUp/zoomIn and not as a bare index.
INSTANTIATE_TEST_SUITE_P(Mainform, MenuTable, ::testing::ValuesIn(menuItems),
                         [](const ::testing::TestParamInfo<MenuItemCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

// Only the bar's own actions are listed, not the entries inside the menus. The order is part of
// the check, because the two lists are compared as a whole.
TEST_F(MainformTest, MenuBarHoldsFileRotateScaleUpGradeAndToolsInOrder)
{
    start();
    QStringList captions;
    for (QAction* action : window->menuBar()->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{"&File", "&Rotate", "&Scale", "&UpGrade", "&Tools"}));
}

// The imported formats live in a folder beside the one dataFile() uses. Both hold a file called
// cardioid with different endings, so the helper chosen decides which kind of file is read.
QString formatFile(const char* name)
{
    return QStringLiteral(LOBEX_TEST_DATA "/formats/") + QString::fromLatin1(name);
}

// An imported file enables the menus, leaves no header text of the previous
// file on the sheet, and the Pattern Information window says what it held.
TEST_F(MainformTest, AnImportedFileEnablesTheMenusAndTellsWhatItHeld)
{
    start();
    // Pattern Information is off until there is a pattern to describe; the loop below finds it on
    // after the import.
    EXPECT_FALSE(item("info")->isEnabled());
    // A pattern with a call sign is loaded first on purpose. Without it the empty header texts
    // checked below would prove nothing, as there would have been no earlier text to leave behind.
    loadThroughDialog(dataFile("cardioid.fig"));
    loadThroughDialog(formatFile("cardioid.adf"));
    EXPECT_TRUE(dialogs.messageCalls.empty());
    for (const char* name : {"sve", "Prtstp", "Rotate", "scl", "lst", "Vie", "oth", "info"})
        EXPECT_TRUE(item(name)->isEnabled()) << name;
    EXPECT_EQ(window->document().header.callSign(), "");
    EXPECT_EQ(window->document().header.city(), "");
    EXPECT_EQ(window->document().header.antenna(), "Marlo Test Antennas CARD-10");
    // Its header names no call sign or figure number: the window is titled
    // by the file's name.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("cardioid.adf"));
    item("lst")->trigger();
    ASSERT_NE(window->valuesWindow(), nullptr);
    EXPECT_EQ(window->valuesWindow()->windowTitle(), QStringLiteral("cardioid.adf"));

    item("info")->trigger();
    PatternInformation* information = window->informationWindow();
    ASSERT_NE(information, nullptr);
    EXPECT_TRUE(information->isVisible());
    EXPECT_EQ(information->windowTitle(), QStringLiteral("Pattern Information"));
    auto* table = information->findChild<QTableWidget*>(QStringLiteral("informationTable"));
    ASSERT_NE(table, nullptr);
    QStringList rows;
    // Each row is joined into "name: value" so that a row can be compared as one text, and so that
    // a failed check can print the whole table on one line.
    for (int row = 0; row < table->rowCount(); ++row)
        rows << table->item(row, 0)->text() + QStringLiteral(": ") + table->item(row, 1)->text();
    // Row 0 is skipped and the next five are compared in order. A step of 10 degrees goes with
    // "Interpolated: yes": the file gives fewer values than the document's one per degree.
    EXPECT_EQ(rows.mid(1, 5), (QStringList{"Format: NSMA WG16.99.050", "Polarizations: horizontal and vertical",
                                          "Units: dB", "Step: 10 degrees", "Interpolated: yes"}));
    // Names from the file's own header appear as rows as well. The beam row checked after this one
    // follows from the field values: a back value of 0.05 against a maximum of 1 is a ratio of 20,
    // and 20 times log10 of 20 is 26.02 dB.
    EXPECT_TRUE(rows.contains(QStringLiteral("MODNUM: CARD-10"))) << rows.join('|').toStdString();
    // The beam figures follow, each with a line of what it means.
    EXPECT_TRUE(rows.contains(
        QStringLiteral("Horizontal front-to-back ratio: 26.02 dB: the maximum over the field 180 degrees from it")))
        << rows.join('|').toStdString();

    // The next load refills the open window.
    loadThroughDialog(formatFile("cardioid.msi"));
    // The table pointer was fetched before this load and is still used, so the window has to
    // refill its existing table. Building a new one would leave this pointer dangling.
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("MSI / Planet"));
    EXPECT_EQ(table->item(3, 1)->text(), QStringLiteral("attenuation"));
}

// A side window opens beside the sheet where the screen has room, or where
// the user left it last time; where the user moves it is kept.
TEST_F(MainformTest, SideWindowsOpenBesideTheSheetAndKeepTheirPlace)
{
    // At half size the sheet leaves room for Pattern Information beside it
    // on the offscreen platform's screen.
    preferences.zoom = 50;
    start();
    loadThroughDialog(formatFile("cardioid.adf"));
    // A known corner makes the expected place exact: the free room then begins right behind the
    // window's frame.
    window->move(0, 0);
    const QRect available = window->screen()->availableGeometry();
    item("info")->trigger();
    PatternInformation* information = window->informationWindow();
    ASSERT_NE(information, nullptr);
    // QRect::right() is the last pixel inside, so adding 1 gives the first one outside. The left
    // side is where Pattern Information would end if it stood beside the sheet, and the right side
    // is where the screen ends. It is an ASSERT because without that room the checks below would
    // test a different rule.
    ASSERT_LE(window->frameGeometry().right() + 1 + information->frameGeometry().width(), available.right() + 1)
        << "the test's screen has no room beside the sheet";
    // The frames touch without overlapping: a sheet frame ending at pixel 299 puts the side window
    // at 300. The top edges are level at 0.
    EXPECT_EQ(information->frameGeometry().topLeft(), QPoint(window->frameGeometry().right() + 1, 0));
    EXPECT_FALSE(information->frameGeometry().intersects(window->frameGeometry()));

    // The user moves it; the place is kept for the next run.
    information->move(40, 30);
    // What is kept is the corner of the frame, not of the area inside it. Mixing the two would
    // shift the window by the frame's thickness each time it is opened again.
    EXPECT_EQ(preferences.places[QStringLiteral("PatternInformation")], information->frameGeometry().topLeft());

    // The next run opens it there, and the Pattern Check window, kept
    // nowhere, still by the rule.
    window.reset();
    // The preferences double outlives the window and plays the part of the settings on disk. The
    // value is changed to a third place, so neither the earlier move nor the beside-the-sheet rule
    // could give the right answer by chance.
    preferences.places[QStringLiteral("PatternInformation")] = QPoint(60, 50);
    start();
    loadThroughDialog(formatFile("cardioid.adf"));
    item("info")->trigger();
    ASSERT_NE(window->informationWindow(), nullptr);
    EXPECT_EQ(window->informationWindow()->frameGeometry().topLeft(), QPoint(60, 50));

    // A place off today's screen is not used.
    window.reset();
    // 100 pixels past the right edge, as after a larger screen was taken away. The last check then
    // asks for the whole frame to lie on the screen, not just its corner.
    preferences.places[QStringLiteral("PatternInformation")] = QPoint(available.right() + 100, 50);
    start();
    loadThroughDialog(formatFile("cardioid.adf"));
    window->move(0, 0);
    item("info")->trigger();
    ASSERT_NE(window->informationWindow(), nullptr);
    EXPECT_TRUE(available.contains(window->informationWindow()->frameGeometry()));
}

// At every zoom the whole menu bar shows: no top-level menu hides behind
// the bar's extension button, the smallest zoom included.
TEST_F(MainformTest, EveryMenuShowsInTheBarAtEveryZoom)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    window->show();
    for (const int percent : mainform::zoomSteps()) {
        // The zoom is set before start(), since start-up is where a kept zoom is applied. A fresh
        // window for each step also means that the bar is laid out for that size from the
        // beginning.
        preferences.zoom = percent;
        window.reset();
        start();
        loadThroughDialog(dataFile("cardioid.fig"));
        window->show();
        ASSERT_EQ(window->zoomPercent(), percent);
        QMenuBar* bar = window->menuBar();
        // Lets pending layout and show events run. The geometry read below would otherwise belong
        // to the bar before it took its final width.
        QCoreApplication::processEvents();
        for (QAction* menu : bar->actions()) {
            // A menu that does not fit has no place of its own in the bar, hence the check for an
            // empty rectangle. The second check catches one that is placed but runs past the bar's
            // edge.
            const QRect place = bar->actionGeometry(menu);
            EXPECT_FALSE(place.isEmpty()) << menu->text().toStdString() << " at " << percent << " %";
            EXPECT_TRUE(bar->rect().contains(place)) << menu->text().toStdString() << " at " << percent << " %";
        }
        // The name is the one Qt itself gives to the button. A bar that has none passes as well as
        // a bar whose button is hidden.
        const auto* extension = bar->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
        EXPECT_TRUE(extension == nullptr || !extension->isVisible()) << "the bar's chevron shows at " << percent << " %";
    }
}

TEST_F(MainformTest, AFileNoReaderRecognizesIsAMessage)
{
    start();
    // Gives the document a call sign, so that the last check can show that the refused file left
    // the old pattern in place.
    loadThroughDialog(dataFile("cardioid.fig"));
    const QString picture = QDir(QDir::tempPath()).filePath(QStringLiteral("lobex-mainform-picture.gif"));
    {
        // The braces end the QFile before the load, which closes it and writes its bytes out.
        // Loading while it was still open could meet an empty file.
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Just the signature that GIF files begin with. The message expected below speaks of the
        // content, so the ending of the name is not what decides.
        file.write("GIF89a");
    }
    loadThroughDialog(picture);
    // Removed before the checks, because a failed ASSERT leaves the test at once and the file lies
    // outside any folder that cleans up after itself.
    QFile::remove(picture);
    ASSERT_EQ(dialogs.messageCalls.size(), 1u);
    EXPECT_TRUE(dialogs.messageCalls[0].text.contains(QStringLiteral("no reader recognizes the file's content; tried")));
    EXPECT_EQ(window->document().header.callSign(), "WXYZ");
}

TEST_F(MainformTest, SaveOtherFormatsWritesTheChosenFormat)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("out.az"));
    dialogs.saveAnswers.push_back(path);
    item("othSplatV")->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first line is a lone 0 and the second begins with azimuth 0 and a blank, with CR LF
    // between them. Only this beginning is pinned; the values after it are not checked here.
    EXPECT_TRUE(file.readAll().startsWith("0\r\n0 "));
}

TEST_F(MainformTest, StartUpCollapsesToTheMenuBar)
{
    start();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(isCollapsed());
    // The window keeps its collapsed height in twips, converted back from the bar's pixels. The
    // sheet-shown height is built on this figure, so an error here would move every later size.
    EXPECT_DOUBLE_EQ(window->collapsedHeightTwips(), pixelsToTwips(collapsedHeight(), window->logicalDpiY()));
    EXPECT_EQ(window->windowTitle(), QString());
    // Started without a file name, the window waits for the Load command and does not ask by
    // itself.
    EXPECT_TRUE(dialogs.openCalls.empty());
    // The marker found is left as it was.
    QFile marker(markerFolder.filePath(QStringLiteral("program/assoc.txt")));
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(marker.readAll(), AssocMarker::associatedLine);
    EXPECT_EQ(window->firstRunDialog(), nullptr);
    // Equal minimum and maximum sizes fix the window, so the user cannot drag it out of step with
    // the sheet. Code that resizes it has to move both limits along.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

// The window icon is the suite's picture at its full size, on the main
// window and on the first-run dialog shown before the main window.
TEST_F(MainformTest, TheWindowAndTheFirstRunDialogCarryTheIcon)
{
    // Both pictures are brought to the same pixel format before they are compared, because two
    // QImages of different formats are unequal even when they look alike.
    const QImage picture = QImage(QStringLiteral(":/images/lobex.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull());
    // No marker, so that the first-run dialog exists and can be checked beside the main window.
    start({dataFile("cardioid.fig")}, false);
    ASSERT_NE(window->firstRunDialog(), nullptr);
    // The casts give the list one element type: a smart pointer's mainform and a Dialog would not
    // form a common list by themselves.
    for (const QWidget* shown : {static_cast<const QWidget*>(window.get()),
                                 static_cast<const QWidget*>(window->firstRunDialog())}) {
        SCOPED_TRACE(shown->metaObject()->className());
        const QIcon icon = shown->windowIcon();
        // One size only: the icon carries the picture as it is, without smaller versions added
        // beside it.
        EXPECT_EQ(icon.availableSizes(), QList<QSize>{picture.size()});
        EXPECT_TRUE(icon.pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32) == picture);
    }
}

TEST_F(MainformTest, WithoutTheMarkerTheFirstRunDialogTakesOver)
{
    start({dataFile("cardioid.fig")}, false);
    Dialog* firstRun = window->firstRunDialog();
    ASSERT_NE(firstRun, nullptr);
    EXPECT_TRUE(firstRun->isVisible());
    EXPECT_FALSE(window->isVisible());
    // Start-up went on and loaded the command line's file behind the dialog.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("WXYZ#1234"));
    // Showing the question must not associate anything yet; that waits for the answer.
    EXPECT_EQ(associations, 0);

    // Closing the main window while the question is still open ends the first run, exactly once,
    // although that window was not visible.
    window->close();
    EXPECT_EQ(firstRunEnds, 1);
}

// Started on a file with no marker (a double-click on the first run): either
// answer writes the marker and then shows the file; the program goes on.
// Without a file, or when the question is closed unanswered, it ends.
TEST_F(MainformTest, FirstRunAnswerShowsTheFileNamedOnTheCommandLine)
{
    // Two of the five cases go on: those with a file and an answer, whichever button it was.
    // Command2 is the YES button and Command1 the NO button.
    const struct {
        const char* name;
        const char* button; // nullptr: the window's close box
        bool withFile;
        bool goesOn;
    } cases[] = {
        {"YES with a file", "Command2", true, true}, {"NO with a file", "Command1", true, true},
        {"YES alone", "Command2", false, false},     {"NO alone", "Command1", false, false},
        {"closed with a file", nullptr, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through all five cases and start() does not reset its counters, so
        // each case has to begin from 0.
        firstRunEnds = 0;
        associations = 0;
        // Takes away the marker written by the case before. With it still there, start() would
        // find it and show no first-run dialog. The program folder is then made again, so that the
        // answer has somewhere to write.
        QDir(markerFolder.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(markerFolder.filePath(QStringLiteral("program"))));
        start(c.withFile ? QStringList{dataFile("cardioid.fig")} : QStringList{}, false);
        Dialog* firstRun = window->firstRunDialog();
        ASSERT_NE(firstRun, nullptr);
        if (c.button != nullptr) {
            auto* button = firstRun->findChild<QPushButton*>(QString::fromLatin1(c.button));
            ASSERT_NE(button, nullptr);
            button->click();
        } else {
            firstRun->close();
        }
        // Going on and ending exclude each other: a case that shows the file must leave the count
        // at 0, and one that ends must not show the window.
        EXPECT_EQ(firstRunEnds, c.goesOn ? 0 : 1);
        EXPECT_EQ(window->isVisible(), c.goesOn);
        if (c.goesOn) {
            EXPECT_TRUE(isSheetShown());
            EXPECT_EQ(window->windowTitle(), QStringLiteral("WXYZ#1234"));
            EXPECT_TRUE(testMarker().exists());
        }
        // The window goes before the next round deletes the folder and builds another, so two
        // windows are not alive together.
        window.reset();
    }
}

TEST_F(MainformTest, LoadAsksForAFigFileAndDrawsTheSheet)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));

    ASSERT_EQ(dialogs.openCalls.size(), 1u);
    EXPECT_EQ(dialogs.openCalls[0].title, QStringLiteral("Open a Pattern File"));
    // Qt separates name filters with ";;". Only the beginning and the end are compared here;
    // OpenDialogOffersPatternFilesFirstThenAllPatternFilesAndAllFiles looks at the entries in
    // between.
    EXPECT_TRUE(dialogs.openCalls[0].filter.startsWith(QStringLiteral("Marlo Pattern Files *.fig (*.fig);;"
                                                                      "All pattern files (")));
    EXPECT_TRUE(dialogs.openCalls[0].filter.endsWith(QStringLiteral(";;All files (*) (*)")));
    EXPECT_TRUE(dialogs.messageCalls.empty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("WXYZ#1234"));
    EXPECT_TRUE(isSheetShown());
    // North is stored twice, at 0 and at 360, so that the curve closes on itself. Code that
    // changes the field has to keep the two equal.
    EXPECT_DOUBLE_EQ(window->document().horizontalField[0], 1.0);
    EXPECT_DOUBLE_EQ(window->document().horizontalField[360], 1.0);

    QLabel* note = label("Label1");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    // The expected text is built by the same function from the loaded document, so this checks
    // that the label shows that document's note. The next check pins some of the wording.
    EXPECT_EQ(note->text().toStdString(), buildMountingNote(window->document()));
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("Test pattern. The antenna is mounted on the")));

    // The values window is built by the first List, titled by the pattern
    // loaded before it and filled with its values.
    EXPECT_EQ(window->valuesWindow(), nullptr);
    item("lst")->trigger();
    ASSERT_NE(window->valuesWindow(), nullptr);
    EXPECT_EQ(window->valuesWindow()->windowTitle(), QStringLiteral("WXYZ#1234"));
    EXPECT_TRUE(window->valuesWindow()->isVisible());
    // One row for each degree from 0 to 359. The document's index 360 repeats north and gets no
    // row.
    ASSERT_EQ(window->valuesWindow()->rows().size(), 360u);
    EXPECT_DOUBLE_EQ(window->valuesWindow()->rows()[90].horizontal, window->document().horizontalField[90]);
    EXPECT_DOUBLE_EQ(window->valuesWindow()->rows()[90].vertical, window->document().verticalField[90]);
}

// The Open dialog as the user sees it: the pattern files' own filter first
// and selected, then all pattern files, then all files, each shown with
// exactly its label and matching its patterns.
TEST_F(MainformTest, OpenDialogOffersPatternFilesFirstThenAllPatternFilesAndAllFiles)
{
    start();
    item("Lod")->trigger(); // cancelled
    ASSERT_EQ(dialogs.openCalls.size(), 1u);

    // The dialog as the real one is set up.
    QFileDialog dialog(nullptr, QString(), QString(), dialogs.openCalls[0].filter);
    // The native dialog keeps its filter list in the platform's own window. Only Qt's own dialog
    // has a combo box that can be found below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // This option cuts the last group in parentheses from what the user sees. The labels therefore
    // repeat their patterns: "NSMA Files (*.adf) (*.adf)" is shown as "NSMA Files (*.adf)" and
    // still matches by the group that was cut off.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = dialog.nameFilters();
    ASSERT_EQ(filters.size(), 9);
    // The object name is Qt's own for the filter list, so this lookup depends on the toolkit and
    // not on the viewer.
    auto* shown = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->count(), 9);
    EXPECT_EQ(shown->currentIndex(), 0);
    const struct {
        const char* shown;
        const char* patterns;
    } expected[] = {
        {"Marlo Pattern Files *.fig", "(*.fig)"},
        {"All pattern files (*.fig *.pat *.adf *.msi *.pln *.csv *.txt *.tsv *.az)",
         "(*.fig *.pat *.adf *.msi *.pln *.csv *.txt *.tsv *.az)"},
        {"Plain Pattern Files *.pat", "(*.pat)"},
        {"NSMA Files (*.adf)", "(*.adf)"},
        {"MSI Planet Files (*.msi *.pln)", "(*.msi *.pln)"},
        {"EDX and ComStudy Files (*.pat)", "(*.pat)"},
        {"FCC CSV and Column Files (*.csv *.txt *.tsv)", "(*.csv *.txt *.tsv)"},
        {"SPLAT! Azimuth Files (*.az)", "(*.az)"},
        {"All files (*)", "(*)"},
    };
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown->itemText(i), QString::fromLatin1(expected[i].shown));
        // The last group in parentheses is what the dialog matches.
        EXPECT_TRUE(filters[i].endsWith(QStringLiteral(" ") + QString::fromLatin1(expected[i].patterns)));
    }
}

TEST_F(MainformTest, WebLabelBecomesALinkWithTheFirstLoad)
{
    start();
    QLabel* web = label("Label2");
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->text(), QString::fromUtf8(settings::hostLabel));
    EXPECT_FALSE(web->font().underline());
    // The attribute is set on a widget that has been given a cursor of its own. Its absence shows
    // that the label still takes its parent's cursor and does not look like a link.
    EXPECT_FALSE(web->testAttribute(Qt::WA_SetCursor));

    loadThroughDialog(dataFile("cardioid.fig"));
    EXPECT_TRUE(web->font().underline());
    EXPECT_EQ(web->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(web->testAttribute(Qt::WA_SetCursor));
    // A bitmap cursor is one made from a picture, so this tells the viewer's own cursor from Qt's
    // standard pointing hand.
    EXPECT_EQ(web->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(MainformTest, ClickingTheWebLabelOpensTheHomePage)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    QLabel* web = label("Label2");
    ASSERT_NE(web, nullptr);
    const QPointF inside(2, 2);
    // A click is a press and a release. In the press the left button counts as held down, while in
    // the release it is already up, hence NoButton as the state. Both go straight to the label
    // through sendEvent, so no real pointer is involved and the handler has run when it returns.
    QMouseEvent press(QEvent::MouseButtonPress, inside, web->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, web->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(web, &press);
    QApplication::sendEvent(web, &release);
    EXPECT_EQ(shell.opened, QStringList{QString::fromUtf8(settings::homePageAddress)});
}

TEST_F(MainformTest, APatFileFirstDrawsWithAnEmptyHeader)
{
    start();
    loadThroughDialog(dataFile("twolobes.pat"));
    // The caption is the call sign, "#" and the figure number. With both texts empty only the "#"
    // remains.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("#"));
    EXPECT_TRUE(isSheetShown());
    EXPECT_DOUBLE_EQ(window->document().horizontalField[0], 1.0);
    // The vertical values are a tiny 1e-9 and not 0 after this kind of load. A test for "greater
    // than 0" would therefore take them for real values.
    EXPECT_DOUBLE_EQ(window->document().verticalField[0], 1e-9);
}

TEST_F(MainformTest, APatFileAfterAFigKeepsTheHeaderAndTheMenus)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    loadThroughDialog(dataFile("twolobes.pat"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("WXYZ#1234"));
    EXPECT_TRUE(item("Rotate")->isEnabled());
    // The .fig file had vertical values of its own. Finding 1e-9 shows that the second load
    // replaced both polarizations, although the header and the enabled menus were kept.
    EXPECT_DOUBLE_EQ(window->document().verticalField[100], 1e-9);
}

TEST_F(MainformTest, CommandLineFileLoadsWithoutTheDialog)
{
    start({dataFile("cardioid.fig")});
    EXPECT_TRUE(dialogs.openCalls.empty());
    EXPECT_TRUE(dialogs.messageCalls.empty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("WXYZ#1234"));
    EXPECT_TRUE(isSheetShown());
    EXPECT_TRUE(item("lst")->isEnabled());
}

TEST_F(MainformTest, CommandLineArgumentsAreJoinedIntoOneName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The blank in the name is what matters: a shell that is given the name without quotes hands
    // it over as two arguments.
    const QString path = folder.filePath(QStringLiteral("my pattern.fig"));
    ASSERT_TRUE(QFile::copy(dataFile("cardioid.fig"), path));

    // The pieces are "<folder>/my" and "pattern.fig". Joined with one blank they give the copied
    // file's path again, and the caption shows that this file was read.
    start({folder.filePath(QStringLiteral("my")), QStringLiteral("pattern.fig")});
    EXPECT_TRUE(dialogs.messageCalls.empty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("WXYZ#1234"));
}

TEST_F(MainformTest, CaptionShowsTheCommandLineUpperCasedUntilADrawing)
{
    // The file does not exist, so nothing is drawn and the caption of the start stays where it can
    // be seen.
    start({QStringLiteral("/no/such/dir/ab12.fig")});
    EXPECT_EQ(window->windowTitle(), QStringLiteral("/NO/SUCH/DIR/AB12.FIG"));
    ASSERT_EQ(dialogs.messageCalls.size(), 1u);
    EXPECT_EQ(dialogs.messageCalls[0].icon, QMessageBox::Warning);
    EXPECT_EQ(dialogs.messageCalls[0].title, QStringLiteral("Load Pattern"));
    // The message names the file in the case it was given in; the upper-casing is for the caption
    // alone. It matters where file names differ by case.
    EXPECT_TRUE(dialogs.messageCalls[0].text.contains(QStringLiteral("ab12.fig")));
    EXPECT_TRUE(isCollapsed());
    EXPECT_FALSE(item("sve")->isEnabled());
}

struct CommandLineCase {
    QStringList arguments;
    const char* name;
};

TEST(CommandLineFileName, JoinsAndStripsQuotesAndBlanks)
{
    // The arguments are joined first and the quotes are taken off afterwards, so a pair that was
    // split over two arguments still counts. In the last row there is no closing quote, so the
    // opening one stays as part of the name.
    const CommandLineCase cases[] = {
        {{}, ""},
        {{"c:/pat/ab12.fig"}, "c:/pat/ab12.fig"},
        {{"my", "pattern.fig"}, "my pattern.fig"},
        {{"\"my pattern.fig\""}, "my pattern.fig"},
        {{"\"my", "pattern.fig\""}, "my pattern.fig"},
        {{"  spaced.fig  "}, "spaced.fig"},
        {{"\"half.fig"}, "\"half.fig"},
    };
    for (const CommandLineCase& c : cases)
        EXPECT_EQ(mainform::commandLineFileName(c.arguments), QString::fromLatin1(c.name)) << c.name;
}

TEST_F(MainformTest, CancelledLoadCollapsesAndChangesNothingElse)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    // A copy and not a reference: the comparison below would otherwise set the document against
    // itself and could not fail.
    const PatternDocument before = window->document();

    item("Lod")->trigger(); // the dialog answers Cancel
    EXPECT_TRUE(isCollapsed());
    EXPECT_EQ(window->document().horizontalField, before.horizontalField);
    EXPECT_EQ(window->document().header.texts, before.header.texts);
    EXPECT_TRUE(item("Rotate")->isEnabled());
    EXPECT_TRUE(dialogs.messageCalls.empty());

    // The View command brings the sheet back from the document still held, without another load,
    // so a cancelled dialog costs the user nothing but the collapsed window.
    item("Vie")->trigger();
    EXPECT_TRUE(isSheetShown());
}

// The values window shows the document as it is after a Load that read
// nothing: a cancelled dialog, a file that fails to load.
TEST_F(MainformTest, ValuesWindowKeepsShowingTheDocumentAfterALoadThatReadNothing)
{
    // The answer is a QString because the second case needs a full path. Both cases end without a
    // new document, but by different ways through the load command, and the second also shows a
    // message.
    const struct {
        const char* name;
        QString answer; // empty: Cancel
    } cases[] = {{"cancelled", QString()}, {"failed", dataFile("truncated.fig")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        loadThroughDialog(dataFile("cardioid.fig"));
        item("lst")->trigger();
        scroller* values = window->valuesWindow();
        ASSERT_NE(values, nullptr);
        const PatternDocument before = window->document();

        // An empty text queued as an answer counts as Cancel, the same as having none queued.
        dialogs.openAnswers.push_back(c.answer);
        item("Lod")->trigger();

        // Scrolling shows the document's values, also after the user has
        // clicked the values window (which rebuilds its table).
        QEvent activation(QEvent::WindowActivate);
        // Sent straight to the values window, so the test does not depend on whether the platform
        // really moves the focus.
        QCoreApplication::sendEvent(values, &activation);
        values->setScrollPosition(340);
        // The row labels are named by a column prefix and the row number, such as "h7" for the
        // horizontal value in row 7. A name that does not exist would give null here, so rows have
        // to stay within those on show.
        const auto shown = [&](const char* column, int row) {
            return values->findChild<QLabel*>(QString::fromLatin1(column) + QString::number(row))->text();
        };
        for (int row : {0, 7, 9}) {
            SCOPED_TRACE(row);
            // With the scroll position at 340, row 0 shows azimuth 340 and row 7 shows 347. Rows 0
            // and 9 are the first and the last looked at, so a table shifted by one would be
            // noticed.
            const int azimuth = 340 + row;
            EXPECT_EQ(shown("h", row), QString::fromStdString(format0_000(before.horizontalField[azimuth])));
            EXPECT_EQ(shown("v", row), QString::fromStdString(format0_000(before.verticalField[azimuth])));
            // The decibel columns are held as finished texts in the document, unlike the field
            // values above, which are formatted for display.
            EXPECT_EQ(shown("dbh", row), QString::fromStdString(before.horizontalDb[azimuth]));
            EXPECT_EQ(shown("e", row), QString::fromStdString(before.verticalDb[azimuth]));
        }
        EXPECT_EQ(values->rows().size(), 360u);
        window.reset();
    }
}

// After scaling, the values window's table follows whatever window has the
// focus: scrolling shows the scaled values.
TEST_F(MainformTest, ScalingUpdatesTheValuesTableWithoutActivation)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    item("lst")->trigger();
    scroller* values = window->valuesWindow();
    ASSERT_NE(values, nullptr);
    // Moves the activation to the main window, so the table cannot be refreshed merely by the
    // values window becoming active.
    window->activateWindow();

    item("rms")->trigger();
    values->setScrollPosition(340);
    // Read after the scaling, so the expected text comes from the new values. Row 7 at scroll
    // position 340 is azimuth 347.
    const PatternDocument& scaled = window->document();
    auto* h347 = values->findChild<QLabel*>(QStringLiteral("h7"));
    ASSERT_NE(h347, nullptr);
    EXPECT_EQ(h347->text(), QString::fromStdString(format0_000(scaled.horizontalField[347])));
}

TEST_F(MainformTest, FailedLoadKeepsThePreviousPatternAndSheet)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    // The copy is taken before the bad file is loaded. The checks below compare both fields and
    // the header texts, so a load that changed just part of the document before failing would be
    // noticed.
    const PatternDocument before = window->document();

    loadThroughDialog(dataFile("truncated.fig"));

    ASSERT_EQ(dialogs.messageCalls.size(), 1u);
    EXPECT_EQ(dialogs.messageCalls[0].title, QStringLiteral("Load Pattern"));
    EXPECT_EQ(dialogs.messageCalls[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(dialogs.messageCalls[0].text.contains(QStringLiteral("truncated.fig")));
    EXPECT_EQ(window->document().horizontalField, before.horizontalField);
    EXPECT_EQ(window->document().verticalField, before.verticalField);
    EXPECT_EQ(window->document().header.texts, before.header.texts);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("WXYZ#1234"));
    EXPECT_TRUE(item("sve")->isEnabled());
    // Unlike a cancelled dialog, which collapses the window, a failed file leaves the old sheet in
    // view.
    EXPECT_TRUE(isSheetShown());
}

TEST_F(MainformTest, ScaleItemsAreExclusiveCheckMarksAndRescale)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));

    item("rms")->trigger();
    EXPECT_TRUE(item("rms")->isChecked());
    EXPECT_FALSE(item("maxi")->isChecked());
    // Each polarization is scaled by its own figure, so both come out at 1. If one factor served
    // for both, just one of them would. The tolerance of 1e-12 allows for the rounding of the
    // divisions.
    EXPECT_NEAR(computeStatistics(window->document().horizontalField).rmsValue, 1.0, 1e-12);
    EXPECT_NEAR(computeStatistics(window->document().verticalField).rmsValue, 1.0, 1e-12);
    EXPECT_TRUE(isSheetShown());

    // Scales the already scaled values again. That works because the shape is unchanged: bringing
    // the maximum to 1 does not depend on which scale came before.
    item("maxi")->trigger();
    EXPECT_FALSE(item("rms")->isChecked());
    EXPECT_TRUE(item("maxi")->isChecked());
    EXPECT_NEAR(computeStatistics(window->document().horizontalField).maximumValue, 1.0, 1e-12);
    EXPECT_NEAR(computeStatistics(window->document().verticalField).maximumValue, 1.0, 1e-12);
}

TEST_F(MainformTest, RotateAsksAgainUntilAWholeAmountInRange)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    const PatternDocument before = window->document();
    // The answers are used in order. 400 lies outside the range, 10.5 is not a whole number and 90
    // is accepted, which makes the three calls expected below.
    dialogs.inputAnswers = {QStringLiteral("400"), QStringLiteral("10.5"), QStringLiteral("90")};

    item("Rotate")->trigger();

    ASSERT_EQ(dialogs.inputCalls.size(), 3u);
    for (const auto& call : dialogs.inputCalls) {
        EXPECT_EQ(call.title, QStringLiteral("Pattern Rotation"));
        EXPECT_EQ(call.prompt, QStringLiteral("Enter a value from -359 to 359."));
        // The proposed text is 1 on every asking; a refused entry is not offered again.
        EXPECT_EQ(call.defaultText, QStringLiteral("1"));
    }
    // A turn by 90 moves the value at 0 to 90. Read the other way round, azimuth 0 now holds what
    // stood at 0 - 90 + 360 = 270, which checks the wrap past north.
    EXPECT_DOUBLE_EQ(window->document().horizontalField[90], before.horizontalField[0]);
    EXPECT_DOUBLE_EQ(window->document().verticalField[0], before.verticalField[270]);
    EXPECT_EQ(window->document().totalRotation, 90);
    EXPECT_FALSE(window->document().justRotated);
    // The fragment fits "rotated" as well as "rotation", so the exact sentence of the note is left
    // open here.
    EXPECT_TRUE(label("Label1")->text().contains(QStringLiteral("rotat")));
    EXPECT_TRUE(isSheetShown());
}

TEST_F(MainformTest, CancelledRotationTurnsByZero)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    const PatternDocument before = window->document();
    dialogs.inputAnswers = {std::nullopt};

    item("Rotate")->trigger();

    // One call only: Cancel ends the asking, where an entry that cannot be used starts it again.
    EXPECT_EQ(dialogs.inputCalls.size(), 1u);
    EXPECT_EQ(window->document().horizontalField, before.horizontalField);
    EXPECT_EQ(window->document().totalRotation, 0);
    EXPECT_TRUE(isSheetShown());
}

// The sheet drawn right after a rotation tells of the tower's index plate;
// the window then clears the flag, so the next drawing (View) and the print
// tell of the rotation instead.
TEST_F(MainformTest, IndexPlateSentenceOnlyOnTheDrawingAfterARotation)
{
    start();
    loadThroughDialog(QStringLiteral(LOBEX_TEST_DATA "/core/cafe-leg.fig"));
    // A precondition of the whole test. If the data file lost this flag, the sentence looked for
    // below could not appear, and the failure would point to the wrong place.
    ASSERT_TRUE(window->document().header.flags.indexPlate);
    dialogs.inputAnswers = {QStringLiteral("90")};

    item("Rotate")->trigger();
    EXPECT_TRUE(label("Label1")->text().endsWith(QStringLiteral(" This tower has a rotatable index plate. ")))
        << label("Label1")->text().toStdString();
    EXPECT_FALSE(window->document().justRotated);
    // The closing value has to be set again after the turn. If index 360 still held the old north,
    // the curve would have a jump there.
    EXPECT_DOUBLE_EQ(window->document().horizontalField[360], window->document().horizontalField[0]);

    item("Vie")->trigger();
    EXPECT_TRUE(label("Label1")->text().endsWith(QStringLiteral(" Comments may not include rotation. ")))
        << label("Label1")->text().toStdString();
}

TEST_F(MainformTest, ListShowsOneValuesWindowBesideTheSheet)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));

    item("lst")->trigger();
    scroller* values = window->valuesWindow();
    ASSERT_NE(values, nullptr);
    EXPECT_TRUE(values->isVisible());
    // Not modal, so the user can go on working in the main window while the values stay open
    // beside it.
    EXPECT_FALSE(values->isModal());
    EXPECT_EQ(window->size(), sheetShownSize());
    EXPECT_EQ(values->rows().size(), 360u);

    item("lst")->trigger();
    EXPECT_EQ(window->valuesWindow(), values);
    // Counting the children catches a second window that was made and hidden, which comparing the
    // pointers alone would miss.
    EXPECT_EQ(window->findChildren<scroller*>().size(), 1);
}

TEST_F(MainformTest, UpGradeShowsOneDownloadWindow)
{
    // No pattern is loaded: this command is enabled from the start and does not need one.
    start();
    item("UPG")->trigger();
    Fhyper* download = window->downloadWindow();
    ASSERT_NE(download, nullptr);
    EXPECT_TRUE(download->isVisible());

    item("UPG")->trigger();
    EXPECT_EQ(window->downloadWindow(), download);
    EXPECT_EQ(window->findChildren<Fhyper*>().size(), 1);
}

TEST_F(MainformTest, ClosingTheWindowClosesTheOtherWindows)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    item("lst")->trigger();
    item("UPG")->trigger();

    EXPECT_TRUE(window->close());
    // The windows are asked after they were closed, so closing has to hide them and not delete
    // them. Their owner keeps the pointers until it is destroyed itself.
    EXPECT_FALSE(window->valuesWindow()->isVisible());
    EXPECT_FALSE(window->downloadWindow()->isVisible());
    // Closing the window goes through its close event. The quit function belongs to the End
    // command, as EndQuitsAtOnceWithoutClosingWindows shows.
    EXPECT_EQ(quitCalls, 0);
}

TEST_F(MainformTest, EndQuitsAtOnceWithoutClosingWindows)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    item("lst")->trigger();

    item("Nd")->trigger();
    EXPECT_EQ(quitCalls, 1);
    EXPECT_TRUE(window->valuesWindow()->isVisible());
}

TEST_F(MainformTest, SaveItemsRunTheSaveCommands)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));

    // Two of the save commands stand for the set, one of the text items and one of the spreadsheet
    // items. No save answer is queued, so what is checked is what the dialog was asked to show.
    item("horz")->trigger();
    item("csvv")->trigger();

    ASSERT_EQ(dialogs.saveCalls.size(), 2u);
    EXPECT_EQ(dialogs.saveCalls[0].title, QStringLiteral("Save Horizontal Text File"));
    // The name is the call sign, the figure number, h or v for the polarization, and the ending of
    // the format.
    EXPECT_EQ(dialogs.saveCalls[0].proposedName, QStringLiteral("WXYZ1234h.txt"));
    EXPECT_EQ(dialogs.saveCalls[1].proposedName, QStringLiteral("WXYZ1234v.csv"));
}

TEST_F(MainformTest, PrintShowsThePrintDialog)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    item("Prtstp")->trigger();
    // The printer double always cancels, so one showing is the whole of the print. The sheet has
    // to be in view afterwards all the same.
    EXPECT_EQ(printer.dialogs, 1);
    EXPECT_TRUE(isSheetShown());
}

// The Open and Compare dialogs start in the folder of the last pattern
// chosen in either; a cancelled dialog keeps it, and a folder that is gone
// is not offered.
TEST_F(MainformTest, OpenAndCompareDialogsStartInTheFolderOfTheLastPatternChosen)
{
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString reference = other.filePath(QStringLiteral("reference.pat"));
    // Copied into a second folder so that the two dialogs are answered from different places. If
    // both files lay in one folder, the test could not tell which dialog's choice was kept.
    ASSERT_TRUE(QFile::copy(dataFile("twolobes.pat"), reference));
    const QString dataFolder = QFileInfo(dataFile("cardioid.fig")).absolutePath();

    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    EXPECT_EQ(preferences.folder, dataFolder);
    dialogs.openAnswers.push_back(reference);
    item("cmpWith")->trigger();
    EXPECT_EQ(preferences.folder, other.path());
    // No answer is queued, so this load is cancelled. It still records the folder that was
    // offered, and the checks below show that the kept one did not change.
    item("Lod")->trigger(); // cancelled

    ASSERT_EQ(dialogs.openCalls.size(), 3u);
    EXPECT_EQ(dialogs.openCalls[0].folder, QString()); // nothing kept yet
    // The compare dialog was offered the folder of the load before it, and the next load was
    // offered the folder of the comparison: the two commands share one kept folder.
    EXPECT_EQ(dialogs.openCalls[1].folder, dataFolder);
    EXPECT_EQ(dialogs.openCalls[2].folder, other.path());
    EXPECT_EQ(preferences.folder, other.path());
    EXPECT_EQ(dialogs.openCalls[1].filter, dialogs.openCalls[0].filter);

    // A path below a real folder that was never made. The dialog is then given no folder at all,
    // rather than one that cannot be opened.
    preferences.folder = other.filePath(QStringLiteral("gone"));
    item("cmpWith")->trigger(); // cancelled
    ASSERT_EQ(dialogs.openCalls.size(), 4u);
    EXPECT_EQ(dialogs.openCalls[3].folder, QString());
}

// The folder is kept in the viewer's settings file, beside the zoom, and a
// later start offers it.
TEST_F(MainformTest, TheLastFolderIsKeptInTheSettingsFile)
{
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    const QString path = settings.filePath(QStringLiteral("Marlo/Lobex.ini"));
    IniViewerPreferences stored(path);
    start();
    // start() has already given the window the fixture's preferences. This has to come after it,
    // and before the load, for the folder to end up in the settings file.
    window->setPreferences(stored);
    loadThroughDialog(dataFile("cardioid.fig"));
    const QString dataFolder = QFileInfo(dataFile("cardioid.fig")).absolutePath();
    // Read through a new object on the same path, so the value must come from the file and not
    // from the memory of the first one.
    EXPECT_EQ(IniViewerPreferences(path).patternFolder(), dataFolder);

    window.reset();
    IniViewerPreferences again(path);
    start();
    window->setPreferences(again);
    item("Lod")->trigger(); // cancelled
    ASSERT_EQ(dialogs.openCalls.size(), 2u);
    // The dialogs double kept its calls over both windows, so index 1 is the first dialog of the
    // second run.
    EXPECT_EQ(dialogs.openCalls[1].folder, dataFolder);
}

// Tools: a reference loaded through the open dialog, held as loaded while
// the pattern turns; the Comparison and Pattern Check windows follow the
// document; Clear Comparison drops the reference.
TEST_F(MainformTest, CompareWithLoadsTheReferenceAndShowsTheComparison)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    dialogs.openAnswers.push_back(dataFile("twolobes.pat"));
    item("cmpWith")->trigger();

    ASSERT_EQ(dialogs.openCalls.size(), 2u);
    EXPECT_EQ(dialogs.openCalls[1].title, QStringLiteral("Compare With a Reference Pattern"));
    EXPECT_TRUE(dialogs.messageCalls.empty());
    ASSERT_TRUE(window->referencePattern().has_value());
    ASSERT_NE(window->comparisonWindow(), nullptr);
    EXPECT_TRUE(window->comparisonWindow()->isVisible());
    EXPECT_TRUE(window->comparisonWindow()->summaryText().contains(QStringLiteral("Reference: twolobes.pat")));
    EXPECT_TRUE(item("cmpClear")->isEnabled());
    EXPECT_TRUE(item("cmpShow")->isEnabled());
    // The document is untouched by the reference; the sheet view knows it.
    EXPECT_DOUBLE_EQ(window->document().horizontalField[0], 1.0);
    auto* sheet = window->findChild<SheetView*>(QStringLiteral("Picture1"));
    ASSERT_NE(sheet, nullptr);
    // The addresses are compared, not the values: the sheet view points at the window's own
    // reference and holds no copy. Whoever drops or replaces the reference has to tell the view,
    // which has null again after Clear Comparison.
    EXPECT_EQ(sheet->referenceField(), &*window->referencePattern());
}

// The loaded reference is drawn on the sheet, in green; Clear Comparison
// draws the sheet exactly as it was before.
TEST_F(MainformTest, SheetShowsTheReferenceUntilTheComparisonIsCleared)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    auto* sheet = window->findChild<SheetView*>(QStringLiteral("Picture1"));
    ASSERT_NE(sheet, nullptr);
    // A deep copy, so that later drawing into the view's image cannot change the picture kept for
    // comparison.
    const QImage plain = sheet->image().copy();
    // The plain sheet has no green at all, so any green counted later can only come from the
    // reference.
    EXPECT_EQ(test::greenPixels(plain), 0);

    dialogs.openAnswers.push_back(dataFile("twolobes.pat"));
    item("cmpWith")->trigger();
    ASSERT_TRUE(window->referencePattern().has_value());
    // A low bound and not an exact count, because the number of pixels depends on the resolution
    // and on how the line is drawn.
    EXPECT_GT(test::greenPixels(sheet->image()), 200);
    EXPECT_NE(sheet->image(), plain);

    // A zoom draws the sheet again, the reference with it.
    item("zoomIn")->trigger();
    EXPECT_GT(test::greenPixels(sheet->image()), 200);
    item("zoomOut")->trigger();
    EXPECT_GT(test::greenPixels(sheet->image()), 200);

    item("cmpClear")->trigger();
    // Zoom In went from 100 to 110 and Zoom Out back to 100, so the sizes are equal again and the
    // pictures can be compared pixel by pixel.
    EXPECT_EQ(sheet->image(), plain);
}

TEST_F(MainformTest, RotationAndScalingChangeThePatternButNotTheReference)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    // The same file serves as its own reference. The pattern then lies within it before anything
    // is changed, and whatever differs later was caused by the commands.
    dialogs.openAnswers.push_back(dataFile("cardioid.fig"));
    item("cmpWith")->trigger();
    ASSERT_TRUE(window->referencePattern().has_value());
    // A copy of the values, needed because the window's own reference is what is compared with it
    // after the commands.
    const FieldArray reference = *window->referencePattern();
    const QString before = window->comparisonWindow()->tableText();
    EXPECT_TRUE(before.contains(QStringLiteral("The pattern stays within the reference.")));

    dialogs.inputAnswers = {QStringLiteral("90")};
    item("Rotate")->trigger();
    item("maxi")->trigger();

    EXPECT_EQ(*window->referencePattern(), reference);
    const QString after = window->comparisonWindow()->tableText();
    EXPECT_NE(after, before);
    // The cardioid's lobe has turned by 90 degrees and now stands where the reference is smaller.
    // Had the reference turned along with it, the two would still agree and this sentence would
    // not appear.
    EXPECT_TRUE(after.contains(QStringLiteral("The pattern exceeds the reference.")));
}

TEST_F(MainformTest, PatternCheckFollowsTheDocumentAndTheReference)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    item("fccCheck")->trigger();
    PatternCheckWindow* check = window->patternCheckWindow();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isVisible());
    EXPECT_TRUE(check->summaryText().contains(QStringLiteral("need a reference")));
    EXPECT_GT(check->tabulationTable()->rowCount(), 35);

    dialogs.openAnswers.push_back(dataFile("cardioid.fig"));
    item("cmpWith")->trigger();
    // The check window was opened before the reference came and is not opened again: loading a
    // reference has to refresh it.
    EXPECT_FALSE(check->summaryText().contains(QStringLiteral("need a reference")));

    item("cmpClear")->trigger();
    EXPECT_FALSE(window->referencePattern().has_value());
    EXPECT_EQ(window->findChild<SheetView*>(QStringLiteral("Picture1"))->referenceField(), nullptr);
    EXPECT_FALSE(item("cmpClear")->isEnabled());
    EXPECT_FALSE(item("cmpShow")->isEnabled());
    // The comparison window is hidden, not deleted, since it is still asked here. The Pattern
    // Check window stays open and goes back to the text that asks for a reference.
    EXPECT_FALSE(window->comparisonWindow()->isVisible());
    EXPECT_TRUE(check->summaryText().contains(QStringLiteral("need a reference")));
}

// The suite's commands that need a pattern (as Pattern Information does):
// off at start-up, on after any load that reads a pattern.
struct PatternCommandCase {
    const char* name;
    const char* caption;
};

// Kept apart from MenuTable because its items follow another rule: the .pat file that leaves that
// table's items off turns these on.
class PatternCommands : public MainformTest, public ::testing::WithParamInterface<PatternCommandCase> {};

TEST_P(PatternCommands, AreOffUntilAPatternIsLoaded)
{
    const PatternCommandCase& c = GetParam();
    start();
    // Read as UTF-8, where the menu table uses Latin-1, because two of these captions end in the
    // ellipsis character.
    EXPECT_EQ(item(c.name)->text(), QString::fromUtf8(c.caption));
    EXPECT_FALSE(item(c.name)->isEnabled());
    dialogs.openAnswers.push_back(dataFile("truncated.fig"));
    item("Lod")->trigger();
    EXPECT_FALSE(item(c.name)->isEnabled()) << "a file that could not be read";
    // The .pat file comes first because it is the stricter case. After the .fig file the items
    // would already be on, and it would show nothing.
    for (const char* file : {"twolobes.pat", "cardioid.fig"}) {
        loadThroughDialog(dataFile(file));
        EXPECT_TRUE(item(c.name)->isEnabled()) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Mainform, PatternCommands,
                         ::testing::Values(PatternCommandCase{"info", "Pattern Information"},
                                           PatternCommandCase{"cmpWith", "Compare With..."},
                                           PatternCommandCase{"fccCheck", "Pattern Check"},
                                           PatternCommandCase{"exhSave", "Save Exhibit\u2026"},
                                           PatternCommandCase{"exhPrint", "Print Exhibit\u2026"}),
                         [](const ::testing::TestParamInfo<PatternCommandCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

// A reference of nothing but zeros cannot be normalized: refused, with the
// reason.
TEST_F(MainformTest, AReferenceWithNoValueAboveZeroIsRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString zeros = folder.filePath(QStringLiteral("zeros.pat"));
    {
        // The braces close the file before it is loaded, so that all 360 lines have reached the
        // disk.
        QFile file(zeros);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 360; ++i)
            file.write("0\r\n");
    }
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    dialogs.openAnswers.push_back(zeros);
    item("cmpWith")->trigger();
    ASSERT_EQ(dialogs.messageCalls.size(), 1u);
    EXPECT_EQ(dialogs.messageCalls[0].title, QStringLiteral("Compare With"));
    // The message gives the reference's file name without its folder, although the dialog's answer
    // was a full path.
    EXPECT_EQ(dialogs.messageCalls[0].text,
              QStringLiteral("The reference \"zeros.pat\" has no value above 0: there is nothing to compare with."));
    EXPECT_FALSE(window->referencePattern().has_value());
    // Still off, so the refused reference was not taken over halfway.
    EXPECT_FALSE(item("cmpClear")->isEnabled());
}

// The check windows are titled by the pattern: its call sign and figure
// number, or its file's name when the header names neither.
TEST_F(MainformTest, TheCheckWindowsAreTitledByThePattern)
{
    start();
    // This file brings no header, so the check window falls back on the file's name, while the
    // main window's caption is just "#" after such a load.
    loadThroughDialog(dataFile("twolobes.pat"));
    item("fccCheck")->trigger();
    ASSERT_NE(window->patternCheckWindow(), nullptr);
    EXPECT_EQ(window->patternCheckWindow()->windowTitle(), QStringLiteral("Pattern Check - twolobes.pat"));
    loadThroughDialog(dataFile("cardioid.fig"));
    // The window is already open, and the load gives it the new title without the command being
    // run again.
    EXPECT_EQ(window->patternCheckWindow()->windowTitle(), QStringLiteral("Pattern Check - WXYZ#1234"));
    dialogs.openAnswers.push_back(dataFile("twolobes.pat"));
    item("cmpWith")->trigger();
    ASSERT_NE(window->comparisonWindow(), nullptr);
    // Titled by the loaded pattern and not by the reference, which is a different file here.
    EXPECT_EQ(window->comparisonWindow()->windowTitle(), QStringLiteral("Comparison - WXYZ#1234"));
}

// File > Save Exhibit...: the exhibit named after the pattern, written whole,
// with the reference when one is loaded; nothing when cancelled.
TEST_F(MainformTest, SaveExhibitWritesTheExhibit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    dialogs.openAnswers.push_back(dataFile("twolobes.pat"));
    item("cmpWith")->trigger();

    // An empty answer is a cancelled dialog. The name proposed is still recorded, and the folder
    // stays empty.
    dialogs.saveAnswers.push_back(QString());
    item("exhSave")->trigger();
    ASSERT_EQ(dialogs.saveCalls.size(), 1u);
    EXPECT_EQ(dialogs.saveCalls[0].title, QStringLiteral("Save Exhibit"));
    EXPECT_EQ(dialogs.saveCalls[0].proposedName, QStringLiteral("WXYZ1234exhibit.pdf"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    const QString path = folder.filePath(QStringLiteral("exhibit.pdf"));
    dialogs.saveAnswers.push_back(path);
    item("exhSave")->trigger();
    EXPECT_TRUE(dialogs.messageCalls.empty());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray content = written.readAll();
    EXPECT_TRUE(content.startsWith("%PDF-"));
    // Page objects are counted by what follows the word, a line end or a blank. A plain search for
    // "/Type /Page" would also find "/Type /Pages", the entry for the page tree, and count one too
    // many.
    EXPECT_GE(content.count("/Type /Page\n") + content.count("/Type /Page "), 2);
    // The title is read from the document information inside the file, so the exhibit names its
    // pattern even after the file has been renamed.
    EXPECT_EQ(test::infoText(content, "Title"), QStringLiteral("WXYZ Figure 1234: FCC Exhibit"));
}

// Print Exhibit... goes through the print dialog like Print; cancelled, it
// prints nothing.
TEST_F(MainformTest, PrintExhibitAsksThePrintDialog)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    item("exhPrint")->trigger();
    EXPECT_EQ(printer.dialogs, 1);
}

TEST_F(MainformTest, AReferenceThatCannotBeReadIsRefusedWithAMessage)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    // The same damaged file that FailedLoadKeepsThePreviousPatternAndSheet uses for Load. Here it
    // must be refused under the compare command's own title.
    dialogs.openAnswers.push_back(dataFile("truncated.fig"));
    item("cmpWith")->trigger();
    ASSERT_EQ(dialogs.messageCalls.size(), 1u);
    EXPECT_EQ(dialogs.messageCalls[0].title, QStringLiteral("Compare With"));
    EXPECT_FALSE(window->referencePattern().has_value());
    EXPECT_FALSE(item("cmpClear")->isEnabled());

    dialogs.openAnswers.push_back(QString());
    item("cmpWith")->trigger(); // cancelled: nothing happens
    // Still 1, so the cancelled dialog added no message to the one before.
    EXPECT_EQ(dialogs.messageCalls.size(), 1u);
}

// Zoom: Tools > Zoom In, Zoom Out and Actual Size step through the zoom
// steps; the sheet and the window take the new size, and the zoom is kept.
struct ZoomCase {
    const char* name;
    // Has to be one of the window's zoom steps. The test asserts that the window starts with it,
    // and a value between the steps would come up as 100.
    int keptZoom;       // the zoom the window starts with
    const char* action; // the item triggered
    int expectedZoom;
};

class ZoomTable : public MainformTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomTable, StepsAndSizes)
{
    const ZoomCase& c = GetParam();
    // Has to be set before start(), which is when the kept zoom is read.
    preferences.zoom = c.keptZoom;
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    ASSERT_EQ(window->zoomPercent(), c.keptZoom);
    // Emptied after start-up, so that only what the triggered item writes is counted.
    preferences.writes.clear();

    item(c.action)->trigger();
    EXPECT_EQ(window->zoomPercent(), c.expectedZoom);
    EXPECT_EQ(window->size(), sheetShownSizeAt(c.expectedZoom));
    // The zoom is applied by raising the resolution: 96 dpi at 110 percent is 105.6 dpi, and 6285
    // twips then make about 461 pixels. Scaling the rounded pixel size instead could be off by
    // one.
    const double dpi = window->logicalDpiX() * c.expectedZoom / 100.0;
    EXPECT_EQ(picture()->size(), QSize(twipsToPixels(6285, dpi), twipsToPixels(6855, dpi)));
    // 50 and 400 are the ends of the steps. At either end the item that leads further is disabled,
    // while the other stays on.
    EXPECT_EQ(item("zoomIn")->isEnabled(), c.expectedZoom < 400);
    EXPECT_EQ(item("zoomOut")->isEnabled(), c.expectedZoom > 50);
    // The web address stays where it stands on the sheet.
    EXPECT_EQ(label("Label2")->y(), twipsToPixels(6421, window->logicalDpiY() * c.expectedZoom / 100.0));
    // A zoom that moved is kept for the user.
    if (c.expectedZoom != c.keptZoom) {
        // Written once for one step. When the zoom did not move, the list is left unchecked, and
        // just the kept value is compared below.
        EXPECT_EQ(preferences.writes, (std::vector<int>{c.expectedZoom}));
    }
    EXPECT_EQ(preferences.zoom, c.expectedZoom);
}

// The rows cover a step each way from 100, both ends and the step before each of them, and Actual
// Size from above and from below. A row at an end expects the zoom to stay where it is.
const ZoomCase zoomCases[] = {
    {"InFromActualSize", 100, "zoomIn", 110},  {"OutFromActualSize", 100, "zoomOut", 90},
    {"InToTheLargest", 300, "zoomIn", 400},    {"InAtTheLargest", 400, "zoomIn", 400},
    {"OutToTheSmallest", 67, "zoomOut", 50},   {"OutAtTheSmallest", 50, "zoomOut", 50},
    {"ActualSizeFromLarger", 200, "actualSize", 100}, {"ActualSizeFromSmaller", 75, "actualSize", 100},
};

INSTANTIATE_TEST_SUITE_P(Mainform, ZoomTable, ::testing::ValuesIn(zoomCases),
                         [](const ::testing::TestParamInfo<ZoomCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

// Zoom In never makes the window larger than the room its screen has: it
// stops at the last step whose window, frame included, fits, and a kept zoom
// comes down to it on start. Zoom Out and Actual Size work on any screen.
struct ZoomFitCase {
    const char* name;
    // The screen is described by a zoom and not in pixels, because the window's size depends on
    // the platform's menu bar, frame and resolution. The test turns it into pixels once the window
    // exists.
    int screenFor;      // the zoom whose window the screen holds exactly
    QSize shortBy;      // pixels the screen lacks of that
    int keptZoom;       // the zoom kept in the preferences
    int shownOnStart;   // the zoom the window starts with
    const char* action; // the item triggered, if any
    int expectedZoom;
    bool zoomInEnabled; // after the action
};

class ZoomFitTable : public MainformTest, public ::testing::WithParamInterface<ZoomFitCase> {};

TEST_P(ZoomFitTable, StaysOnTheScreen)
{
    // The parameter stays valid for the whole test, so the area function below can keep a
    // reference to it. That function also uses the window, which is already made when start()
    // hands it over.
    const ZoomFitCase& c = GetParam();
    preferences.zoom = c.keptZoom;
    // The screen is measured from the window itself, whose menu bar height
    // and frame are the platform's.
    availableArea = [this, &c] { return sheetShownSizeAt(c.screenFor) + frameSize() - c.shortBy; };
    // The file is given on the command line, so the first sheet is drawn during start-up and the
    // limit has to work there already, without any command.
    start({dataFile("cardioid.fig")});
    EXPECT_EQ(window->zoomPercent(), c.shownOnStart);
    EXPECT_EQ(window->size(), sheetShownSizeAt(c.shownOnStart));
    // A kept zoom brought down for this screen stays kept for a larger one.
    EXPECT_TRUE(preferences.writes.empty());

    if (c.action != nullptr)
        item(c.action)->trigger();
    EXPECT_EQ(window->zoomPercent(), c.expectedZoom);
    EXPECT_EQ(window->size(), sheetShownSizeAt(c.expectedZoom));
    EXPECT_EQ(item("zoomIn")->isEnabled(), c.zoomInEnabled);
    EXPECT_EQ(item("zoomOut")->isEnabled(), c.expectedZoom > 50);
    // The fit is demanded above 100 percent only. Actual Size and smaller zooms are allowed on a
    // screen too small for them, so the check would be wrong there.
    if (c.expectedZoom > 100) {
        EXPECT_LE(window->width() + frameSize().width(), availableArea().width());
        EXPECT_LE(window->height() + frameSize().height(), availableArea().height());
    }
}

// An exact fit counts as fitting: from 175 on a screen made for 200, Zoom In reaches 200, but with
// one pixel less in either direction it stays at 175. A kept 400 on a screen made for 150 starts
// at 150, and with one pixel less at 125, the step below.
const ZoomFitCase zoomFitCases[] = {
    {"InToAnExactFit", 200, {0, 0}, 175, 175, "zoomIn", 200, false},
    {"InOnePixelTooNarrow", 200, {1, 0}, 175, 175, "zoomIn", 175, false},
    {"InOnePixelTooLow", 200, {0, 1}, 175, 175, "zoomIn", 175, false},
    {"InWithRoomToSpare", 400, {0, 0}, 250, 250, "zoomIn", 300, true},
    {"InFromActualSizeOnAScreenJustForIt", 100, {0, 0}, 100, 100, "zoomIn", 100, false},
    {"OutOnAScreenJustForActualSize", 100, {0, 0}, 100, 100, "zoomOut", 90, true},
    {"ActualSizeOnATinyScreen", 50, {0, 0}, 75, 75, "actualSize", 100, false},
    {"KeptZoomBroughtDown", 150, {0, 0}, 400, 150, nullptr, 150, false},
    {"KeptZoomBroughtDownBelowAnExactFit", 150, {0, 1}, 400, 125, nullptr, 125, false},
    {"KeptZoomThatFitsStays", 400, {0, 0}, 400, 400, nullptr, 400, false},
    {"KeptZoomNeverBelowActualSize", 50, {0, 0}, 300, 100, nullptr, 100, false},
    {"KeptSmallerZoomOnATinyScreen", 50, {1, 1}, 75, 75, nullptr, 75, false},
};

INSTANTIATE_TEST_SUITE_P(Mainform, ZoomFitTable, ::testing::ValuesIn(zoomFitCases),
                         [](const ::testing::TestParamInfo<ZoomFitCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

// A window that went to a smaller screen since the last zoom: Zoom In,
// still enabled, does not step past the new room, and the Tools menu shows
// it disabled.
TEST_F(MainformTest, ZoomInChecksTheScreenItIsOnNow)
{
    int screenFor = 400;
    // Captures the variable by reference, so changing screenFor later is like moving the window to
    // another screen, without a new start.
    availableArea = [this, &screenFor] { return sheetShownSizeAt(screenFor) + frameSize(); };
    preferences.zoom = 175;
    start({dataFile("cardioid.fig")});
    ASSERT_TRUE(item("zoomIn")->isEnabled());
    screenFor = 175;
    // The item was enabled for the old screen. The command measures again when it runs, finds room
    // for 175 and no more, and then turns itself off.
    item("zoomIn")->trigger();
    EXPECT_EQ(window->zoomPercent(), 175);
    EXPECT_FALSE(item("zoomIn")->isEnabled());

    screenFor = 200;
    // Looked up as a QMenu. The menu's action has the same object name, so the type decides which
    // of the two is found.
    QMenu* tools = window->menuBar()->findChild<QMenu*>(QStringLiteral("Tools"));
    ASSERT_NE(tools, nullptr);
    // Emits the signal that opening the menu would give, without showing it. The items' states are
    // worked out again at this moment, which is how a larger screen turns Zoom In back on with no
    // zoom in between.
    Q_EMIT tools->aboutToShow();
    EXPECT_TRUE(item("zoomIn")->isEnabled());
    item("zoomIn")->trigger();
    EXPECT_EQ(window->zoomPercent(), 200);
}

// Without a given area the room is the available geometry of the window's
// own screen: the largest zoom that fits it, and no further.
TEST_F(MainformTest, ZoomStopsAtTheScreensAvailableGeometry)
{
    // An empty function makes start() leave the area unset. The default in the fixture would
    // otherwise hide the real screen.
    availableArea = nullptr;
    preferences.zoom = 400;
    start({dataFile("cardioid.fig")});
    ASSERT_NE(window->screen(), nullptr);
    const QSize room = window->screen()->availableGeometry().size();
    // The same rule as the window's: frame included, and an exact fit counts. It is worked out
    // here a second time so that the expected step follows the platform's screen.
    const auto fits = [&](int percent) {
        const QSize size = sheetShownSizeAt(percent) + frameSize();
        return size.width() <= room.width() && size.height() <= room.height();
    };
    const std::vector<int>& steps = mainform::zoomSteps();
    // 100 is where the limit stops working, so it stands even if nothing larger fits. The loop
    // keeps the last step that fits, relying on the steps going upwards.
    int largest = 100;
    for (int step : steps)
        if (step > 100 && fits(step))
            largest = step;
    // On a screen that held every zoom, the limit would not be reached and the checks below would
    // prove nothing.
    ASSERT_LT(largest, 400) << "the platform's screen holds every zoom";
    EXPECT_EQ(window->zoomPercent(), largest);
    EXPECT_FALSE(item("zoomIn")->isEnabled());
    item("zoomOut")->trigger();
    // After one step down there is room again for one step up, so the item has to come back on,
    // and the step returns to the same largest zoom.
    EXPECT_TRUE(item("zoomIn")->isEnabled());
    item("zoomIn")->trigger();
    EXPECT_EQ(window->zoomPercent(), largest);
}

TEST_F(MainformTest, ActualSizeIsTodaysSheetAfterZooming)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    // Size and picture are taken before any zoom, as the measure for both ways back to 100.
    const QSize todaysWindow = window->size();
    const QImage todays = picture()->grab().toImage();

    item("zoomIn")->trigger();
    item("zoomIn")->trigger();
    EXPECT_GT(window->width(), todaysWindow.width());
    item("actualSize")->trigger();
    EXPECT_EQ(window->size(), todaysWindow);
    // The picture is equal pixel for pixel. That calls for a new drawing at 100 percent; a picture
    // scaled up and down again would have lost detail.
    EXPECT_TRUE(picture()->grab().toImage() == todays);

    item("zoomOut")->trigger();
    EXPECT_LT(window->width(), todaysWindow.width());
    // The way back from a smaller sheet is checked as well, where a scaled picture would have lost
    // the most.
    item("actualSize")->trigger();
    EXPECT_TRUE(picture()->grab().toImage() == todays);
}

TEST_F(MainformTest, KeptZoomShowsTheFirstSheetAtIt)
{
    // 150 and 400 are steps and are used as they are. 137 lies between steps and -5 below them,
    // and nothing at all may be kept; these three start at 100. The values are not moved to the
    // nearest step.
    const struct {
        std::optional<int> kept;
        int shown;
    } cases[] = {{150, 150}, {400, 400}, {137, 100}, {-5, 100}, {std::nullopt, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept.value_or(0));
        preferences.zoom = c.kept;
        // The list is shared by all the cases, so it is emptied to let each one show for itself
        // that start-up writes nothing.
        preferences.writes.clear();
        start({dataFile("cardioid.fig")});
        EXPECT_EQ(window->zoomPercent(), c.shown);
        const double zoom = c.shown / 100.0;
        // Worked out without the menu bar's minimum width, which can only matter below 100
        // percent, and no case here goes there.
        EXPECT_EQ(window->size(), QSize(twipsToPixels(6300 * zoom, window->logicalDpiX()),
                                        twipsToPixels(window->collapsedHeightTwips() + 7100 * zoom,
                                                      window->logicalDpiY())));
        // Reading the kept zoom writes nothing back.
        EXPECT_TRUE(preferences.writes.empty());
    }
}

// The widget point over the chart at a bearing and a distance in sheet
// units from its centre.
QPointF chartPoint(const SheetView& view, double bearing, double distance)
{
    // Bearings run clockwise from north, so the sine gives the way to the right and the cosine the
    // way up, taken off because y grows downwards. From the centre at 7000, 6500 a bearing of 90
    // and a distance of 2500 give 9500, 6500; a bearing of 0 gives 7000, 4000.
    const double radians = bearing * std::numbers::pi / 180.0;
    // The view's zoom goes into the resolution, so the same sheet point is found on the widget at
    // any zoom.
    const SheetDevice device = SheetDevice::screenSheet(view.logicalDpiX() * view.zoom());
    const SheetPoint p = device.toDevice({7000 + distance * std::sin(radians), 6500 - distance * std::cos(radians)});
    return {p.x, p.y};
}

TEST_F(MainformTest, ClickingTheChartScrollsAnOpenValuesWindow)
{
    start();
    loadThroughDialog(dataFile("cardioid.fig"));
    auto* sheet = dynamic_cast<SheetView*>(picture());
    ASSERT_NE(sheet, nullptr);
    // Asks the window for its values window on each call, since there is none yet when this is
    // defined. It may be called only after the List command has made one.
    const auto firstRow = [&] {
        return window->valuesWindow()->findChild<QLabel*>(QStringLiteral("az0"))->text();
    };

    // A click opens no values window, and the one List opens afterwards
    // starts at the first row.
    test::clickAt(sheet, chartPoint(*sheet, 120, 3000));
    EXPECT_EQ(window->valuesWindow(), nullptr);
    // The click before this left nothing behind: the new window starts at azimuth 0 and not at
    // 120.
    item("lst")->trigger();
    ASSERT_NE(window->valuesWindow(), nullptr);
    EXPECT_EQ(firstRow(), QString::fromUtf8(" 0\u00B0"));

    // A closed values window stays closed and where it was.
    window->valuesWindow()->close();
    test::clickAt(sheet, chartPoint(*sheet, 120, 3000));
    EXPECT_FALSE(window->valuesWindow()->isVisible());
    EXPECT_EQ(firstRow(), QString::fromUtf8(" 0\u00B0"));

    item("lst")->trigger();
    // 359.8 is nearest to 360, which is north again, so the first row is 0. 356 cannot be the
    // first row, because ten rows are shown and the last start is 350. The last click keeps that
    // 350, so it must follow a row that left a value other than its own 200.
    const struct {
        double bearing;
        double distance;
        const char* firstRow;
    } clicks[] = {{120, 3000, " 120\u00B0"}, {359.8, 2000, " 0\u00B0"}, {356, 4500, " 350\u00B0"},
                  {200, 6000, " 350\u00B0"} /* outside the chart: no change */};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.bearing);
        test::clickAt(sheet, chartPoint(*sheet, c.bearing, c.distance));
        EXPECT_EQ(firstRow(), QString::fromUtf8(c.firstRow));
    }

    // At another zoom the same chart point reads the same azimuth.
    item("zoomIn")->trigger();
    // The point is worked out again from the view's new zoom. Using the widget point from before
    // would land on another bearing.
    test::clickAt(sheet, chartPoint(*sheet, 45, 3000));
    EXPECT_EQ(firstRow(), QString::fromUtf8(" 45\u00B0"));
}

TEST_F(MainformTest, PointerOverTheChartShowsTheLoadedPattern)
{
    start();
    auto* sheet = dynamic_cast<SheetView*>(picture());
    ASSERT_NE(sheet, nullptr);
    loadThroughDialog(dataFile("cardioid.fig"));
    // Due east at a distance of 2500, inside the chart, so that the tip has to show the values at
    // azimuth 90.
    test::moveMouse(sheet, chartPoint(*sheet, 90, 2500));
    ASSERT_NE(sheet->readoutTip(), nullptr);
    EXPECT_TRUE(sheet->readoutTip()->isVisible());
    const PatternDocument& document = window->document();
    const QString expected = QStringLiteral("Azimuth: 90\u00B0\nH: ")
                             + QString::fromStdString(format0_000(document.horizontalField[90]));
    // Only the beginning is compared, up to the horizontal value; what the tip says after it is
    // left open.
    EXPECT_TRUE(sheet->readoutTip()->text().startsWith(expected)) << sheet->readoutTip()->text().toStdString();
}

// Tools > Elevation Pattern is on while the open file holds an elevation
// cut: each load decides, a load that fails leaves it as it was.
TEST_F(MainformTest, ElevationPatternIsOnWhileTheFileHoldsAnElevationCut)
{
    start();
    EXPECT_EQ(item("elevation")->text(), QStringLiteral("Elevation Pattern"));
    EXPECT_FALSE(item("elevation")->isEnabled());
    // The order matters, as each row builds on the one before. The damaged file comes once after a
    // file without a cut and once after a file with one, and must leave the item off the first
    // time and on the second.
    const struct {
        QString file;
        bool enabled;
    } loads[] = {
        {dataFile("fm-array.msi"), true},    {dataFile("cardioid.fig"), false},
        {dataFile("truncated.fig"), false},  {dataFile("two-band.adf"), true},
        {dataFile("truncated.fig"), true},   {dataFile("twolobes.pat"), false},
        {dataFile("fm-array.msi"), true},    {formatFile("cardioid.adf"), false},
    };
    for (const auto& load : loads) {
        loadThroughDialog(load.file);
        EXPECT_EQ(item("elevation")->isEnabled(), load.enabled) << load.file.toStdString();
    }
}

// The open window follows the loads: the new file's cuts, or none.
TEST_F(MainformTest, TheElevationPatternWindowShowsTheOpenFilesCuts)
{
    start();
    loadThroughDialog(dataFile("fm-array.msi"));
    item("elevation")->trigger();
    ElevationWindow* elevation = window->elevationWindow();
    ASSERT_NE(elevation, nullptr);
    EXPECT_TRUE(elevation->isVisible());
    EXPECT_EQ(elevation->windowTitle(), QStringLiteral("Elevation Pattern"));
    // These widgets are fetched once and read again after two more loads, so the window has to
    // fill them anew and not replace them.
    auto* table = elevation->findChild<QTableWidget*>(QStringLiteral("elevationTable"));
    auto* cuts = elevation->findChild<QComboBox*>(QStringLiteral("cutChoice"));
    auto* tilt = elevation->findChild<QLabel*>(QStringLiteral("tilt"));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(cuts, nullptr);
    ASSERT_NE(tilt, nullptr);
    EXPECT_EQ(table->rowCount(), 360);
    EXPECT_EQ(cuts->count(), 1);
    EXPECT_TRUE(tilt->text().startsWith(QStringLiteral("Beam tilt: 1.0\u00B0 below the horizon")));

    loadThroughDialog(dataFile("cardioid.fig"));
    // The window stays open with an empty table when the new file has no elevation cut, and the
    // tilt line says so.
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_TRUE(tilt->text().startsWith(QStringLiteral("Beam tilt: none"))) << tilt->text().toStdString();

    loadThroughDialog(dataFile("two-band.adf"));
    // One cut for each of the file's two frequencies, with the first one shown. The window was
    // empty just before, so the row count of 53 can only come from this file.
    EXPECT_EQ(cuts->count(), 2);
    EXPECT_EQ(elevation->cutShown(), 0);
    EXPECT_EQ(table->rowCount(), 53);
}

QStringList informationRows(const PatternInformation& information)
{
    // Gives rows in the same "name: value" form as the earlier import test. If the table is
    // missing the list is empty, so a check for a row then fails with a message and no null
    // pointer is used.
    auto* table = information.findChild<QTableWidget*>(QStringLiteral("informationTable"));
    QStringList rows;
    if (table == nullptr)
        return rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << table->item(row, 0)->text() + QStringLiteral(": ") + table->item(row, 1)->text();
    return rows;
}

// An NSMA file of two frequencies: Pattern Information offers both, the
// first read; choosing the other reads the file again at it, and the sheet,
// the source line and the elevation cuts are that frequency's.
TEST_F(MainformTest, PatternInformationChoosesTheFrequencyRead)
{
    start();
    loadThroughDialog(dataFile("two-band.adf"));
    // The field at 180 tells the two frequencies apart: 0.2 at the first and 0.4 at the second.
    // The tolerance of 1e-3 allows for values that were rounded in the file.
    EXPECT_NEAR(window->document().horizontalField[180], 0.2, 1e-3);
    item("info")->trigger();
    item("elevation")->trigger();
    PatternInformation* information = window->informationWindow();
    ASSERT_NE(information, nullptr);
    auto* frequency = information->findChild<QComboBox*>(QStringLiteral("frequencyChoice"));
    ASSERT_NE(frequency, nullptr);
    EXPECT_TRUE(frequency->isVisible());
    ASSERT_EQ(frequency->count(), 2);
    EXPECT_EQ(frequency->itemText(0), QStringLiteral("98.1 MHz"));
    EXPECT_EQ(frequency->itemText(1), QStringLiteral("101.1 MHz"));
    EXPECT_EQ(frequency->currentIndex(), 0);
    EXPECT_TRUE(informationRows(*information)
                    .contains(QStringLiteral(
                        "Frequency used: 98.1 MHz of 2 (98.1, 101.1; lobex-export --frequency chooses)")));

    // Setting the index from code does not emit activated(), which Qt keeps for choices made by
    // the user. The signal is therefore sent by hand afterwards, when the box already shows the
    // new entry.
    frequency->setCurrentIndex(1);
    frequency->activated(1); // as a choice in the open list emits it
    // Lets work that the choice has put in the event queue run before the results are read. The
    // choice reads the file again, which also refills the box that sent the signal.
    QCoreApplication::processEvents();

    EXPECT_TRUE(dialogs.messageCalls.empty());
    EXPECT_NEAR(window->document().horizontalField[180], 0.4, 1e-3);
    EXPECT_TRUE(isSheetShown());
    // The refill has to select the frequency that was read. Falling back to the first entry would
    // contradict the sheet.
    EXPECT_EQ(frequency->currentIndex(), 1);
    EXPECT_TRUE(informationRows(*information)
                    .contains(QStringLiteral(
                        "Frequency used: 101.1 MHz of 2 (98.1, 101.1; lobex-export --frequency chooses)")))
        << informationRows(*information).join('|').toStdString();
    // The elevation window was opened before the choice, so its tilt of 2.0 degrees shows that it
    // followed the new frequency by itself.
    auto* tilt = window->elevationWindow()->findChild<QLabel*>(QStringLiteral("tilt"));
    ASSERT_NE(tilt, nullptr);
    EXPECT_TRUE(tilt->text().startsWith(QStringLiteral("Beam tilt: 2.0\u00B0 below the horizon")))
        << tilt->text().toStdString();

    // A file of one frequency has nothing to choose.
    loadThroughDialog(formatFile("cardioid.adf"));
    // The box is emptied as well as hidden, so no frequency of the file before can be chosen for
    // this one.
    EXPECT_FALSE(frequency->isVisible());
    EXPECT_EQ(frequency->count(), 0);
}

} // namespace
} // namespace lobex
