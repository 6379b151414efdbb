// One routine draws the polar chart of both sheets: the printed chart is the
// screen chart at 0.87 of its radii with its own widths, and every trace is
// one dot and a chord per degree in the pen it is given.

#include "viewer/sheet/PatternChart.h"

#include "SheetTestSupport.h"
#include "viewer/sheet/PatternSheet.h"
#include "viewer/sheet/PrintedSheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lobex {
namespace {

using test::Segment;

class PatternChartTest : public testing::Test {
protected:
    std::vector<Segment> grid(const ChartStyle& style)
    {
        RecordingSheetSurface surface;
        drawChartGrid(surface, style, ChartGeometry(style.centre, tables));
        return surface.segments();
    }

    AngleTables tables = AngleTables::build();
};

// A point's offset from the chart centre.
SheetPoint offset(SheetPoint p, SheetPoint centre)
{
    return {p.x - centre.x, p.y - centre.y};
}

TEST_F(PatternChartTest, PrintedGridIsTheScreenGridAtItsScaleWithItsWidths)
{
    const ChartStyle screen = screenChartStyle();
    const ChartStyle printed = printedChartStyle(tables);
    const std::vector<Segment> screenGrid = grid(screen);
    const std::vector<Segment> printedGrid = grid(printed);
    ASSERT_EQ(printedGrid.size(), screenGrid.size());
    ASSERT_FALSE(screenGrid.empty());

    // The centre cross keeps its size on both charts; everything else scales.
    const std::size_t crossStart = screenGrid.size() - 2;
    const double scale = printed.fullScale / screen.fullScale;
    for (std::size_t i = 0; i < screenGrid.size(); ++i) {
        SCOPED_TRACE(i);
        const double factor = i < crossStart ? scale : 1.0;
        const SheetPoint from = offset(screenGrid[i].from, screen.centre);
        const SheetPoint to = offset(screenGrid[i].to, screen.centre);
        test::expectNear(offset(printedGrid[i].from, printed.centre), {from.x * factor, from.y * factor}, 1e-6);
        test::expectNear(offset(printedGrid[i].to, printed.centre), {to.x * factor, to.y * factor}, 1e-6);
        EXPECT_EQ(screenGrid[i].color, sheetColors::navy);
        EXPECT_EQ(printedGrid[i].color, sheetColors::navy);
        EXPECT_EQ(screenGrid[i].width, 1);
    }

    // Printed widths: outer ring 5, rings every tenth of full scale 4, the
    // rings between 1, spokes every ten degrees 4, every five 1, cross 1.
    struct WidthCase {
        double radius;
        int width;
    };
    const WidthCase rings[] = {{4350, 5}, {3480, 4}, {870, 4}, {3915, 4}, {435, 4}, {4132.5, 1}, {217.5, 1}};
    for (const WidthCase& ring : rings) {
        SCOPED_TRACE(ring.radius);
        bool found = false;
        for (const Segment& s : printedGrid) {
            const bool onRing = std::abs(test::distance(s.from, printed.centre) - ring.radius) < 1e-6 &&
                                std::abs(test::distance(s.to, printed.centre) - ring.radius) < 1e-6;
            if (onRing) {
                EXPECT_EQ(s.width, ring.width);
                found = true;
            }
        }
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(printedGrid[crossStart].width, 1);
}

struct TraceCase {
    const char* name;
    TracePen pen;
    double k;
};

class ChartTraceTest : public PatternChartTest, public testing::WithParamInterface<TraceCase> {};

TEST_P(ChartTraceTest, DrawsADotAndOneChordPerDegreeInItsPen)
{
    const TraceCase c = GetParam();
    const ChartStyle style = printedChartStyle(tables);
    const ChartGeometry chart(style.centre, tables);
    PatternDocument document = test::flatDocument(0.6, 0.6);
    document.horizontalField[90] = 0.9;
    closeTraces(document);

    RecordingSheetSurface surface;
    drawChartTrace(surface, style, chart, document.horizontalField, c.k, c.pen);
    const auto& s = surface.segments();
    // A solid trace starts on its dot again; a dashed one goes on from it.
    const std::size_t firstChord = c.pen.dashes ? 1 : 2;
    ASSERT_EQ(s.size(), firstChord + 360);
    EXPECT_EQ(s[0].from, s[0].to);
    EXPECT_EQ(s[0].color, c.pen.color);
    test::expectNear(s[0].from, chart.point(0, style.fullScale * c.k * 0.6), 1e-9);
    for (std::size_t i = firstChord; i < s.size(); ++i) {
        const int azimuth = static_cast<int>(i - firstChord) + 1;
        SCOPED_TRACE(azimuth);
        EXPECT_EQ(s[i].width, c.pen.width);
        EXPECT_EQ(s[i].from, s[i - 1].to);
        const double value = azimuth == 90 ? 0.9 : 0.6;
        test::expectNear(s[i].to, chart.point(azimuth, style.fullScale * c.k * value), 1e-9);
        SheetColor expected = c.pen.color;
        if (c.pen.dashes)
            expected = azimuth % c.pen.dashes->period == 0 ? c.pen.dashes->gap : c.pen.dashes->dash;
        EXPECT_EQ(s[i].color, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pens, ChartTraceTest,
    testing::Values(TraceCase{"solidGreenThin", {SheetColor{0, 128, 0}, 1, std::nullopt}, 1},
                    TraceCase{"solidAtHalfScale", {sheetColors::darkRed, 7, std::nullopt}, 0.5},
                    TraceCase{"dashedEveryThird",
                              {sheetColors::navy, 3, DegreeDashes{sheetColors::red, sheetColors::white, 3}}, 1}),
    [](const testing::TestParamInfo<TraceCase>& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace lobex
