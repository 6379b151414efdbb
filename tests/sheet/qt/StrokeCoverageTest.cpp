// Lines far off an image: a segment is cut to a rectangle with its crossing
// on the true line however far out its other end lies, and a stroke's
// coverage of a pixel is the share of the pixel it covers, added up over
// strokes and stopping at full, as the painter's non-zero fill gives it. On
// an image, whatever the painter's scale, the surface draws such lines as
// the painter draws them uncut, within a few levels on antialiased edges.

#include "sheet/qt/PainterSheetSurface.h"
#include "sheet/qt/PolylineClip.h"
#include "sheet/qt/StrokeCoverage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lobex {
namespace {

// The share of a pixel below a line through it.
struct AreaCase {
    const char* name;
    double nx;
    double ny;
    double t;
    double area;
};

class PixelArea : public testing::TestWithParam<AreaCase> {};

TEST_P(PixelArea, IsTheShareOfThePixelBelowTheLine)
{
    const AreaCase& c = GetParam();
    EXPECT_NEAR(pixelAreaBelow(c.nx, c.ny, c.t), c.area, 1e-12);
    // The rest of the pixel lies above.
    EXPECT_NEAR(pixelAreaBelow(-c.nx, -c.ny, -c.t), 1 - c.area, 1e-12);
}

const double rootHalf = std::sqrt(0.5);

const AreaCase areaCases[] = {
    {"UprightThroughTheCentre", 1, 0, 0, 0.5},
    {"UprightAQuarterOff", 1, 0, 0.25, 0.75},
    {"UprightOutside", 0, 1, -0.6, 0},
    {"UprightBeyond", 0, -1, 0.5, 1},
    {"DiagonalThroughTheCentre", rootHalf, rootHalf, 0, 0.5},
    {"DiagonalCutsACorner", rootHalf, rootHalf, -rootHalf / 2, 0.125},
    {"DiagonalPastTheCorner", -rootHalf, rootHalf, rootHalf, 1},
    {"SteepCutsACorner", 0.8, 0.6, -0.6, 0.1 * 0.1 / (2 * 0.8 * 0.6)},
    {"SteepAcrossTheMiddle", 0.8, 0.6, 0.1, 0.5 + 0.1 / 0.8},
};

INSTANTIATE_TEST_SUITE_P(Lines, PixelArea, testing::ValuesIn(areaCases),
                         [](const testing::TestParamInfo<AreaCase>& param) { return std::string(param.param.name); });

TEST(StrokeCoverage, AnUprightStrokeCoversWholeAndHalfPixels)
{
    StrokeCoverage coverage(30, 0, 12);
    // Two pixels wide along y = 5.5: rows 4.5 to 6.5.
    coverage.addStroke({2, 5.5}, {20, 5.5}, 2, false, false);
    EXPECT_EQ(coverage.at(10, 3), 0);
    EXPECT_EQ(coverage.at(10, 4), 128);
    EXPECT_EQ(coverage.at(10, 5), 255);
    EXPECT_EQ(coverage.at(10, 6), 128);
    EXPECT_EQ(coverage.at(10, 7), 0);
    // A flat end stops on its point; a pixel it halves is half covered.
    EXPECT_EQ(coverage.at(1, 5), 0);
    EXPECT_EQ(coverage.at(20, 5), 0);
    EXPECT_EQ(coverage.at(19, 5), 255);
    EXPECT_EQ(coverage.firstColumn(), 2);
    EXPECT_EQ(coverage.lastColumn(), 19);
    EXPECT_EQ(coverage.firstRow(), 4);
    EXPECT_EQ(coverage.lastRow(), 6);
}

TEST(StrokeCoverage, RoundEndsReachHalfTheWidthBeyondTheirPoint)
{
    StrokeCoverage coverage(30, 0, 12);
    coverage.addStroke({5, 5}, {20, 5}, 4, true, false);
    EXPECT_EQ(coverage.at(4, 5), 255);  // within the cap
    EXPECT_EQ(coverage.at(0, 5), 0);    // beyond it
    EXPECT_EQ(coverage.at(20, 5), 0);   // the flat end
    EXPECT_GT(coverage.at(2, 4), 0);    // the cap's rounded edge
    EXPECT_LT(coverage.at(2, 3), 128);
}

TEST(StrokeCoverage, ASlantedStrokeCoversItsArea)
{
    // A stroke at a slant covers length times width, whatever pixels it
    // crosses.
    StrokeCoverage coverage(200, 0, 200);
    coverage.addStroke({20, 30}, {170, 110}, 3, false, false);
    double total = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            total += coverage.at(x, y) / 255.0;
    EXPECT_NEAR(total, std::hypot(150, 80) * 3, std::hypot(150, 80) * 3 * 0.01);
}

TEST(StrokeCoverage, OverlapsAddUpAndStopAtFull)
{
    StrokeCoverage coverage(30, 0, 12);
    coverage.addStroke({2, 5.5}, {20, 5.5}, 2, false, false);
    coverage.addStroke({2, 5.5}, {20, 5.5}, 2, false, false);
    EXPECT_EQ(coverage.at(10, 4), 255);
    EXPECT_EQ(coverage.at(10, 5), 255);
}

TEST(StrokeCoverage, BandsMeetWithoutASeam)
{
    // The same stroke over two bands of rows and over one band of both.
    StrokeCoverage whole(100, 0, 100);
    StrokeCoverage upper(100, 0, 37);
    StrokeCoverage lower(100, 37, 63);
    for (StrokeCoverage* band : {&whole, &upper, &lower})
        band->addStroke({10.3, 3.7}, {91.2, 96.1}, 2.5, true, true);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(whole.at(x, y), y < 37 ? upper.at(x, y) : lower.at(x, y)) << x << "," << y;
}

TEST(StrokeCoverage, NothingOutsideTheBand)
{
    StrokeCoverage coverage(50, 20, 10);
    coverage.addStroke({5, 2}, {45, 2}, 2, true, true);
    coverage.addStroke({-100, 25}, {-10, 25}, 2, true, true);
    EXPECT_GT(coverage.firstColumn(), coverage.lastColumn());
}

// Segments cut to the rectangle (0, 0)–(100, 50).
struct CutCase {
    const char* name;
    QPointF a;
    QPointF b;
    std::optional<std::pair<QPointF, QPointF>> cut;
};

class CutSegment : public testing::TestWithParam<CutCase> {};

TEST_P(CutSegment, KeepsThePartInsideTheRectangle)
{
    const CutCase& c = GetParam();
    const auto got = cutSegment(c.a, c.b, QRectF(0, 0, 100, 50));
    ASSERT_EQ(got.has_value(), c.cut.has_value());
    if (got) {
        EXPECT_EQ(got->first, c.cut->first);
        EXPECT_EQ(got->second, c.cut->second);
    }
}

constexpr double infinity = std::numeric_limits<double>::infinity();

const CutCase cutCases[] = {
    {"Inside", {10, 10}, {90, 40}, std::pair{QPointF(10, 10), QPointF(90, 40)}},
    {"OnTheEdge", {0, 0}, {100, 0}, std::pair{QPointF(0, 0), QPointF(100, 0)}},
    {"Leaves", {50, 10}, {150, 30}, std::pair{QPointF(50, 10), QPointF(100, 20)}},
    {"Enters", {-50, 40}, {50, 20}, std::pair{QPointF(0, 30), QPointF(50, 20)}},
    {"CrossesBothEdges", {-100, 25}, {200, 25}, std::pair{QPointF(0, 25), QPointF(100, 25)}},
    {"ThroughACorner", {-10, -10}, {20, 20}, std::pair{QPointF(0, 0), QPointF(20, 20)}},
    {"TouchesACornerOnly", {-10, 10}, {10, -10}, std::pair{QPointF(0, 0), QPointF(0, 0)}},
    {"Outside", {-10, -10}, {-5, 200}, std::nullopt},
    {"OutsideAlongAnEdge", {-10, -1}, {200, -1}, std::nullopt},
    {"PointInside", {5, 5}, {5, 5}, std::pair{QPointF(5, 5), QPointF(5, 5)}},
    {"PointOutside", {500, 5}, {500, 5}, std::nullopt},
    {"NotFinite", {10, 10}, {infinity, 10}, std::nullopt},
    {"HugeAndBack", {50, 1e15}, {60, 10}, std::pair{QPointF(60 - 10 * 40 / (1e15 - 10), 50), QPointF(60, 10)}},
};

INSTANTIATE_TEST_SUITE_P(Segments, CutSegment, testing::ValuesIn(cutCases),
                         [](const testing::TestParamInfo<CutCase>& param) { return std::string(param.param.name); });

TEST(CutSegment, FarEndsLeaveTheCrossingOnTheTrueLine)
{
    // From a point inside out to 1e17 in many directions: the crossing lies
    // on the line from the inside point towards the far one.
    const QPointF inside(37.25, 21.5);
    for (int degrees = 0; degrees < 360; degrees += 7) {
        const double angle = degrees * 3.141592653589793 / 180;
        const QPointF far(inside.x() + 1e17 * std::cos(angle), inside.y() + 1e17 * std::sin(angle));
        for (const bool outward : {true, false}) {
            const auto cut = outward ? cutSegment(inside, far, QRectF(0, 0, 100, 50))
                                     : cutSegment(far, inside, QRectF(0, 0, 100, 50));
            ASSERT_TRUE(cut.has_value());
            const QPointF crossing = outward ? cut->second : cut->first;
            const QPointF along = crossing - inside;
            const double offLine = along.x() * std::sin(angle) - along.y() * std::cos(angle);
            EXPECT_NEAR(offLine, 0, 1e-9) << degrees << (outward ? " degrees outward" : " degrees inward");
            EXPECT_TRUE(QRectF(0, 0, 100, 50).contains(crossing)) << degrees;
        }
    }
}

// The far star, drawn through the surface and straight on a painter.
class FarStar : public testing::TestWithParam<double> {
protected:
    static std::vector<std::pair<SheetPoint, SheetPoint>> star(SheetPoint centre, double far, int spokes)
    {
        std::vector<std::pair<SheetPoint, SheetPoint>> segments;
        for (int i = 0; i < spokes; ++i) {
            const double angle = i * 2 * 3.141592653589793 / spokes + 0.1;
            const SheetPoint out{centre.x + far * std::cos(angle), centre.y + far * std::sin(angle)};
            segments.push_back({centre, out});
            segments.push_back({out, centre});
        }
        return segments;
    }

