// The painter surface: lines go through the user scale with widths in
// draw-width pixels, texts are anchored at the mapped point and drawn in
// points, untransformed, and measured on the device they are drawn on;
// boxes, pictures and clearing. A dash-dot line keeps the same physical
// pattern at every resolution and runs on across connected segments.

#include "sheet/qt/PainterSheetSurface.h"
#include "sheet/qt/PolylineClip.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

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

// Lines are cut to a rectangle before they reach the painter: inside it
// nothing moves, a crossing segment ends on the edge and breaks the line.
struct ClipCase {
    const char* name;
    std::vector<QPointF> line;
    std::vector<std::vector<QPointF>> pieces;
};

class ClipPolyline : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipPolyline, KeepsWhatIsInsideTheRectangle)
{
    const QRectF rect(0, 0, 100, 50);
    std::vector<std::vector<QPointF>> got;
    for (const QPolygonF& piece : clipPolyline(QPolygonF(QList<QPointF>(GetParam().line.begin(), GetParam().line.end())), rect))
        got.emplace_back(piece.begin(), piece.end());
    EXPECT_EQ(got, GetParam().pieces);
}

constexpr double infinity = std::numeric_limits<double>::infinity();

const ClipCase clipCases[] = {
    {"Inside", {{10, 10}, {90, 40}, {20, 30}}, {{{10, 10}, {90, 40}, {20, 30}}}},
    {"OnTheEdge", {{0, 0}, {100, 0}, {100, 50}}, {{{0, 0}, {100, 0}, {100, 50}}}},
    {"Leaves", {{10, 10}, {50, 10}, {1e12, 10}}, {{{10, 10}, {50, 10}, {100, 10}}}},
    {"Enters", {{-1e12, 20}, {50, 20}, {60, 30}}, {{{0, 20}, {50, 20}, {60, 30}}}},
    {"LeavesAndComesBack", {{50, 10}, {50, 1e15}, {60, 10}, {70, 20}},
     {{{50, 10}, {50, 50}}, {{60 - 10 * 40 / (1e15 - 10), 50}, {60, 10}, {70, 20}}}},
    {"CrossesBothEdges", {{-100, 25}, {200, 25}}, {{{0, 25}, {100, 25}}}},
    {"WhollyOutside", {{-10, -10}, {-5, 200}, {300, 300}}, {}},
    {"NotFinite", {{10, 10}, {infinity, 10}, {20, 20}, {30, 20}}, {{{20, 20}, {30, 20}}}},
    {"LonePointInside", {{5, 5}}, {{{5, 5}}}},
    {"LonePointOutside", {{500, 5}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Lines, ClipPolyline, testing::ValuesIn(clipCases),
                         [](const testing::TestParamInfo<ClipCase>& param) { return std::string(param.param.name); });

TEST(GenerousClipRect, GrowsByATenthOfTheLargerSide)
{
    EXPECT_EQ(generousClipRect(QRectF(0, 0, 400, 300)), QRectF(-40, -40, 480, 380));
}

// The surface draws exactly what the painter drew before for lines that
// reach far outside the image, and a pattern of huge values draws as lines
// running off the image, which is what it is.
class FarLines : public PainterSurfaceTest {
protected:
    // The same segments straight on a painter, in the surface's pen.
    QImage drawnDirectly(const std::vector<std::pair<SheetPoint, SheetPoint>>& segments, int width) const
    {
        QImage direct(image.size(), image.format());
        direct.setDotsPerMeterX(image.dotsPerMeterX());
        direct.setDotsPerMeterY(image.dotsPerMeterY());
        direct.fill(Qt::white);
        QPainter direct_painter(&direct);
        direct_painter.setRenderHint(QPainter::Antialiasing, device.antialiased);
        direct_painter.setPen(QPen(QColor(255, 0, 0), width * device.drawWidthPixel, Qt::SolidLine, Qt::RoundCap,
                            Qt::BevelJoin));
        QPolygonF line;
        for (const auto& [a, b] : segments) {
            const SheetPoint from = device.toDevice(a);
            const SheetPoint to = device.toDevice(b);
            if (line.isEmpty())
                line.append(QPointF(from.x, from.y));
            line.append(QPointF(to.x, to.y));
        }
        direct_painter.drawPolyline(line);
        direct_painter.end();
        return direct;
    }

    // A trace from the centre out to far points and back, as a polar chart
    // draws values that alternate between 0 and `far` sheet units.
    static std::vector<std::pair<SheetPoint, SheetPoint>> star(double far, int spokes)
    {
        const SheetPoint centre{7000, 8000};
        std::vector<std::pair<SheetPoint, SheetPoint>> segments;
        SheetPoint at = centre;
        for (int i = 0; i < spokes; ++i) {
            const double angle = i * 2 * 3.14159 / spokes;
            const SheetPoint out{centre.x + far * std::cos(angle), centre.y + far * std::sin(angle)};
            segments.push_back({at, out});
            segments.push_back({out, centre});
            at = centre;
        }
        return segments;
    }

    // The largest difference of a colour channel between two images: the
    // antialiased edges of a cut line may round up to 8 of 255 levels apart
    // from the uncut one (the painter's coverage of a shorter stroke).
    struct Difference {
        int largest = 0;
    };
    static Difference compare(const QImage& a, const QImage& b)
    {
        Difference difference;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                difference.largest = std::max({difference.largest, std::abs(qRed(p) - qRed(q)),
                                               std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            }
        }
        return difference;
    }

    const QImage& drawnBySurface(const std::vector<std::pair<SheetPoint, SheetPoint>>& segments, int width)
    {
        surface->setDrawWidth(width);
        for (const auto& [a, b] : segments)
            surface->line(a, b, SheetColor{255, 0, 0});
        return finished();
    }
};

class FarLinesAt : public FarLines, public testing::WithParamInterface<double> {};

TEST_P(FarLinesAt, SameImageAsTheUnclippedPainterWithinTheImage)
{
    // Out beyond the cut, yet near enough for the painter to draw in time.
    const auto segments = star(GetParam() * 14867.3, 36);
    const QImage direct = drawnDirectly(segments, 2);
    const QImage& mine = drawnBySurface(segments, 2);
    const Difference difference = compare(mine, direct);
    EXPECT_LE(difference.largest, 8);
}

INSTANTIATE_TEST_SUITE_P(Widths, FarLinesAt, testing::Values(1.0, 4.0));

TEST_F(FarLines, HugeValuesDrawAsLinesRunningOffTheImage)
{
    // Values of 1e12 times the chart draw what values 5 widths out draw:
    // both run straight off the image along the same spokes.
    const auto huge = star(1e15, 12);
    const auto near = star(5 * 14867.3, 12);
    const QImage expected = drawnDirectly(near, 3);
    const QImage& result = drawnBySurface(huge, 3);
    const Difference difference = compare(result, expected);
    EXPECT_LE(difference.largest, 8);
    EXPECT_NE(result.pixel(pixelOf({7000 + 3000, 8000})), qRgb(255, 255, 255));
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

// A wrapped box reads no more than its reach of a text: two texts that agree
// in that many bytes draw the same pixels, two that differ within it do not.
TEST_F(PainterSurfaceTest, TextBoxReadsNoMoreThanItsReach)
{
    const SheetFont font{"Arial", 7.5, true, false, false};
    const std::size_t reach = surface->textBoxReach(3000, 800, font, PainterSheetSurface::Wrap::words);
    ASSERT_LT(reach, 100000u);
    EXPECT_EQ(surface->textBoxReach(3000, 800, font, PainterSheetSurface::Wrap::none), std::string::npos);
    std::string words;
    while (words.size() < 2 * reach)
        words += "seven eight nine ";
    const auto drawn = [&](const std::string& text) {
        surface.reset();
        if (painter->isActive())
            painter->end();
        image = QImage(image.size(), QImage::Format_RGB32);
        painter = std::make_unique<QPainter>(&image);
        surface = std::make_unique<PainterSheetSurface>(*painter, device);
        surface->clear();
        surface->drawTextBox({1000, 1000}, 3000, 800, text, font, sheetColors::navy, sheetColors::white,
                             PainterSheetSurface::Wrap::words);
        return finished();
    };
    const QImage whole = drawn(words);
    EXPECT_EQ(drawn(words.substr(0, reach) + " other words after the reach"), whole);
    EXPECT_NE(drawn("other words " + words.substr(0, reach)), whole);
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

// Runs of ink along a horizontal line two inches long on an output, drawn
// in three connected segments in a line style: the lengths of the inked and
// of the blank runs, in 1/96 inch.
struct InkRuns {
    std::vector<double> inked;
    std::vector<double> blank;
};

// An output the sheets are drawn on, as an image at its resolution.
struct LineOutput {
    const char* name;
    SheetDevice device;
    double dpi;          // pixels per inch of the image
    double unitsPerInch; // user units per inch
};

void PrintTo(const LineOutput& output, std::ostream* os)
{
    *os << output.name;
}

InkRuns inkRunsOfLine(const LineOutput& output, SheetLineStyle style)
{
    const SheetDevice& device = output.device;
    const double left = 1000;
    const double right = left + 2 * output.unitsPerInch;
    const double y = 1000;
    QImage image(static_cast<int>(std::ceil((right + left) * device.scaleX)),
                 static_cast<int>(std::ceil(2 * y * device.scaleY)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PainterSheetSurface surface(painter, device);
        surface.setLineStyle(style);
        surface.line({left, y}, {left + (right - left) / 3, y}, SheetColor{0, 128, 0});
        surface.lineTo({left + 2 * (right - left) / 3, y}, SheetColor{0, 128, 0});
        surface.lineTo({right, y}, SheetColor{0, 128, 0});
        surface.flush();
    }
    const int row = static_cast<int>(std::floor(device.toDevice({0, y}).y));
    const int first = static_cast<int>(std::ceil(device.toDevice({left, y}).x));
    const int last = static_cast<int>(std::floor(device.toDevice({right, y}).x)) - 1;
    const auto inked = [&](int x) {
        // Ink above half strength in the line's rows.
        for (int r = row - 1; r <= row + 1; ++r)
            if (QColor(image.pixel(x, r)).red() < 128)
                return true;
        return false;
    };
    InkRuns runs;
    const double pixelsPer96th = output.dpi / 96;
    int start = first;
    for (int x = first + 1; x <= last + 1; ++x) {
        if (x <= last && inked(x) == inked(start))
            continue;
        (inked(start) ? runs.inked : runs.blank).push_back((x - start) / pixelsPer96th);
        start = x;
    }
    return runs;
}

// The screen sheet is 14867.3 units across 6285 twips; pages are in twips.
constexpr double screenUnitsPerInch = 14867.3 / (6285.0 / 1440.0);

class DashDotLine : public testing::TestWithParam<LineOutput> {};

TEST_P(DashDotLine, DashesAndDotsOfTheSameLengthOnEveryOutput)
{
    const InkRuns runs = inkRunsOfLine(GetParam(), SheetLineStyle::dashDot);
    // Dash 6, gap 3, dot 1, gap 3: a period of 13/96 inch, about 14.8
    // periods in two inches, every one a dash and a dot.
    ASSERT_GE(runs.inked.size(), 28u);
    ASSERT_LE(runs.inked.size(), 30u);
    ASSERT_GE(runs.blank.size(), runs.inked.size() - 1);
    // The runs inside the line, away from its ends: alternately a dash and a
    // dot, gaps between them.
    for (std::size_t i = 1; i + 1 < runs.inked.size(); ++i) {
        SCOPED_TRACE(i);
        const double expected = i % 2 == 0 ? 6 : 1;
        EXPECT_NEAR(runs.inked[i], expected, 1.01);
    }
    for (std::size_t i = 1; i + 1 < runs.blank.size(); ++i)
        EXPECT_NEAR(runs.blank[i], 3, 1.01) << i;
}

TEST_P(DashDotLine, SolidLineIsOneRun)
{
    const InkRuns runs = inkRunsOfLine(GetParam(), SheetLineStyle::solid);
    EXPECT_EQ(runs.inked.size(), 1u);
    EXPECT_TRUE(runs.blank.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, DashDotLine,
    testing::Values(LineOutput{"Screen96", SheetDevice::screenSheet(96), 96, screenUnitsPerInch},
                    LineOutput{"Screen192", SheetDevice::screenSheet(192), 192, screenUnitsPerInch},
                    LineOutput{"Printer300", SheetDevice::printerPage(300), 300, 1440},
                    LineOutput{"Pdf600", SheetDevice::pdfPage(600), 600, 1440}),
    [](const testing::TestParamInfo<LineOutput>& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace lobex
