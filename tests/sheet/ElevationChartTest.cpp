// The rectangular elevation chart: the depression-angle axis with the 20
// degrees round the horizon over half its length, its ticks and labels, the
// plot rectangle inside the labels' margins, the trace cut to -10..90
// degrees, and what the one drawing routine puts on a recording surface.

#include "sheet/ElevationChart.h"

#include "sheet/RecordingSheetSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lobex {
namespace {

struct AxisCase {
    double angle;
    double fraction;
};

class ElevationAxis : public testing::TestWithParam<AxisCase> {};

TEST_P(ElevationAxis, MapsTheAngleToItsShareOfTheAxis)
{
    EXPECT_DOUBLE_EQ(ElevationAngleAxis::fraction(GetParam().angle), GetParam().fraction);
}

// -10..10 over the first half (2.5 % a degree), 10..90 over the second
// (0.625 % a degree): four times finer near the horizon.
INSTANTIATE_TEST_SUITE_P(Angles, ElevationAxis,
                         testing::Values(AxisCase{-10, 0}, AxisCase{-5, 0.125}, AxisCase{0, 0.25},
                                         AxisCase{1, 0.275}, AxisCase{10, 0.5}, AxisCase{18, 0.55},
                                         AxisCase{50, 0.75}, AxisCase{90, 1}, AxisCase{-20, -0.25},
                                         AxisCase{170, 1.5}),
                         [](const testing::TestParamInfo<AxisCase>& testCase) {
                             const double angle = testCase.param.angle;
                             return (angle < 0 ? "Minus" : "") + std::to_string(static_cast<int>(std::abs(angle)));
                         });

TEST(ElevationAxis, TicksEveryDegreeNearTheHorizonAndEveryFiveBeyond)
{
    std::vector<std::string> labels;
    int minorNearHorizon = 0;
    int minorBeyond = 0;
    for (const ElevationAngleAxis::Tick& tick : ElevationAngleAxis::ticks()) {
        if (tick.major)
            labels.push_back(tick.label);
        else if (tick.angle < 10)
            ++minorNearHorizon;
        else
            ++minorBeyond;
        EXPECT_EQ(tick.label.empty(), !tick.major) << tick.angle;
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"\u221210", "\u22125", "0", "5", "10", "20", "30", "40", "50", "60",
                                                "70", "80", "90"}));
    EXPECT_EQ(minorNearHorizon, 16); // -9..9 without -5, 0 and 5
    EXPECT_EQ(minorBeyond, 8);       // 15, 25, ..., 85
}

TEST(ElevationChartLayout, PlotInsideTheLabelMarginsAndPointsOnIt)
{
    RecordingSheetSurface surface(RecordingSheetSurface::fixedPitch(1, 2));
    surface.setFontSize(8);
    const ElevationChartLayout chart = elevationChartLayout(surface, 600, 400);
    // "0.0" is 24 units wide and a line 16 high at 8 points.
    EXPECT_DOUBLE_EQ(chart.left, 24 + 8);
    EXPECT_DOUBLE_EQ(chart.top, 24);
    EXPECT_DOUBLE_EQ(chart.width, 600 - 32 - (8 + 8));
    EXPECT_DOUBLE_EQ(chart.height, 400 - 24 - (40 + 4));
    const SheetPoint horizonTop = chart.point(0, 1);
    EXPECT_DOUBLE_EQ(horizonTop.x, chart.left + chart.width / 4);
    EXPECT_DOUBLE_EQ(horizonTop.y, chart.top);
    const SheetPoint nadirBottom = chart.point(90, 0);
    EXPECT_DOUBLE_EQ(nadirBottom.x, chart.left + chart.width);
    EXPECT_DOUBLE_EQ(nadirBottom.y, chart.top + chart.height);
}

ElevationCut cutOf(std::vector<ElevationPoint> points)
{
    ElevationCut cut;
    cut.points = std::move(points);
    return cut;
}

TEST(ElevationChartTrace, CutAtTheAxisEndsWithTheFieldInterpolated)
{
    // NSMA's -180..180 at 10 degrees, peak 1.0 at 0.
    std::vector<ElevationPoint> points;
    for (int angle = -180; angle <= 180; angle += 10)
        points.push_back({static_cast<double>(angle), angle == 0 ? 1.0 : angle == -20 ? 0.2 : angle == 100 ? 0.6 : 0.4});
    const std::vector<ElevationPoint> trace = elevationChartTrace(elevationPattern(cutOf(points)));
    ASSERT_EQ(trace.size(), 11u); // -10, 0, 10, ..., 90
    EXPECT_DOUBLE_EQ(trace.front().angle, -10);
    EXPECT_DOUBLE_EQ(trace.front().field, 0.4);
    EXPECT_DOUBLE_EQ(trace[1].angle, 0);
    EXPECT_DOUBLE_EQ(trace[1].field, 1.0);
    EXPECT_DOUBLE_EQ(trace.back().angle, 90);

    // A coarser cut is cut between its points.
    const std::vector<ElevationPoint> coarse =
        elevationChartTrace(elevationPattern(cutOf({{-20, 0.2}, {0, 1.0}, {60, 0.4}, {120, 1.0}})));
    ASSERT_EQ(coarse.size(), 4u);
    EXPECT_DOUBLE_EQ(coarse[0].angle, -10);
    EXPECT_DOUBLE_EQ(coarse[0].field, 0.6);
    EXPECT_DOUBLE_EQ(coarse[3].angle, 90);
    EXPECT_DOUBLE_EQ(coarse[3].field, 0.7);
    EXPECT_TRUE(elevationChartTrace(elevationPattern(cutOf({{0, 0.0}}))).empty());
}

