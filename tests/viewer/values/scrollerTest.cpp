// The values window: ten rows written from the document by a fill and from
// the window's own table by scrolling, dB texts in the "0.000" form, power
// factor tooltips from the value as shown, refresh on every fill, on
// activation and on clicking "Azimuth", every cell text shown in full,
// scrolling by keys and by the wheel over the rows, Ctrl+C copying the whole
// table, and Close hiding the window.

#include "tests/support/WidgetEvents.h"
#include "tests/support/TestCaseNames.h"
#include "core/NumberText.h"
#include "core/PatternDocument.h"
#include "core/PatternStatistics.h"
#include "core/Scaling.h"
#include "geometry/Twips.h"
#include "viewer/values/scroller.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace lobex {
namespace {

// A pattern whose every value differs, so that a row shows which azimuth it
// came from: horizontal 0.001 * (azimuth + 1), vertical 0.5 + 0.001 * azimuth.
PatternDocument distinctPattern()
{
    PatternDocument document;
    document.header[HeaderSlot::callSign] = "WXYZ";
    document.header[HeaderSlot::figureNumber] = "1234";
    for (int i = 0; i < 360; ++i) {
        document.horizontalField[i] = 0.001 * (i + 1);
        document.verticalField[i] = 0.5 + 0.001 * i;
    }
    computeDbTexts(document);
    return document;
}

QLabel* label(const scroller& window, const QString& name)
{
    auto* found = window.findChild<QLabel*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

QString cell(const scroller& window, const char* column, int row)
{
    QLabel* found = label(window, QString::fromLatin1(column) + QString::number(row));
    return found ? found->text() : QString();
}

QString azimuthText(int azimuth)
{
    return QString::fromStdString(blankLedNumberText(azimuth)) + QChar(0xB0);
}

QString fixed3(double value)
{
    return QString::fromStdString(format0_000(value));
}

void activate(scroller& window)
{
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activation);
}

using test::click;

QString tooltipOver(QLabel* target)
{
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(target, &enter);
    return target->toolTip();
}

TEST(Scroller, StartsAsPatternValuesToolWindowWithFixedSize)
{
    scroller window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pattern Values"));
    EXPECT_EQ(window.windowType(), Qt::Tool);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const double dpiX = window.logicalDpiX();
    const double dpiY = window.logicalDpiY();
    EXPECT_EQ(window.width(), twipsToPixels(3900, dpiX));
    EXPECT_EQ(window.height(), twipsToPixels(3150, dpiY));

    auto* bar = window.findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 350);
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), 10);

    // Every control lies within the window, the Close button included.
    auto* close = window.findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Close"));
    EXPECT_LE(close->geometry().bottom(), window.height());
    EXPECT_LE(bar->mapTo(&window, QPoint(bar->width(), 0)).x(), window.width());
}

