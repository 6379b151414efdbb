// The screen sheet widget: 6285 x 6855 twips at the screen's logical DPI, a
// retained image at the device pixel ratio that repaints only show, and a
// surface in sheet units.

#include "viewer/sheet/qt/SheetView.h"

#include "geometry/Twips.h"

#include <gtest/gtest.h>

#include <QImage>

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

} // namespace
} // namespace lobex