// A cut tilted 1 degree with nulls at 4 and 8 degrees (15 % and 10 %).
ElevationPattern tiltedCut()
{
    return elevationPattern(cutOf({{-10, 0.5}, {0, 1.8}, {1, 2.0}, {2, 1.6}, {4, 0.3}, {6, 1.0}, {8, 0.2},
                                   {20, 0.6}, {90, 0.1}, {100, 0.2}}));
}

bool vertical(const RecordingSheetSurface::Segment& s, double x)
{
    return std::abs(s.from.x - x) < 1e-9 && std::abs(s.to.x - x) < 1e-9 && s.from.y != s.to.y;
}

TEST(ElevationChartDrawing, GridHorizonTiltTraceAndNullMarks)
{
    RecordingSheetSurface surface(RecordingSheetSurface::fixedPitch(1, 2));
    const ElevationPattern pattern = tiltedCut();
    drawElevationChart(surface, pattern, 600, 400);
    EXPECT_EQ(surface.clearCount(), 1);
    const ElevationChartLayout chart = elevationChartLayout(surface, 600, 400);
    const std::vector<RecordingSheetSurface::Segment>& segments = surface.segments();

    const auto any = [&](auto predicate) { return std::any_of(segments.begin(), segments.end(), predicate); };
    // The horizon, two pixels wide; the tilt, dash-dotted in red.
    EXPECT_TRUE(any([&](const auto& s) {
        return vertical(s, chart.point(0, 0).x) && s.width == 2 && s.color == sheetColors::navy;
    }));
    EXPECT_TRUE(any([&](const auto& s) {
        return vertical(s, chart.point(1, 0).x) && s.style == SheetLineStyle::dashDot && s.color == sheetColors::red;
    }));
    // The trace: one segment from each point within the axis to the next.
    std::vector<SheetPoint> traced;
    for (const auto& s : segments) {
        if (s.color == sheetColors::darkRed && s.width == 2)
            traced.push_back(s.to);
    }
    const std::vector<ElevationPoint> trace = elevationChartTrace(pattern);
    ASSERT_EQ(traced.size(), trace.size());
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const SheetPoint expected = chart.point(trace[i].angle, trace[i].field);
        EXPECT_NEAR(traced[i].x, expected.x, 1e-9) << i;
        EXPECT_NEAR(traced[i].y, expected.y, 1e-9) << i;
    }
    // A cross on each null below the beam: two strokes through its point.
    for (const ElevationNull& null : pattern.nullsBelowBeam) {
        const SheetPoint p = chart.point(null.angle, null.fillPercent / 100);
        const auto through = std::count_if(segments.begin(), segments.end(), [&](const auto& s) {
            return s.color == sheetColors::green && std::abs((s.from.x + s.to.x) / 2 - p.x) < 1e-9 &&
                   std::abs((s.from.y + s.to.y) / 2 - p.y) < 1e-9;
        });
        EXPECT_EQ(through, 2) << null.angle;
    }
    // Labelled axes.
    for (const char* text : {"\u221210", "0", "10", "90", "0.0", "0.4", "1.0"})
        EXPECT_NE(surface.findText(text), nullptr) << text;
    const ElevationChartText titles;
    ASSERT_NE(surface.findText(titles.fieldAxis), nullptr);
    ASSERT_NE(surface.findText(titles.angleAxis), nullptr);
    EXPECT_LT(surface.findText(titles.fieldAxis)->topLeft.y, chart.top);
    EXPECT_GT(surface.findText(titles.angleAxis)->topLeft.y, chart.top + chart.height);
}

TEST(ElevationChartDrawing, AnEmptyCutDrawsTheAxesAlone)
{
    RecordingSheetSurface surface(RecordingSheetSurface::fixedPitch(1, 2));
    drawElevationChart(surface, ElevationPattern{}, 600, 400);
    for (const auto& s : surface.segments()) {
        EXPECT_NE(s.color, sheetColors::darkRed);
        EXPECT_NE(s.color, sheetColors::red);
    }
    EXPECT_NE(surface.findText("90"), nullptr);
}

} // namespace
} // namespace lobex