TEST(Scroller, HeadsHaveTheirTextsAndColours)
{
    scroller window;
    struct Head {
        const char* name;
        const char* text;
        QColor foreground;
        QColor background; // invalid: the window's own colour
    };
    const Head heads[] = {
        {"Label1", "Azimuth", QColor(0, 0, 0), QColor()},
        {"Label2", "  H Pat", QColor(0, 0, 0), QColor(255, 0, 0)},
        {"Label5", "dB", QColor(0, 0, 0), QColor(255, 0, 0)},
        {"Label3", "  V Pat", QColor(255, 255, 255), QColor(0, 0, 0)},
        {"Label4", "    dB ", QColor(255, 255, 255), QColor(0, 0, 0)},
    };
    for (const Head& head : heads) {
        SCOPED_TRACE(head.name);
        QLabel* found = label(window, QString::fromLatin1(head.name));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(), QString::fromLatin1(head.text));
        EXPECT_EQ(found->palette().color(QPalette::WindowText), head.foreground);
        const QColor back = head.background.isValid() ? head.background : window.palette().color(QPalette::Window);
        EXPECT_EQ(found->palette().color(QPalette::Window), back);
    }
    auto* panel = window.findChild<QWidget*>(QStringLiteral("Panel3D1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(64, 64, 64));
}

// The window gets one row per azimuth, each value as its number text gives
// it (15 significant digits), replacing whatever rows it had.
TEST(Scroller, FillHandsTheWindowOneRowPerAzimuth)
{
    scroller window;
    PatternDocument document = distinctPattern();
    document.verticalField[7] = 1e-9;
    document.horizontalField[8] = 0.1 + 0.2; // 0.30000000000000004
    window.setRows({ValuesRow{9, 9}});
    window.fillFromDocument(document);

    ASSERT_EQ(window.rows().size(), 360u);
    EXPECT_EQ(window.rows()[7].vertical, 1e-9);
    EXPECT_EQ(window.rows()[0], (ValuesRow{0.001, 0.5}));
    EXPECT_EQ(window.rows()[8].horizontal, 0.3);
    EXPECT_EQ(window.rows()[359].horizontal, leadingNumber(plainNumberText(document.horizontalField[359])));
    EXPECT_EQ(scroller::rowsOf(document), window.rows());

    window.clearRows();
    EXPECT_TRUE(window.rows().empty());
}

TEST(Scroller, FillShowsAzimuthsZeroToNineWhateverTheScrollPosition)
{
    scroller window;
    const PatternDocument document = distinctPattern();
    window.fillFromDocument(document);
    activate(window);
    window.setScrollPosition(120);
    window.fillFromDocument(document);

    const double dpiX = window.logicalDpiX();
    const double dpiY = window.logicalDpiY();
    for (int r = 0; r < scroller::rowCount; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(cell(window, "az", r), azimuthText(r));
        EXPECT_EQ(cell(window, "h", r), fixed3(document.horizontalField[r]));
        EXPECT_EQ(cell(window, "dbh", r), QString::fromStdString(document.horizontalDb[r]));
        EXPECT_EQ(cell(window, "v", r), fixed3(document.verticalField[r]));
        EXPECT_EQ(cell(window, "e", r), QString::fromStdString(document.verticalDb[r]));
        QLabel* h = label(window, QStringLiteral("h") + QString::number(r));
        ASSERT_NE(h, nullptr);
        const int top = twipsToPixels(320 + 255 * r, dpiY);
        EXPECT_EQ(h->geometry(), QRect(twipsToPixels(780, dpiX), top, twipsToPixels(780 + 700, dpiX) - twipsToPixels(780, dpiX),
                                       twipsToPixels(320 + 255 * r + 235, dpiY) - top));
        EXPECT_EQ(h->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        EXPECT_EQ(h->palette().color(QPalette::Window), QColor(255, 0, 0));
        QLabel* v = label(window, QStringLiteral("v") + QString::number(r));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->palette().color(QPalette::Window), QColor(0, 0, 0));
    }
    EXPECT_EQ(cell(window, "az", 5), QString::fromUtf8(" 5\u00B0"));
}

TEST(Scroller, ScrollingToTheEndShowsAzimuths350To359)
{
    scroller window;
    const PatternDocument document = distinctPattern();
    window.fillFromDocument(document);
    activate(window);
    window.setScrollPosition(350);

    for (int r = 0; r < scroller::rowCount; ++r) {
        SCOPED_TRACE(r);
        const int k = 350 + r;
        EXPECT_EQ(cell(window, "az", r), azimuthText(k));
        EXPECT_EQ(cell(window, "h", r), fixed3(document.horizontalField[k]));
        EXPECT_EQ(cell(window, "v", r), fixed3(document.verticalField[k]));
        EXPECT_EQ(cell(window, "dbh", r), fixed3(20 * std::log10(document.horizontalField[k])));
        EXPECT_EQ(cell(window, "e", r), fixed3(20 * std::log10(document.verticalField[k])));
    }
    EXPECT_EQ(cell(window, "az", 9), QString::fromUtf8(" 359\u00B0"));
}

struct ShowAzimuthCase {
    int azimuth;
    int firstRow; // the azimuth the first row shows
};

class ScrollerShowAzimuthTest : public testing::TestWithParam<ShowAzimuthCase> {};

TEST_P(ScrollerShowAzimuthTest, RowsShowTheAzimuthFirstWhereTheRangeAllows)
{
    scroller window;
    const PatternDocument document = distinctPattern();
    window.setScrollPosition(GetParam().firstRow);
    // The fill writes azimuths 0..9 whatever the position.
    window.fillFromDocument(document);
    ASSERT_EQ(cell(window, "az", 0), azimuthText(0));

    window.showAzimuth(GetParam().azimuth);
    for (int r = 0; r < scroller::rowCount; ++r) {
        SCOPED_TRACE(r);
        const int k = GetParam().firstRow + r;
        EXPECT_EQ(cell(window, "az", r), azimuthText(k));
        EXPECT_EQ(cell(window, "h", r), fixed3(document.horizontalField[k]));
    }
    const int row = GetParam().azimuth - GetParam().firstRow;
    ASSERT_TRUE(row >= 0 && row < scroller::rowCount);
    EXPECT_EQ(cell(window, "az", row), azimuthText(GetParam().azimuth));
}

INSTANTIATE_TEST_SUITE_P(Azimuths, ScrollerShowAzimuthTest,
                         testing::Values(ShowAzimuthCase{0, 0}, ShowAzimuthCase{120, 120}, ShowAzimuthCase{350, 350},
                                         ShowAzimuthCase{355, 350}, ShowAzimuthCase{359, 350}),
                         [](const testing::TestParamInfo<ShowAzimuthCase>& testCase) {
                             return "Azimuth" + testName::number(testCase.param.azimuth);
                         });

TEST(Scroller, DraggingTheThumbFollowsTheRows)
{
    scroller window;
    window.fillFromDocument(distinctPattern());
    activate(window);
    auto* bar = window.findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    ASSERT_NE(bar, nullptr);
    bar->setTracking(false);
    bar->setSliderDown(true);
    bar->setSliderPosition(200);
    EXPECT_EQ(cell(window, "az", 0), azimuthText(200));
    bar->setSliderDown(false);
}

struct DbCase {
    double value;
    const char* dbText;
    const char* shown;
};

void PrintTo(const DbCase& c, std::ostream* out)
{
    *out << c.value;
}

class ScrollerDb : public ::testing::TestWithParam<DbCase> {};

// The values reach the table through the rows handed to the window.
TEST_P(ScrollerDb, TableGivesTheDbTextOfEachValue)
{
    const DbCase& c = GetParam();
    scroller window;
    PatternDocument document = distinctPattern();
    document.verticalField[355] = c.value;
    document.horizontalField[356] = c.value;
    window.fillFromDocument(document);
    EXPECT_EQ(window.rows()[355].vertical, c.value);
    activate(window);
    window.setScrollPosition(350);
    EXPECT_EQ(cell(window, "e", 5), QString::fromLatin1(c.dbText));
    EXPECT_EQ(cell(window, "v", 5), QString::fromLatin1(c.shown));
    EXPECT_EQ(cell(window, "dbh", 6), QString::fromLatin1(c.dbText));
    EXPECT_EQ(cell(window, "h", 6), QString::fromLatin1(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Values, ScrollerDb,
                         ::testing::Values(DbCase{0.0, "-480.000", "0.000"},
                                           // The placeholder of a .pat file's vertical values.
                                           DbCase{1e-9, "-180.000", "0.000"},
                                           DbCase{1.0, "0.000", "1.000"},
                                           DbCase{0.5, "-6.021", "0.500"},
                                           // A negative (phase-inverted) value has the level of its magnitude.
                                           DbCase{-0.5, "-6.021", "-0.500"}),
                         [](const ::testing::TestParamInfo<DbCase>& testCase) {
                             return "Value" + testName::number(testCase.param.value);
                         });

TEST(Scroller, AzimuthsBeyondTheRowsReadAsZero)
{
    scroller window;
    window.clearRows();
    activate(window);
    window.setScrollPosition(3);
    EXPECT_EQ(cell(window, "h", 0), QStringLiteral("0.000"));
    EXPECT_EQ(cell(window, "e", 9), QStringLiteral("-480.000"));
    EXPECT_EQ(cell(window, "az", 9), azimuthText(12));

    window.setRows(std::vector<ValuesRow>(4, ValuesRow{0.5, 0.25}));
    activate(window);
    window.setScrollPosition(2);
    EXPECT_EQ(cell(window, "h", 1), QStringLiteral("0.500"));
    EXPECT_EQ(cell(window, "v", 1), QStringLiteral("0.250"));
    EXPECT_EQ(cell(window, "h", 2), QStringLiteral("0.000"));
    EXPECT_EQ(cell(window, "e", 2), QStringLiteral("-480.000"));
}

struct TooltipCase {
    double value;
    const char* tooltip;
};

void PrintTo(const TooltipCase& c, std::ostream* out)
{
    *out << c.value;
}

class ScrollerTooltip : public ::testing::TestWithParam<TooltipCase> {};

TEST_P(ScrollerTooltip, PointingAtAFieldValueShowsItsPowerFactor)
{
    const TooltipCase& c = GetParam();
    scroller window;
    PatternDocument document = distinctPattern();
    document.horizontalField[2] = c.value;
    document.verticalField[4] = c.value;
    computeDbTexts(document);
    window.fillFromDocument(document);
    QLabel* h = label(window, QStringLiteral("h2"));
    QLabel* v = label(window, QStringLiteral("v4"));
    ASSERT_NE(h, nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(tooltipOver(h), QString::fromLatin1(c.tooltip));
    EXPECT_EQ(tooltipOver(v), QString::fromLatin1(c.tooltip));
}

INSTANTIATE_TEST_SUITE_P(Values, ScrollerTooltip,
                         ::testing::Values(TooltipCase{0.707, "Power Factor: 0.500"},
                                           TooltipCase{0.5, "Power Factor: 0.250"},
                                           // The square of the shown 0.708; 0.7084 squared would give 0.502.
                                           TooltipCase{0.7084, "Power Factor: 0.501"},
                                           TooltipCase{1.0, "Power Factor: 1.000"},
                                           TooltipCase{0.0, "Power Factor: 0.000"}),
                         [](const ::testing::TestParamInfo<TooltipCase>& testCase) {
                             return "Value" + testName::number(testCase.param.value);
                         });

TEST(Scroller, TooltipFollowsTheRowsAfterScrolling)
{
    scroller window;
    PatternDocument document = distinctPattern();
    document.horizontalField[300] = 0.707;
    window.fillFromDocument(document);
    activate(window);
    window.setScrollPosition(300);
    QLabel* h = label(window, QStringLiteral("h0"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(tooltipOver(h), QStringLiteral("Power Factor: 0.500"));
}

TEST(Scroller, DbAndAzimuthLabelsHaveNoTooltip)
{
    scroller window;
    window.fillFromDocument(distinctPattern());
    for (const char* name : {"az1", "dbh1", "e1"}) {
        QLabel* found = label(window, QString::fromLatin1(name));
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(tooltipOver(found).isEmpty()) << name;
    }
}

TEST(Scroller, ClickingAzimuthRefreshesTheTableButNotTheRows)
{
    scroller window;
    window.fillFromDocument(distinctPattern());
    activate(window);
    window.setScrollPosition(0);
    const QString before = cell(window, "h", 3);

    // The rows change (a new fill would); the table keeps the old values
    // until it is refreshed.
    std::vector<ValuesRow> changed = window.rows();
    changed[4].horizontal = 0.25;
    window.setRows(changed);
    window.setScrollPosition(1);
    EXPECT_EQ(cell(window, "h", 3), fixed3(0.005));

    QLabel* azimuth = label(window, QStringLiteral("Label1"));
    ASSERT_NE(azimuth, nullptr);
    window.setScrollPosition(0);
    click(azimuth);
    EXPECT_EQ(cell(window, "h", 3), before);
    EXPECT_EQ(cell(window, "h", 4), fixed3(0.005));

    window.setScrollPosition(1);
    EXPECT_EQ(cell(window, "h", 3), QStringLiteral("0.250"));
    EXPECT_EQ(cell(window, "dbh", 3), QStringLiteral("-12.041"));
}

TEST(Scroller, ActivationRefreshesTheTable)
{
    scroller window;
    window.fillFromDocument(distinctPattern());
    activate(window);
    std::vector<ValuesRow> changed = window.rows();
    changed[20].vertical = 0.1;
    window.setRows(changed);
    activate(window);
    window.setScrollPosition(20);
    EXPECT_EQ(cell(window, "v", 0), QStringLiteral("0.100"));
    EXPECT_EQ(cell(window, "e", 0), QStringLiteral("-20.000"));
}

TEST(Scroller, ShowingRefreshesTheTable)
{
    scroller window;
    window.fillFromDocument(distinctPattern());
    window.show();
    window.setScrollPosition(350);
    EXPECT_EQ(cell(window, "h", 9), fixed3(0.36));
    EXPECT_EQ(cell(window, "dbh", 9), fixed3(20 * std::log10(0.36)));
}

QScrollBar* scrollBar(const scroller& window)
{
    auto* bar = window.findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    EXPECT_NE(bar, nullptr);
    return bar;
}

// A pattern with a field value of 0 in both polarizations at azimuths 0 and
// 355, the lowest dB text the table can show, and the .pat placeholder at 1.
PatternDocument lowestLevels()
{
    PatternDocument document = distinctPattern();
    for (int i : {0, 355}) {
        document.horizontalField[i] = 0;
        document.verticalField[i] = 0;
    }
    document.horizontalField[1] = 1e-9;
    document.verticalField[1] = 1e-9;
    computeDbTexts(document);
    return document;
}

// Whether a label shows its whole text: the text's width in the label's own
// font is within the label.
::testing::AssertionResult showsInFull(const QLabel* cellLabel, const QString& text)
{
    const QFontMetricsF metrics(cellLabel->font(), cellLabel);
    const double width = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right());
    if (width <= cellLabel->contentsRect().width() && metrics.height() <= cellLabel->contentsRect().height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << cellLabel->objectName().toStdString() << " is "
                                         << cellLabel->contentsRect().width() << " x "
                                         << cellLabel->contentsRect().height() << " px, [" << text.toStdString()
                                         << "] needs " << width << " x " << metrics.height();
}

struct ShownCase {
    const char* label;
    int scrollPosition;
    const char* text;
};

void PrintTo(const ShownCase& c, std::ostream* out)
{
    *out << c.label << " at " << c.scrollPosition;
}

class ScrollerCellText : public ::testing::TestWithParam<ShownCase> {};

// The cells keep their size of 700 by 235 twips; the face is chosen so that
// the widest texts are not cut (a cut "-480.000" reads as "480.000", a positive level).
TEST_P(ScrollerCellText, ShowsTheWholeText)
{
    const ShownCase& c = GetParam();
    scroller window;
    window.fillFromDocument(lowestLevels());
    window.setScrollPosition(c.scrollPosition);
    QLabel* found = label(window, QString::fromLatin1(c.label));
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->text(), QString::fromUtf8(c.text));
    EXPECT_TRUE(showsInFull(found, found->text()));
}

INSTANTIATE_TEST_SUITE_P(Values, ScrollerCellText,
                         ::testing::Values(ShownCase{"Label1", 0, "Azimuth"}, ShownCase{"Label2", 0, "  H Pat"},
                                           ShownCase{"Label3", 0, "  V Pat"}, ShownCase{"Label4", 0, "    dB "},
                                           ShownCase{"dbh0", 0, "-480.000"}, ShownCase{"e0", 0, "-480.000"},
                                           ShownCase{"dbh1", 0, "-180.000"}, ShownCase{"e1", 0, "-180.000"},
                                           ShownCase{"e5", 350, "-480.000"}, ShownCase{"dbh5", 350, "-480.000"},
                                           ShownCase{"az9", 350, " 359\u00B0"}),
                         [](const ::testing::TestParamInfo<ShownCase>& testCase) {
                             return std::string(testCase.param.label) + "At"
                                    + std::to_string(testCase.param.scrollPosition);
                         });

TEST(Scroller, EveryCellHoldsTheWidestTextsInItsOwnWidth)
{
    scroller window;
    const QList<QLabel*> labels = window.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 5 + 5 * scroller::rowCount);
    const double dpiX = window.logicalDpiX();
    for (const QLabel* cellLabel : labels) {
        SCOPED_TRACE(cellLabel->objectName().toStdString());
        // Every head and cell is 700 twips wide, whatever the face.
        EXPECT_LE(std::abs(cellLabel->width() - twipsToPixelsF(700, dpiX)), 1.0);
        // The dB text of a value of 0, the .pat placeholder's, the widest
        // head and the last azimuth.
        for (const char* text : {"-480.000", "-180.000", "Azimuth", "    dB ", " 359\u00B0"})
            EXPECT_TRUE(showsInFull(cellLabel, QString::fromUtf8(text)));
    }
}

// Every fill brings the table up to date, so scrolling shows the document as
// it is even when the window was never activated after the change (the
// wheel does not activate a window on X11).
TEST(Scroller, AFillUpdatesTheTableWithoutActivation)
{
    scroller window;
    PatternDocument document = distinctPattern();
    window.fillFromDocument(document);
    activate(window);
    scalePattern(document, ScaleMode::rms);
    computeDbTexts(document);
    window.fillFromDocument(document);

    window.setScrollPosition(340);
    EXPECT_EQ(cell(window, "az", 7), azimuthText(347));
    EXPECT_EQ(cell(window, "h", 7), fixed3(document.horizontalField[347]));
    EXPECT_EQ(cell(window, "v", 7), fixed3(document.verticalField[347]));
    EXPECT_EQ(cell(window, "dbh", 7), QString::fromStdString(document.horizontalDb[347]));
    EXPECT_EQ(cell(window, "e", 7), QString::fromStdString(document.verticalDb[347]));
}

void sendWheel(QWidget* target, int notches)
{
    const QPointF local = QRectF(target->rect()).center();
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

class ScrollerWheel : public ::testing::TestWithParam<const char*> {};

// The wheel over any part of the table scrolls it as over the scroll bar.
TEST_P(ScrollerWheel, ScrollsTheRows)
{
    scroller window;
    window.fillFromDocument(distinctPattern());
    window.show();
    auto* target = window.findChild<QWidget*>(QString::fromLatin1(GetParam()));
    ASSERT_NE(target, nullptr);
    QScrollBar* bar = scrollBar(window);
    ASSERT_NE(bar, nullptr);
    const int step = QApplication::wheelScrollLines();
    ASSERT_GT(step, 0);

    sendWheel(target, 2);
    EXPECT_EQ(bar->value(), 2 * step);
    EXPECT_EQ(cell(window, "az", 0), azimuthText(2 * step));
    EXPECT_EQ(cell(window, "h", 0), fixed3(0.001 * (2 * step + 1)));
    sendWheel(target, -1);
    EXPECT_EQ(bar->value(), step);
    // Past either end the wheel does nothing more.
    sendWheel(target, -5);
    EXPECT_EQ(bar->value(), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, ScrollerWheel,
                         ::testing::Values("h5", "az0", "e9", "Label3", "Panel3D1", "VScroll1"),
                         [](const ::testing::TestParamInfo<const char*>& testCase) {
                             return std::string(testCase.param);
                         });

struct KeyCase {
    const char* name;
    int key;
    int from;
    int to;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScrollerKeys : public ::testing::TestWithParam<KeyCase> {};

// The keys scroll the table from the control that has the keyboard and from
// the Close button alike.
TEST_P(ScrollerKeys, ScrollTheRows)
{
    const KeyCase& c = GetParam();
    for (const char* receiver : {"VScroll1", "Command1"}) {
        SCOPED_TRACE(receiver);
        scroller window;
        window.fillFromDocument(distinctPattern());
        window.show();
        window.setScrollPosition(c.from);
        auto* target = window.findChild<QWidget*>(QString::fromLatin1(receiver));
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        EXPECT_EQ(scrollBar(window)->value(), c.to);
        EXPECT_EQ(cell(window, "az", 0), azimuthText(c.to));
        EXPECT_TRUE(window.isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Values, ScrollerKeys,
                         ::testing::Values(KeyCase{"Down", Qt::Key_Down, 0, 1}, KeyCase{"Up", Qt::Key_Up, 5, 4},
                                           KeyCase{"PageDown", Qt::Key_PageDown, 0, 10},
                                           KeyCase{"PageUp", Qt::Key_PageUp, 25, 15},
                                           KeyCase{"End", Qt::Key_End, 0, 350}, KeyCase{"Home", Qt::Key_Home, 120, 0},
                                           KeyCase{"UpAtTheTop", Qt::Key_Up, 0, 0}),
                         [](const ::testing::TestParamInfo<KeyCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

TEST(Scroller, TheScrollBarTakesTheKeyboard)
{
    scroller window;
    QScrollBar* bar = scrollBar(window);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->focusPolicy(), Qt::StrongFocus);
    window.show();
    window.setFocus();
    EXPECT_EQ(window.focusWidget(), bar);
}

struct CopyCase {
    int azimuth;
    const char* line;
};

// Ctrl+C copies every degree, not only the rows in view: azimuth, values and
// dB texts of both polarizations, tab-separated, one line per degree.
TEST(Scroller, CtrlCCopiesTheWholeTable)
{
    scroller window;
    window.fillFromDocument(lowestLevels());
    window.show();
    window.setScrollPosition(100);
    QApplication::clipboard()->clear();

    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    QApplication::sendEvent(scrollBar(window), &press);

    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 360);
    const CopyCase cases[] = {
        {0, "0\t0.000\t-480.000\t0.000\t-480.000"},
        {1, "1\t0.000\t-180.000\t0.000\t-180.000"},
        {9, "9\t0.010\t-40.000\t0.509\t-5.866"},
        {359, "359\t0.360\t-8.874\t0.859\t-1.320"},
    };
    for (const CopyCase& c : cases)
        EXPECT_EQ(lines[c.azimuth], QString::fromLatin1(c.line)) << c.azimuth;
    for (int i = 0; i < 360; ++i)
        EXPECT_EQ(lines[i].split(QLatin1Char('\t')).size(), 5) << i;
    EXPECT_TRUE(window.isVisible());
}

TEST(Scroller, CloseHidesTheWindowAndKeepsItsContents)
{
    scroller window;
    window.fillFromDocument(distinctPattern());
    window.show();
    ASSERT_TRUE(window.isVisible());
    auto* close = window.findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(close, nullptr);
    click(close);
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(window.rows().size(), 360u);
    EXPECT_EQ(cell(window, "az", 9), azimuthText(9));
    window.show();
    EXPECT_TRUE(window.isVisible());
}

} // namespace
} // namespace lobex
