// The values window: ten rows written from the document by a fill and from
// the window's own table by scrolling, dB texts in the "0.000" form, power
// factor tooltips from the value as shown, refresh on activation and on
// clicking "Azimuth", and Close hiding the window.

#include "tests/support/WidgetEvents.h"
#include "tests/support/TestCaseNames.h"
#include "viewer/core/NumberText.h"
#include "viewer/core/PatternDocument.h"
#include "viewer/core/PatternStatistics.h"
#include "viewer/core/Scaling.h"
#include "viewer/sheet/Twips.h"
#include "viewer/values/scroller.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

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

TEST(Scroller, FillWritesTheListsAsPlainNumberTexts)
{
    scroller window;
    PatternDocument document = distinctPattern();
    document.verticalField[7] = 1e-9;
    window.List1 = QStringList{QStringLiteral("stale")};
    window.fillFromDocument(document);

    ASSERT_EQ(window.List1.size(), 360);
    ASSERT_EQ(window.List2.size(), 360);
    EXPECT_EQ(window.List1[7], QStringLiteral("1E-09"));
    EXPECT_EQ(window.List1[0], QStringLiteral("0.5"));
    EXPECT_EQ(window.List2[0], QStringLiteral("0.001"));
    EXPECT_EQ(window.List2[359], QString::fromStdString(plainNumberText(document.horizontalField[359])));

    window.clearLists();
    EXPECT_TRUE(window.List1.isEmpty());
    EXPECT_TRUE(window.List2.isEmpty());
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
    const char* listText; // as the list holds it
    const char* dbText;
    const char* shown;
};

void PrintTo(const DbCase& c, std::ostream* out)
{
    *out << c.listText;
}

class ScrollerDb : public ::testing::TestWithParam<DbCase> {};

// The values reach the table through the lists and come back as numbers.
TEST_P(ScrollerDb, TableGivesTheDbTextOfEachValue)
{
    const DbCase& c = GetParam();
    scroller window;
    PatternDocument document = distinctPattern();
    document.verticalField[355] = c.value;
    document.horizontalField[356] = c.value;
    window.fillFromDocument(document);
    EXPECT_EQ(window.List1[355], QString::fromLatin1(c.listText));
    activate(window);
    window.setScrollPosition(350);
    EXPECT_EQ(cell(window, "e", 5), QString::fromLatin1(c.dbText));
    EXPECT_EQ(cell(window, "v", 5), QString::fromLatin1(c.shown));
    EXPECT_EQ(cell(window, "dbh", 6), QString::fromLatin1(c.dbText));
    EXPECT_EQ(cell(window, "h", 6), QString::fromLatin1(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Values, ScrollerDb,
                         ::testing::Values(DbCase{0.0, "0", "-480.000", "0.000"},
                                           // The placeholder of a .pat file's vertical values.
                                           DbCase{1e-9, "1E-09", "-180.000", "0.000"},
                                           DbCase{1.0, "1", "0.000", "1.000"},
                                           DbCase{0.5, "0.5", "-6.021", "0.500"},
                                           // A negative (phase-inverted) value has the level of its magnitude.
                                           DbCase{-0.5, "-0.5", "-6.021", "-0.500"}),
                         [](const ::testing::TestParamInfo<DbCase>& testCase) {
                             return "Value" + testName::number(testCase.param.value);
                         });

TEST(Scroller, EmptyListsReadAsZero)
{
    scroller window;
    window.clearLists();
    activate(window);
    window.setScrollPosition(3);
    EXPECT_EQ(cell(window, "h", 0), QStringLiteral("0.000"));
    EXPECT_EQ(cell(window, "e", 9), QStringLiteral("-480.000"));
    EXPECT_EQ(cell(window, "az", 9), azimuthText(12));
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

    // The lists change (a new fill would); the table keeps the old values
    // until it is refreshed.
    window.List2[4] = QStringLiteral("0.25");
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
    window.List1[20] = QStringLiteral("0.1");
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
    EXPECT_EQ(window.List1.size(), 360);
    EXPECT_EQ(cell(window, "az", 9), azimuthText(9));
    window.show();
    EXPECT_TRUE(window.isVisible());
}

} // namespace
} // namespace lobex
