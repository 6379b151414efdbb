// The painter surface: lines go through the user scale with widths in
// draw-width pixels, texts are anchored at the mapped point and drawn in
// points, untransformed, and measured on the device they are drawn on;
// boxes, pictures and clearing.

#include "viewer/sheet/PainterSheetSurface.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace lobex {
namespace {

class PainterSurfaceTest : public testing::Test {
protected:
    PainterSurfaceTest() : image(419, 457, QImage::Format_RGB32)
    {
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        painter = std::make_unique<QPainter>(&image);
        surface = std::make_unique<PainterSheetSurface>(*painter, device);
    }

    const QImage& finished()
    {
        surface.reset();
        painter->end();
        return image;
    }

    QPoint pixelOf(SheetPoint p) const
    {
        const SheetPoint d = device.toDevice(p);
        return {static_cast<int>(std::floor(d.x)), static_cast<int>(std::floor(d.y))};
    }

    // The box around every pixel that is not white.
    static QRect inkBox(const QImage& image)
    {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    SheetDevice device = SheetDevice::screenSheet(96);
    QImage image;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<PainterSheetSurface> surface;
};

TEST_F(PainterSurfaceTest, LinesGoThroughTheUserScale)
{
    surface->setDrawWidth(2);
    surface->line({1000, 8000}, {14000, 8000}, sheetColors::red);
    const QImage& result = finished();
    const QPoint middle = pixelOf({7000, 8000});
    EXPECT_EQ(middle, QPoint(197, 215));
    const QColor onLine = result.pixelColor(middle);
    EXPECT_GT(onLine.red(), 200);
    EXPECT_LT(onLine.green(), 100);
    EXPECT_EQ(result.pixel(middle + QPoint(0, 4)), qRgb(255, 255, 255));
    const QRect ink = inkBox(result);
    EXPECT_NEAR(ink.left(), 1000 * device.scaleX, 2);
    EXPECT_NEAR(ink.right(), 14000 * device.scaleX, 2);
    EXPECT_LE(ink.height(), 4);
}

TEST_F(PainterSurfaceTest, ConnectedSegmentsKeepTheirOwnColours)
{
    // Segments that continue each other are drawn as one stroke per colour.
    surface->setDrawWidth(2);
    surface->line({1000, 8000}, {4000, 8000}, sheetColors::black);
    surface->lineTo({7000, 8000}, sheetColors::black);
    surface->lineTo({10000, 8000}, sheetColors::red);
    surface->lineTo({13000, 8000}, sheetColors::black);
    surface->flush();
    const QImage& result = finished();
    EXPECT_EQ(result.pixelColor(pixelOf({5500, 8000})).red(), result.pixelColor(pixelOf({5500, 8000})).blue());
    EXPECT_LT(result.pixelColor(pixelOf({5500, 8000})).red(), 100);
    EXPECT_GT(result.pixelColor(pixelOf({8500, 8000})).red(), 200);
    EXPECT_LT(result.pixelColor(pixelOf({8500, 8000})).green(), 100);
    EXPECT_LT(result.pixelColor(pixelOf({11500, 8000})).red(), 100);
}

TEST_F(PainterSurfaceTest, ZeroLengthLinePlotsAPoint)
{
    surface->setDrawWidth(4);
    surface->line({7000, 6500}, {7000, 6500}, sheetColors::black);
    const QImage& result = finished();
    const QRect ink = inkBox(result);
    ASSERT_FALSE(ink.isNull());
    EXPECT_TRUE(ink.contains(pixelOf({7000, 6500})));
    EXPECT_LE(ink.width(), 6);
}

TEST_F(PainterSurfaceTest, TextIsMeasuredAndDrawnInPointsOnTheDevice)
{
    surface->setFontName("Arial");
    surface->setFontSize(40);
    surface->setBold(false);
    QFont font("Arial");
    font.setPointSizeF(40);
    const QFontMetricsF metrics(font, &image);

    EXPECT_NEAR(surface->textWidth("HHHH"), metrics.horizontalAdvance("HHHH") / device.scaleX, 1e-6);
    EXPECT_NEAR(surface->textHeight("HHHH"), metrics.height() / device.scaleY, 1e-6);

    surface->setCurrentPoint({1000, 1000});
    surface->printText("HHHH");
    // The current point moves down one text height.
    EXPECT_NEAR(surface->currentPoint().y, 1000 + metrics.height() / device.scaleY, 1e-6);

    // The ink of the text is as big as the font makes it at 96 dpi: not
    // stretched by the sheet's two unit lengths.
    const QRect ink = inkBox(finished());
    const QRectF tight = metrics.tightBoundingRect("HHHH");
    EXPECT_NEAR(ink.width(), tight.width(), 3);
    EXPECT_NEAR(ink.height(), tight.height(), 3);
    const SheetPoint anchor = device.toDevice({1000, 1000});
    EXPECT_NEAR(ink.top(), anchor.y + metrics.ascent() + tight.top(), 2);
    EXPECT_NEAR(ink.left(), anchor.x + tight.left(), 2);
}

TEST_F(PainterSurfaceTest, FilledAndOutlinedBoxes)
{
    surface->drawBox({1000, 1000}, {5000, 5000}, sheetColors::darkRed, 1, true);
    surface->drawBox({8000, 8000}, {12000, 12000}, sheetColors::navy, 1, false);
    const QImage& result = finished();
    EXPECT_EQ(result.pixel(pixelOf({3000, 3000})), qRgb(128, 0, 0));
    EXPECT_EQ(result.pixel(pixelOf({10000, 10000})), qRgb(255, 255, 255));
    EXPECT_NE(result.pixel(pixelOf({8000, 10000})), qRgb(255, 255, 255));
}

TEST_F(PainterSurfaceTest, PictureIsScaledIntoItsRectangle)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 128, 0));
    const QString path = folder.filePath("picture.png");
    ASSERT_TRUE(picture.save(path));
    surface->drawPicture(path.toStdString(), {2000, 2000}, 4000, 2000);
    surface->drawPicture(":/no/such/picture.png", {9000, 9000}, 4000, 2000);
    const QRect ink = inkBox(finished());
    EXPECT_NEAR(ink.left(), 2000 * device.scaleX, 1.5);
    EXPECT_NEAR(ink.right(), 6000 * device.scaleX, 1.5);
    EXPECT_NEAR(ink.top(), 2000 * device.scaleY, 1.5);
    EXPECT_NEAR(ink.bottom(), 4000 * device.scaleY, 1.5);
}

