// The screen sheet widget: 6285 x 6855 twips at the screen's logical DPI, a
// retained image at the device pixel ratio that repaints only show, and a
// surface in sheet units; at a zoom factor the sheet is drawn again at the
// zoomed resolution and at actual size it is today's sheet; over the chart
// a readout follows the pointer and a click reports the azimuth, with
// nothing drawn onto the sheet.

#include "viewer/sheetview/SheetView.h"

#include "geometry/Twips.h"
#include "tests/support/TestCaseNames.h"
#include "tests/support/WidgetEvents.h"
#include "sheet/AngleTables.h"
#include "sheet/ChartReadout.h"
#include "sheet/qt/PainterSheetSurface.h"
#include "sheet/PatternSheet.h"
#include "sheet/SheetDevice.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>

#include <cmath>
#include <numbers>
#include <vector>

namespace lobex {
namespace {

int inkPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == qRgb(255, 255, 255) ? 0 : 1;
    return count;
}

TEST(SheetViewTest, SizeInTwipsAtTheLogicalDpi)
{
    SheetView view;
    const double dpi = view.logicalDpiX();
    EXPECT_EQ(view.width(), twipsToPixels(6285, dpi));
    EXPECT_EQ(view.height(), twipsToPixels(6855, dpi));
    EXPECT_EQ(view.image().devicePixelRatio(), view.devicePixelRatioF());
    EXPECT_GE(view.image().width(), view.width());
    EXPECT_EQ(inkPixels(view.image()), 0);
}

TEST(SheetViewTest, DrawingIsRetainedAndShown)
{
    SheetView view;
    SheetSurface& surface = view.surface();
    surface.setDrawWidth(2);
    surface.line({0, 8482.6}, {14867.3, 8482.6}, sheetColors::navy);
    surface.setCurrentPoint({1000, 1000});
    surface.printText("Retained");

    // What a repaint shows is the image, line and text included.
    const QImage shown = view.grab().toImage();
    ASSERT_EQ(shown.size(), view.size() * view.devicePixelRatioF());
    const int middleRow = shown.height() / 2;
    int navyInRow = 0;
    for (int x = 0; x < shown.width(); ++x)
        navyInRow += qBlue(shown.pixel(x, middleRow)) > 100 && qRed(shown.pixel(x, middleRow)) < 100 ? 1 : 0;
    EXPECT_GT(navyInRow, shown.width() * 9 / 10);
    EXPECT_GT(inkPixels(shown.copy(0, 0, shown.width() / 3, shown.height() / 8)), 20);

    view.clearSheet();
    EXPECT_EQ(inkPixels(view.grab().toImage()), 0);
}

// A pattern with a lobe, values known at 45 degrees, and a tower diagram.
PatternDocument lobeDocument()
{
    PatternDocument document;
    for (int i = 0; i < 360; ++i) {
        const double radians = i * std::numbers::pi / 180.0;
        document.horizontalField[static_cast<std::size_t>(i)] = 0.6 + 0.4 * std::cos(radians);
        document.verticalField[static_cast<std::size_t>(i)] = 0.3 + 0.1 * std::sin(radians);
    }
    document.horizontalField[45] = 0.707;
    document.verticalField[45] = 0.5;
    return document;
}

// The widget point over a sheet point at a compass bearing and a distance
// from the chart centre, for a view at a zoom factor.
QPointF widgetPoint(const SheetView& view, double bearing, double distance)
{
    const double radians = bearing * std::numbers::pi / 180.0;
    const SheetDevice device = SheetDevice::screenSheet(view.logicalDpiX() * view.zoom());
    const SheetPoint p = device.toDevice({7000 + distance * std::sin(radians), 6500 - distance * std::cos(radians)});
    return {p.x, p.y};
}

// The sheet drawn straight onto an image at a resolution, as the exports
// draw it: what a view zoomed to that resolution must show.
QImage drawnAtDpi(PatternDocument document, const AngleTables& tables, double dpi)
{
    QImage image(twipsToPixels(6285, dpi), twipsToPixels(6855, dpi), QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterSheetSurface surface(painter, SheetDevice::screenSheet(dpi));
    drawPatternSheetContent(surface, document, tables);
    surface.flush();
    return image;
}

QImage drawnOnView(SheetView& view, PatternDocument document, const AngleTables& tables)
{
    view.clearSheet();
    drawPatternSheetContent(view.surface(), document, tables);
    view.surface().flush();
    return view.image().copy();
}

class SheetViewZoomTest : public testing::TestWithParam<double> {};

TEST_P(SheetViewZoomTest, RedrawnAtTheZoomedResolution)
{
    const double zoom = GetParam();
    const AngleTables tables = AngleTables::build();
    SheetView view;
    if (view.devicePixelRatioF() != 1.0)
        GTEST_SKIP() << "the comparison image is drawn at a device pixel ratio of 1";
    const double dpi = view.logicalDpiX();
    // Qt draws the first text of a large face in a process a little
    // differently from every later one: draw once before comparing.
    drawnAtDpi(lobeDocument(), tables, dpi * zoom);
    const QImage expected = drawnAtDpi(lobeDocument(), tables, dpi * zoom);
    view.setZoom(zoom);
    EXPECT_EQ(view.zoom(), zoom);
    EXPECT_EQ(view.size(), QSize(twipsToPixels(6285, dpi * zoom), twipsToPixels(6855, dpi * zoom)));
    // Vector drawing at the zoomed resolution, not today's image scaled.
    const QImage zoomed = drawnOnView(view, lobeDocument(), tables);
    EXPECT_TRUE(zoomed == expected);
}

INSTANTIATE_TEST_SUITE_P(Factors, SheetViewZoomTest, testing::Values(0.5, 1.5, 2.0, 4.0),
                         [](const testing::TestParamInfo<double>& testCase) {
                             return "Zoom" + testName::number(testCase.param * 100);
                         });

TEST(SheetViewTest, ActualSizeAfterZoomingIsTodaysSheet)
{
    const AngleTables tables = AngleTables::build();
    SheetView today;
    const QImage todays = drawnOnView(today, lobeDocument(), tables);

    SheetView view;
    drawnOnView(view, lobeDocument(), tables);
    view.setZoom(2.0);
    EXPECT_NE(view.size(), today.size());
    // The new size starts white: the old drawing is not scaled up.
    EXPECT_EQ(inkPixels(view.image()), 0);
    drawnOnView(view, lobeDocument(), tables);
    view.setZoom(1.0);
    EXPECT_EQ(view.size(), today.size());
    const QImage back = drawnOnView(view, lobeDocument(), tables);
    EXPECT_TRUE(back == todays);
}

struct ReadoutMove {
    const char* name;
    double bearing;
    double distance;
    int azimuth; // -1: no readout
};

class SheetViewReadoutTest : public testing::TestWithParam<std::tuple<ReadoutMove, double>> {};

TEST_P(SheetViewReadoutTest, TooltipFollowsThePointerOverTheChart)
{
    const auto& [move, zoom] = GetParam();
    const PatternDocument document = lobeDocument();
    FieldArray reference{};
    reference[45] = 1.0;
    SheetView view;
    view.setZoom(zoom);
    view.setReadoutDocument(&document);
    view.setReferenceField(&reference);
    view.show();
    const QImage before = view.image().copy();

    test::moveMouse(&view, widgetPoint(view, move.bearing, move.distance));
    const QLabel* tip = view.readoutTip();
    if (move.azimuth < 0) {
        EXPECT_TRUE(tip == nullptr || !tip->isVisible());
    } else {
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->isVisible());
        const auto expected = readChart(view.sheetPointAt(widgetPoint(view, move.bearing, move.distance)),
                                        screenChartArea, document, &reference);
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(expected->azimuth, move.azimuth);
        EXPECT_EQ(tip->text().toStdString(), readoutText(*expected));
    }
    // Nothing is drawn onto the sheet.
    EXPECT_TRUE(view.image() == before);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SheetViewReadoutTest,
    testing::Combine(testing::Values(ReadoutMove{"NorthEast", 45, 2500, 45}, ReadoutMove{"SouthEast", 120, 4000, 120},
                                     ReadoutMove{"SouthWest", 200, 1500, 200},
                                     ReadoutMove{"NorthWest", 300, 4500, 300}, ReadoutMove{"Seam", 359.7, 3000, 0},
                                     ReadoutMove{"Centre", 0, 0, -1}, ReadoutMove{"OutsideTheRing", 45, 5600, -1}),
                     testing::Values(1.0, 2.0)),
    [](const testing::TestParamInfo<std::tuple<ReadoutMove, double>>& testCase) {
        return std::string(std::get<0>(testCase.param).name) + "_Zoom"
               + testName::number(std::get<1>(testCase.param) * 100);
    });

// A fast move of 60 px down and to the right lands the pointer on the tip
// that still stands at the last place: the pointer passes through the tip,
// and where the window system reports a leave all the same, the readout
// stays and moves away from under the pointer.
TEST(SheetViewTest, ReadoutStaysWhenThePointerLandsOnTheTip)
{
    const PatternDocument document = lobeDocument();
    SheetView view;
    view.setReadoutDocument(&document);
    view.show();

    const QPointF start = widgetPoint(view, 120, 1000);
    test::moveMouse(&view, start);
    const QLabel* tip = view.readoutTip();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->isVisible());
    EXPECT_TRUE(tip->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(tip->windowFlags().testFlag(Qt::WindowTransparentForInput));

    const QPoint landing = view.mapToGlobal(start.toPoint() + QPoint(60, 60));
    ASSERT_TRUE(tip->frameGeometry().contains(landing)) << "the move does not land on the tip";
    ASSERT_TRUE(view.rect().contains(view.mapFromGlobal(landing)));
    QCursor::setPos(landing);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_TRUE(tip->isVisible()) << "the readout went while the pointer is over the sheet";
    EXPECT_FALSE(tip->frameGeometry().contains(landing)) << "the tip stays under the pointer";
}

TEST(SheetViewTest, ReadoutMovesWithThePointerAndLeavesWithIt)
{
    const PatternDocument document = lobeDocument();
    SheetView view;
    view.setReadoutDocument(&document);
    view.show();

    test::moveMouse(&view, widgetPoint(view, 45, 2000));
    ASSERT_NE(view.readoutTip(), nullptr);
    const QPoint first = view.readoutTip()->pos();
    // The same azimuth further out: the same text, the tip goes along.
    test::moveMouse(&view, widgetPoint(view, 45, 4000));
    EXPECT_TRUE(view.readoutTip()->isVisible());
    EXPECT_NE(view.readoutTip()->pos(), first);
    EXPECT_TRUE(view.readoutTip()->text().startsWith(QStringLiteral("Azimuth: 45")));
    // Without a reference there is no reference line.
    EXPECT_FALSE(view.readoutTip()->text().contains(QStringLiteral("Reference")));

    // The pointer leaves the sheet.
    QCursor::setPos(view.mapToGlobal(QPoint(-50, -50)));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(view.readoutTip()->isVisible());

    // A zoom moves the chart from under the pointer.
    test::moveMouse(&view, widgetPoint(view, 45, 2000));
    EXPECT_TRUE(view.readoutTip()->isVisible());
    view.setZoom(2.0);
    EXPECT_FALSE(view.readoutTip()->isVisible());

    // No pattern, no readout.
    view.setReadoutDocument(nullptr);
    test::moveMouse(&view, widgetPoint(view, 45, 2000));
    EXPECT_FALSE(view.readoutTip()->isVisible());
}

TEST(SheetViewTest, ClickReportsTheAzimuthUnderThePointer)
{
    const PatternDocument document = lobeDocument();
    SheetView view;
    view.setZoom(1.5);
    std::vector<int> clicked;
    view.setAzimuthClickHandler([&](int azimuth) { clicked.push_back(azimuth); });

    // Without a pattern a click reads nothing.
    test::clickAt(&view, widgetPoint(view, 90, 3000));
    EXPECT_TRUE(clicked.empty());

    view.setReadoutDocument(&document);
    test::clickAt(&view, widgetPoint(view, 90, 3000));
    test::clickAt(&view, widgetPoint(view, 359.8, 1000));
    test::clickAt(&view, widgetPoint(view, 0, 0));        // the centre
    test::clickAt(&view, widgetPoint(view, 250, 5600));   // outside the ring
    test::clickAt(&view, widgetPoint(view, 251.2, 4900));
    EXPECT_EQ(clicked, (std::vector<int>{90, 0, 251}));
}

} // namespace
} // namespace lobex