    static QImage blank(double ratio)
    {
        QImage image(static_cast<int>(419 * ratio), static_cast<int>(457 * ratio), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        return image;
    }

    static int largestDifference(const QImage& a, const QImage& b)
    {
        int largest = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            }
        return largest;
    }
};

TEST_P(FarStar, DrawsAsThePainterDrawsTheUncutLines)
{
    const double ratio = GetParam();
    const SheetDevice device = SheetDevice::screenSheet(96);
    // Out beyond the cut, yet near enough for the painter to draw in time.
    const auto segments = star({6000, 7000}, 30000, 24);

    QImage mine = blank(ratio);
    {
        QPainter painter(&mine);
        PainterSheetSurface surface(painter, device);
        surface.setDrawWidth(3);
        for (const auto& [a, b] : segments)
            surface.line(a, b, SheetColor{0, 0, 128});
    }

    QImage direct = blank(ratio);
    {
        QPainter painter(&direct);
        painter.setRenderHint(QPainter::Antialiasing, device.antialiased);
        painter.setPen(QPen(QColor(0, 0, 128), 3 * device.drawWidthPixel, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        QPolygonF line;
        for (const auto& [a, b] : segments) {
            if (line.isEmpty())
                line.append(QPointF(device.toDevice(a).x, device.toDevice(a).y));
            line.append(QPointF(device.toDevice(b).x, device.toDevice(b).y));
        }
        painter.drawPolyline(line);
    }
    EXPECT_LE(largestDifference(mine, direct), 8);
    // The spokes run off the image: its edge rows carry them.
    int inkOnTheTopRow = 0;
    for (int x = 0; x < mine.width(); ++x)
        inkOnTheTopRow += mine.pixel(x, 0) != qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_GT(inkOnTheTopRow, 0);
}

INSTANTIATE_TEST_SUITE_P(PixelRatios, FarStar, testing::Values(1.0, 2.0));

} // namespace
} // namespace lobex