TEST_F(PainterSurfaceTest, ClearWhitensEverything)
{
    surface->setDrawWidth(3);
    surface->line({0, 0}, {14867, 16965}, sheetColors::black);
    surface->clear();
    EXPECT_TRUE(inkBox(finished()).isNull());
}

TEST_F(PainterSurfaceTest, TextBoxWrapsAndCuts)
{
    const SheetFont font{"Arial", 7.5, true, false, false};
    const std::string words = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
    surface->drawTextBox({1000, 1000}, 3000, 800, words, font, sheetColors::navy, sheetColors::white,
                          PainterSheetSurface::Wrap::words);
    const QRect ink = inkBox(finished());
    ASSERT_FALSE(ink.isNull());
    EXPECT_LE(ink.right(), std::ceil(4000 * device.scaleX));
    EXPECT_LE(ink.bottom(), std::ceil(1800 * device.scaleY));
    // More than one line fits and is used.
    EXPECT_GT(ink.height(), QFontMetricsF(toQFont(font), &image).height());
}

TEST_F(PainterSurfaceTest, TextBoxWithoutWrapKeepsOneLine)
{
    const SheetFont font{"Arial", 8.25, false, false, true};
    surface->drawTextBox({1000, 1000}, 3000, 2000, "a label far too long for its narrow box", font, sheetColors::navy,
                         sheetColors::white, PainterSheetSurface::Wrap::none);
    const QRect ink = inkBox(finished());
    ASSERT_FALSE(ink.isNull());
    EXPECT_LE(ink.height(), QFontMetricsF(toQFont(font), &image).height() + 1);
    EXPECT_LE(ink.right(), std::ceil(4000 * device.scaleX));
}

} // namespace
} // namespace lobex
