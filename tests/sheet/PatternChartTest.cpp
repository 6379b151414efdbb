// One routine draws the polar chart of both sheets: the printed chart is the
// screen chart at 0.87 of its radii with its own widths, and every trace is
// one dot and a chord per degree in the pen it is given. A reference pattern
// is drawn above the grid and under both traces, at the pattern's scale, in
// a green dash-dot line (one pixel on the screen, as wide as a major ring on
// paper), with a legend line "REFERENCE" and its RMS; without one the sheet
// is unchanged.

#include "sheet/PatternChart.h"

#include "SheetTestSupport.h"
#include "sheet/SheetLegends.h"
#include "sheet/PatternSheet.h"
#include "sheet/PrintedSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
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

// Both sheets drawn whole onto the recorder, with or without a reference.
enum class SheetKind { screen, printed };

struct ReferenceSheetCase {
    SheetKind kind;
    double legendPoints; // font size of the sheet's statistics
    int referenceWidth;  // one screen pixel; on paper as wide as a major ring
};

class ReferenceSheetTest : public testing::TestWithParam<ReferenceSheetCase> {
protected:
    RecordingSheetSurface draw(PatternDocument document, const FieldArray* reference) const
    {
        RecordingSheetSurface surface;
        if (GetParam().kind == SheetKind::screen) {
            drawPatternSheetContent(surface, document, tables, '.', reference);
        } else {
            printPatternPage(surface, document, sheetStatistics(document), tables, "Arial", "Note.", reference);
        }
        return surface;
    }
    ChartStyle style() const
    {
        return GetParam().kind == SheetKind::screen ? screenChartStyle() : printedChartStyle(tables);
    }

    static FieldArray flatReference(double value)
    {
        FieldArray reference{};
        for (int i = 0; i < 360; ++i)
            reference[static_cast<std::size_t>(i)] = value;
        return reference;
    }

    AngleTables tables = AngleTables::build();
};

bool isReferenceGreen(SheetColor color)
{
    return color == sheetColors::green;
}

// Where the reference trace starts: after the grid, before both traces.
std::size_t firstReferenceSegment(const RecordingSheetSurface& surface)
{
    const auto& s = surface.segments();
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i].color == sheetColors::green && s[i].style == SheetLineStyle::dashDot)
            return i;
    return s.size();
}

TEST_P(ReferenceSheetTest, ReferenceTraceFollowsTheGridInAGreenDashDotLine)
{
    const ChartStyle chartStyle = style();
    const ChartGeometry chart(chartStyle.centre, tables);
    FieldArray reference = flatReference(0.6);
    reference[90] = 0.9;
    reference[360] = 0; // the drawing closes the trace on azimuth 0 itself
    const RecordingSheetSurface surface = draw(test::flatDocument(0.5, 0.3), &reference);

    const auto& s = surface.segments();
    const std::size_t first = firstReferenceSegment(surface);
    ASSERT_GT(s.size(), first + 362u);
    // The whole grid lies under it: every line before it is the grid's.
    ASSERT_GT(first, 0u);
    for (std::size_t i = 0; i < first; ++i)
        EXPECT_EQ(s[i].color, chartStyle.gridColor) << i;
    // A dot, then the dot again and one chord per degree round to azimuth 0,
    // normalized and shown at the pattern's scale: its maximum (0.9) meets
    // the pattern's (0.5).
    EXPECT_EQ(s[first].from, s[first].to);
    for (std::size_t i = 0; i < 362; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[first + i].color, sheetColors::green);
        EXPECT_EQ(s[first + i].width, GetParam().referenceWidth);
        EXPECT_EQ(s[first + i].style, SheetLineStyle::dashDot);
        if (i >= 2) {
            const int azimuth = static_cast<int>(i) - 1;
            const double value = (azimuth == 90 ? 0.9 : 0.6) * 0.5 / 0.9;
            test::expectNear(s[first + i].to, chart.point(azimuth, chartStyle.fullScale * value), 1e-9);
        }
    }
    // The vertical trace follows in its own pen, solid, above the reference.
    EXPECT_EQ(s[first + 362].width, chartStyle.verticalPen.width);
    EXPECT_EQ(s[first + 362].style, SheetLineStyle::solid);
    test::expectNear(s[first + 362].from, chart.point(0, chartStyle.fullScale * 0.3), 1e-9);

    // Nothing else is drawn dash-dot but the legend's piece of line.
    const auto dashDot = test::segmentsWhere(
        surface, [](const test::Segment& segment) { return segment.style == SheetLineStyle::dashDot; });
    EXPECT_EQ(dashDot.size(), 363u);
}

