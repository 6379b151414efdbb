// The screen sheet's polar chart: both traces with the vertical trace's
// white gaps, the grid rings and spokes with their gaps at north, the ring
// labels for k = 1 and k = 0.5, the degree labels, the north mark and the
// title, drawn in sheet units.

#include "sheet/PatternSheet.h"

#include "SheetTestSupport.h"
#include "tests/support/TestCaseNames.h"
#include "sheet/ChartGeometry.h"
#include "sheet/PrintedSheet.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <regex>
#include <string>

namespace lobex {
namespace {

using test::Segment;

// The fixed-pitch recorder measures 10 units a point across and 20 down.
double width(const std::string& text, double points)
{
    return static_cast<double>(text.size()) * 10 * points;
}
double height(double points)
{
    return 20 * points;
}

class ScreenSheetTest : public testing::Test {
protected:
    void draw(const PatternDocument& document) { drawPatternSheetContent(surface, document, tables); }
    SheetPoint p(int azimuth, double radius) const { return ChartGeometry({7000, 6500}, tables).point(azimuth, radius); }

    AngleTables tables = AngleTables::build();
    RecordingSheetSurface surface;
};

TEST_F(ScreenSheetTest, VerticalTraceIsDashedWithWhiteGapsEndingAtEveryFifthDegree)
{
    PatternDocument document = test::flatDocument(0.5, 0.8);
    draw(document);
    const auto& segments = surface.segments();
    ASSERT_GE(segments.size(), 361u);

    // A light grey dot at azimuth 0, then 360 segments.
    EXPECT_EQ(segments[0].from, segments[0].to);
    EXPECT_EQ(segments[0].color, sheetColors::lightGrey);
    EXPECT_EQ(segments[0].from, p(0, 4000));
    for (int i = 1; i <= 360; ++i) {
        const Segment& s = segments[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(s.width, 2);
        EXPECT_EQ(s.from, segments[static_cast<std::size_t>(i - 1)].to);
        EXPECT_EQ(s.to, p(i, 4000));
        EXPECT_EQ(s.color, i % 5 == 0 ? sheetColors::white : sheetColors::black);
    }
}

TEST_F(ScreenSheetTest, HorizontalTraceIsSolidRedAndClosed)
{
    PatternDocument document = test::flatDocument(0.5, 0.8);
    document.horizontalField[0] = 0.7;
    draw(document);
    const auto& segments = surface.segments();
    // After the vertical trace: a dot and 361 segments, azimuth 0 to 360.
    ASSERT_GE(segments.size(), 361u + 362u);
    EXPECT_EQ(segments[361].from, p(0, 3500));
    EXPECT_EQ(segments[361].to, p(0, 3500));
    for (std::size_t i = 362; i < 723; ++i) {
        EXPECT_EQ(segments[i].color, sheetColors::red);
        EXPECT_EQ(segments[i].width, 2);
    }
    EXPECT_EQ(segments[722].to, p(360, 3500));
    EXPECT_LT(test::distance(segments[722].to, segments[361].from), 0.1);
}

TEST_F(ScreenSheetTest, NearZeroVerticalValuesCollapseIntoTheCentre)
{
    PatternDocument document = test::flatDocument(0.5, 1e-9);
    draw(document);
    for (std::size_t i = 0; i <= 360; ++i)
        EXPECT_LT(test::distance(surface.segments()[i].to, {7000, 6500}), 0.01);
}

struct ScaleCase {
    double peak;       // one value at azimuth 90
    double plottedAt;  // radius of a value 1.0
    std::array<const char*, 5> labels;
};

class ScreenScaleTest : public ScreenSheetTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(ScreenScaleTest, ScaleFactorAndRingLabels)
{
    PatternDocument document = test::flatDocument(1.0, 0.5);
    document.horizontalField[90] = GetParam().peak;
    draw(document);
    // The horizontal trace's point at azimuth 0 carries the value 1.0.
    EXPECT_EQ(surface.segments()[361].from, p(0, GetParam().plottedAt));

    constexpr std::array<double, 5> radii{5000, 4000, 3000, 2000, 1000};
    for (std::size_t i = 0; i < radii.size(); ++i) {
        const std::string label = GetParam().labels[i];
        const auto* text = surface.findText(label);
        ASSERT_NE(text, nullptr) << label;
        test::expectNear(text->topLeft, {7000 - width(label, 8) / 2, 6500 - radii[i] - height(8) / 2}, 1e-9);
        EXPECT_EQ(text->font.sizePoints, 8);
        EXPECT_FALSE(text->font.bold);
        EXPECT_EQ(text->color, sheetColors::black);
    }
}

INSTANTIATE_TEST_SUITE_P(Peaks, ScreenScaleTest,
                         testing::Values(ScaleCase{1.0, 5000, {"1.0", ".8", ".6", ".4", ".2"}},
                                         ScaleCase{1.001, 2500, {"2.0", "1.6", "1.2", ".8", ".4"}}),
                         [](const testing::TestParamInfo<ScaleCase>& testCase) {
                             return "Peak" + testName::number(testCase.param.peak);
                         });

// A ring from a to b: a dot at P(a, r), then one-degree chords to P(b, r).
struct RingCase {
    double radius;
    int from;
    int to;
};

class ScreenRingTest : public ScreenSheetTest, public testing::WithParamInterface<RingCase> {};

TEST_P(ScreenRingTest, RingRunsBetweenItsEnds)
{
    PatternDocument document = test::flatDocument(0.1, 0.1);
    draw(document);
    const auto& segments = surface.segments();
    const RingCase ring = GetParam();
    const SheetPoint start = p(ring.from, ring.radius);
    std::size_t first = segments.size();
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (segments[i].from == start && segments[i].to == start && segments[i].color == sheetColors::navy)
            first = i;
    ASSERT_LT(first, segments.size());
    const auto steps = static_cast<std::size_t>(ring.to - ring.from);
    ASSERT_LT(first + steps + 1, segments.size());
    for (std::size_t j = 1; j <= steps; ++j) {
        const Segment& s = segments[first + j];
        EXPECT_EQ(s.to, p(ring.from + static_cast<int>(j), ring.radius));
        EXPECT_EQ(s.color, sheetColors::navy);
        EXPECT_EQ(s.width, 1);
    }
    // The next element starts somewhere else: the gap stays open.
    EXPECT_NE(segments[first + steps + 1].from, p(ring.to, ring.radius));
}

INSTANTIATE_TEST_SUITE_P(Grid, ScreenRingTest,
                         testing::Values(RingCase{5000, 3, 357}, RingCase{4000, 5, 355}, RingCase{3000, 5, 355},
                                         RingCase{2000, 5, 355}, RingCase{1000, 10, 350}, RingCase{4500, 0, 360},
                                         RingCase{500, 0, 360}, RingCase{4750, 0, 360}, RingCase{250, 0, 360}),
                         [](const testing::TestParamInfo<RingCase>& testCase) {
                             return "Radius" + testName::number(testCase.param.radius) + "_From" +
                                    std::to_string(testCase.param.from) + "_To" + std::to_string(testCase.param.to);
                         });

TEST_F(ScreenSheetTest, SpokesLeaveNorthToTheBrokenAxis)
{
    PatternDocument document = test::flatDocument(0.1, 0.1);
    draw(document);
    const auto navy = test::segmentsWhere(surface, [](const Segment& s) { return s.color == sheetColors::navy; });
    const auto has = [&](SheetPoint a, SheetPoint b) {
        return std::any_of(navy.begin(), navy.end(), [&](const Segment& s) { return s.from == a && s.to == b; });
    };
    for (int azimuth = 5; azimuth <= 355; azimuth += 5)
        EXPECT_TRUE(has(p(azimuth, 5000), p(azimuth, 2500))) << azimuth;
    for (int azimuth = 10; azimuth <= 350; azimuth += 10)
        EXPECT_TRUE(has(p(azimuth, 2500), p(azimuth, 250))) << azimuth;
    EXPECT_FALSE(has(p(0, 5000), p(0, 2500)));
    EXPECT_FALSE(has(p(0, 2500), p(0, 250)));
    for (const auto& piece : {std::array<double, 2>{4850, 4150}, {3850, 3150}, {2850, 2150}, {1850, 1150}, {850, 250}})
        EXPECT_TRUE(has(p(0, piece[0]), p(0, piece[1])));
    EXPECT_TRUE(has({6900, 6500}, {7100, 6500}));
    EXPECT_TRUE(has({7000, 6400}, {7000, 6600}));
}

TEST_F(ScreenSheetTest, DegreeLabelsEveryTenDegreesExceptNorth)
{
    PatternDocument document = test::flatDocument(0.5, 0.5);
    draw(document);
    const double w = width("1.00", 7);
    const double h = height(7);
    int labels = 0;
    for (const auto& text : surface.texts())
        if (text.text.find("\u00B0") != std::string::npos && text.font.sizePoints == 7)
            ++labels;
    EXPECT_EQ(labels, 35);
    EXPECT_EQ(surface.findText(" 0\u00B0"), nullptr);
    for (int azimuth : {10, 90, 180, 350}) {
        const std::string label = " " + std::to_string(azimuth) + "\u00B0";
        const auto* text = surface.findText(label);
        ASSERT_NE(text, nullptr) << label;
        const SheetPoint at = p(azimuth, 5440);
        test::expectNear(text->topLeft, {at.x - w / 2 - 100, at.y - h / 2}, 1e-9);
        EXPECT_FALSE(text->font.bold);
    }
}

TEST_F(ScreenSheetTest, NorthMarkAndTitle)
{
    PatternDocument document = test::flatDocument(0.5, 0.5);
    draw(document);
    const auto* north = surface.findText("N");
    ASSERT_NE(north, nullptr);
    test::expectNear(north->topLeft, {6950 - width("N", 12) / 2, 1110 - height(12) / 2}, 1e-9);
    EXPECT_TRUE(north->font.bold);
    EXPECT_FALSE(north->font.italic);
    EXPECT_EQ(north->font.sizePoints, 12);

    const std::string title = "Horizontal Plane Relative Field Pattern";
    const auto* heading = surface.findText(title);
    ASSERT_NE(heading, nullptr);
    test::expectNear(heading->topLeft, {7550 - width(title, 14) / 2, 450 - height(14) / 2}, 1e-9);
    EXPECT_TRUE(heading->font.underline);
    EXPECT_FALSE(heading->font.bold);
    EXPECT_EQ(heading->font.name, "Arial");
    EXPECT_EQ(heading->color, sheetColors::black);
}

// Drawing only reads: both traces close on the value at azimuth 0 whatever
// element 360 holds, and the just-rotated flag is left to the window.
TEST_F(ScreenSheetTest, DrawingClosesTheTracesOnAzimuthZeroAndChangesNothing)
{
    PatternDocument document = test::flatDocument(0.5, 0.5);
    document.horizontalField[0] = 0.9;
    document.verticalField[0] = 0.6;
    document.horizontalField[360] = 0.1; // stale: never drawn
    document.verticalField[360] = 0.2;
    document.justRotated = true;
    const PatternDocument before = document;
    draw(document);
    const auto& segments = surface.segments();
    ASSERT_GE(segments.size(), 723u);
    // The vertical trace: a dot and 360 chords; the horizontal: a dot, the
    // chord back onto it, and 360 chords.
    EXPECT_EQ(segments[360].to, p(360, 0.6 * 5000));
    EXPECT_EQ(segments[361].from, p(0, 0.9 * 5000));
    EXPECT_EQ(segments[722].to, p(360, 0.9 * 5000));
    EXPECT_TRUE(document.justRotated);
    EXPECT_EQ(document.horizontalField, before.horizontalField);
    EXPECT_EQ(document.verticalField, before.verticalField);
}

TEST_F(ScreenSheetTest, DrawingTwiceGivesTheSameSheet)
{
    PatternDocument document = test::flatDocument(0.7, 0.4);
    document.header[HeaderSlot::mountNote] = "y";
    document.header[HeaderSlot::mountKind] = "l";
    document.header.flags = parseMountingFlags(document.header);
    draw(document);
    const auto firstSegments = surface.segments();
    const auto firstTexts = surface.texts();
    surface.clear();
    draw(document);
    ASSERT_EQ(surface.segments().size(), firstSegments.size());
    ASSERT_EQ(surface.texts().size(), firstTexts.size());
    for (std::size_t i = 0; i < firstSegments.size(); ++i) {
        EXPECT_EQ(surface.segments()[i].from, firstSegments[i].from);
        EXPECT_EQ(surface.segments()[i].color, firstSegments[i].color);
    }
    for (std::size_t i = 0; i < firstTexts.size(); ++i) {
        EXPECT_EQ(surface.texts()[i].text, firstTexts[i].text);
        EXPECT_EQ(surface.texts()[i].font, firstTexts[i].font);
    }
}

// The web-address label on the window and on the sheet files widens the same
// way, in pixels or in sheet units.
// One separator on one sheet: with the user's decimal comma the ring labels
// read ",8" and "1,0" like the statistics' "RMS: ,707", on the screen sheet
// and on the printed page, and no number keeps a point.
struct SeparatorCase {
    const char* name;
    std::function<void(RecordingSheetSurface&, PatternDocument&, const AngleTables&)> draw;
    std::array<const char*, 2> ringLabels; // 1.0 and 0.8 of full scale
};

class OneSeparator : public testing::TestWithParam<SeparatorCase> {};

TEST_P(OneSeparator, RingLabelsAndStatisticsShareTheComma)
{
    const AngleTables tables = AngleTables::build();
    RecordingSheetSurface surface;
    PatternDocument document = test::flatDocument(1.0, 0.5);
    document.horizontalField[90] = 0.70711;
    GetParam().draw(surface, document, tables);

    for (const char* label : GetParam().ringLabels)
        EXPECT_NE(surface.findText(label), nullptr) << label;
    bool statisticWithComma = false;
    const std::regex pointNumber(R"(\.[0-9])");
    for (const auto& text : surface.texts()) {
        EXPECT_FALSE(std::regex_search(text.text, pointNumber)) << "[" << text.text << "] keeps a point";
        if (text.text.rfind("RMS:", 0) == 0 && text.text.find(',') != std::string::npos)
            statisticWithComma = true;
    }
    EXPECT_TRUE(statisticWithComma);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, OneSeparator,
    testing::Values(SeparatorCase{"ScreenSheet",
                                  [](RecordingSheetSurface& surface, PatternDocument& document,
                                     const AngleTables& tables) { drawPatternSheetContent(surface, document, tables, ','); },
                                  {"1,0", ",8"}},
                    SeparatorCase{"PrintedPage",
                                  [](RecordingSheetSurface& surface, PatternDocument& document,
                                     const AngleTables& tables) {
                                      printPatternPage(surface, document, sheetStatistics(document, ','), tables,
                                                       "Arial", "Note.");
                                  },
                                  {"1,00", "0,80"}}),
    [](const testing::TestParamInfo<SeparatorCase>& testCase) { return std::string(testCase.param.name); });

TEST(WebLabelWidth, WidensToItsTextUpToTheSheetEdge)
{
    struct Case {
        const char* name;
        double placeWidth;
        double textWidth;
        double left;
        double expected;
    };
    const Case cases[] = {
        {"short text keeps the place", 147, 90, 414, 147},
        {"longer text widens the label", 147, 200, 414, 200},
        {"stops at the sheet edge", 147, 400, 414, 214},
        {"never narrower than its place", 147, 400, 500, 147},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(screenSheet::webLabelWidth(c.placeWidth, c.textWidth, c.left, 628), c.expected);
    }
}

} // namespace
} // namespace lobex