TEST_P(ReferenceSheetTest, LegendLineNamesTheReferenceWithItsRmsAndOverlapsNoText)
{
    // The legend gives the RMS of the reference as drawn: at the pattern's
    // scale, its maximum 0.9.
    const FieldArray reference = flatReference(0.6);
    PatternDocument document = test::flatDocument(0.5, 0.3);
    document.horizontalField[200] = 0.9;
    const RecordingSheetSurface surface = draw(document, &reference);

    const RecordingSheetSurface::Text* label = surface.findText("REFERENCE");
    const RecordingSheetSurface::Text* rms = surface.findText("RMS: .9");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(rms, nullptr);
    for (const auto* text : {label, rms}) {
        EXPECT_EQ(text->color, sheetColors::green) << text->text;
        EXPECT_EQ(text->font.sizePoints, GetParam().legendPoints) << text->text;
        EXPECT_EQ(text->topLeft.y, label->topLeft.y) << text->text;
    }
    EXPECT_LT(label->topLeft.x, rms->topLeft.x);

    // The piece of line stands between the two texts, halfway down the row.
    const RecordingSheetSurface::Segment& sample = surface.segments().back();
    EXPECT_EQ(sample.style, SheetLineStyle::dashDot);
    EXPECT_EQ(sample.color, sheetColors::green);
    const double points = GetParam().legendPoints;
    EXPECT_GT(sample.from.x, label->topLeft.x + 9 * 10 * points);
    EXPECT_LT(sample.to.x, rms->topLeft.x);
    EXPECT_EQ(sample.from.y, label->topLeft.y + 20 * points / 2);

    // No other text's cell meets a legend text's cell.
    const auto cell = [](const RecordingSheetSurface::Text& t) {
        const double width = 10 * t.font.sizePoints * static_cast<double>(t.text.size());
        return std::array<double, 4>{t.topLeft.x, t.topLeft.y, t.topLeft.x + width,
                                     t.topLeft.y + 20 * t.font.sizePoints};
    };
    for (const auto* legend : {label, rms}) {
        const auto a = cell(*legend);
        for (const auto& other : surface.texts()) {
            if (&other == legend || other.text.empty())
                continue;
            const auto b = cell(other);
            const bool apart = a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
            EXPECT_TRUE(apart) << legend->text << " meets " << other.text;
        }
    }
}

TEST_P(ReferenceSheetTest, WithAReferenceTheSheetIsTheSheetWithoutItPlusTheReference)
{
    const FieldArray reference = flatReference(0.6);
    PatternDocument document = test::flatDocument(0.5, 0.3);
    document.horizontalField[200] = 0.95;
    const RecordingSheetSurface without = draw(document, nullptr);
    const RecordingSheetSurface with = draw(document, &reference);

    EXPECT_TRUE(test::segmentsWhere(without, [](const test::Segment& segment) {
                    return segment.style != SheetLineStyle::solid;
                }).empty());
    EXPECT_EQ(without.findText("REFERENCE"), nullptr);

    // Leaving out what the reference added, every line is drawn as before in
    // state and place; only the grid moves under the reference, before the
    // traces.
    std::vector<test::Segment> kept;
    for (const auto& segment : with.segments())
        if (!(isReferenceGreen(segment.color) && segment.style == SheetLineStyle::dashDot))
            kept.push_back(segment);
    ASSERT_EQ(kept.size(), without.segments().size());
    const ChartStyle chartStyle = style();
    const auto isGrid = [&](const test::Segment& segment) { return segment.color == chartStyle.gridColor; };
    const auto key = [](const test::Segment& segment) {
        return std::make_tuple(segment.from.x, segment.from.y, segment.to.x, segment.to.y, segment.color.red,
                               segment.color.green, segment.color.blue, segment.width);
    };
    std::vector<decltype(key(kept[0]))> keptKeys;
    std::vector<decltype(key(kept[0]))> withoutKeys;
    for (const auto& segment : kept)
        keptKeys.push_back(key(segment));
    for (const auto& segment : without.segments())
        withoutKeys.push_back(key(segment));
    std::sort(keptKeys.begin(), keptKeys.end());
    std::sort(withoutKeys.begin(), withoutKeys.end());
    EXPECT_EQ(keptKeys, withoutKeys);
    // In drawing order, the grid's lines all come before the first trace's.
    const auto firstTrace = std::find_if(kept.begin(), kept.end(), [&](const test::Segment& segment) {
        return segment.color == chartStyle.horizontalPen.color || segment.color == chartStyle.verticalPen.color;
    });
    ASSERT_NE(firstTrace, kept.end());
    EXPECT_TRUE(std::all_of(kept.begin(), firstTrace, isGrid));

    std::vector<RecordingSheetSurface::Text> keptTexts;
    for (const auto& text : with.texts())
        if (!isReferenceGreen(text.color))
            keptTexts.push_back(text);
    ASSERT_EQ(keptTexts.size(), without.texts().size());
    for (std::size_t i = 0; i < keptTexts.size(); ++i) {
        SCOPED_TRACE(keptTexts[i].text);
        EXPECT_EQ(keptTexts[i].text, without.texts()[i].text);
        EXPECT_EQ(keptTexts[i].topLeft, without.texts()[i].topLeft);
        EXPECT_EQ(keptTexts[i].font, without.texts()[i].font);
        EXPECT_EQ(keptTexts[i].color, without.texts()[i].color);
    }
}

// The reference is drawn at the pattern's scale, so it never halves the
// chart by itself; a pattern above 1.0 halves both.
struct ScaleCase {
    const char* name;
    double horizontal;
    double k;
};

TEST_P(ReferenceSheetTest, TheReferenceIsDrawnAtThePatternsScale)
{
    const ChartStyle chartStyle = style();
    const ChartGeometry chart(chartStyle.centre, tables);
    for (const ScaleCase& c : {ScaleCase{"PatternBelowOne", 0.5, 1.0}, ScaleCase{"PatternAboveOne", 1.6, 0.5}}) {
        SCOPED_TRACE(c.name);
        FieldArray reference = flatReference(0.6);
        reference[90] = 1.5;
        const RecordingSheetSurface surface = draw(test::flatDocument(c.horizontal, 0.3), &reference);
        const auto& s = surface.segments();
        const std::size_t first = firstReferenceSegment(surface);
        ASSERT_GT(s.size(), first + 362u);
        test::expectNear(s[first + 91].to, chart.point(90, chartStyle.fullScale * c.k * c.horizontal), 1e-9);
        test::expectNear(s[first + 362].from, chart.point(0, chartStyle.fullScale * c.k * 0.3), 1e-9);
        EXPECT_EQ(surface.findText(chartStyle.ringLabels[0].fullScaleTwo) != nullptr, c.k == 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, ReferenceSheetTest,
                         testing::Values(ReferenceSheetCase{SheetKind::screen, 8, 1},
                                         ReferenceSheetCase{SheetKind::printed, 10, 4}),
                         [](const testing::TestParamInfo<ReferenceSheetCase>& tested) {
                             return std::string(tested.param.kind == SheetKind::screen ? "Screen" : "Printed");
                         });

} // namespace
} // namespace lobex
