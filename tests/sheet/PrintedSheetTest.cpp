// The printed page in twips: logo, chart centre (6000, 6500) with full
// scale 4350, traces and grid with their widths, labels placed from N0,
// title and title rule, address line, header, antenna and statistics
// blocks, and the mounting note on one or two lines.

#include "sheet/PrintedSheet.h"

#include "LobexSettings.h"
#include "SheetTestSupport.h"
#include "tests/support/TestCaseNames.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace lobex {
namespace {

using test::Segment;

double width(const std::string& text, double points)
{
    return test::recordedWidth(text, points);
}
double height(double points)
{
    return 20 * points;
}

PatternDocument pageDocument()
{
    PatternDocument document = test::flatDocument(0.5, 0.5);
    document.horizontalField[0] = 1.0;
    document.verticalField[180] = 0.05;
    document.header = test::harborHeader("Guyed");
    PatternHeader& h = document.header;
    h[HeaderSlot::mountNote] = "y";
    h[HeaderSlot::mountKind] = "l";
    h.flags = parseMountingFlags(h);
    return document;
}

class PrintedPageTest : public testing::Test {
protected:
    void print(PatternDocument document, const std::string& note = "Cardioid.")
    {
        printPatternPage(surface, document, sheetStatistics(document), tables, "Arial", note);
    }
    SheetPoint p(int azimuth, double radius) const { return ChartGeometry({6000, 6500}, tables).point(azimuth, radius); }
    SheetPoint north() const { return printedNorthReference(tables); }

    AngleTables tables = AngleTables::build();
    RecordingSheetSurface surface;
};

TEST_F(PrintedPageTest, NorthReferencePoint)
{
    test::expectNear(north(), {6000, 1845.5}, 0.05);
}

TEST_F(PrintedPageTest, LogoComesFirst)
{
    print(pageDocument());
    ASSERT_EQ(surface.pictures().size(), 1u);
    const auto& logo = surface.pictures().front();
    EXPECT_EQ(logo.order, 0);
    EXPECT_EQ(logo.resourceName, ":/images/marlo-logo.png");
    EXPECT_EQ(logo.topLeft, (SheetPoint{900, 685}));
    EXPECT_EQ(logo.width, 1420);
    EXPECT_EQ(logo.height, 426);
}

TEST_F(PrintedPageTest, TracesAtFullScale4350)
{
    PatternDocument document = pageDocument();
    document.verticalField[0] = 0.8;
    print(document);
    const auto& s = surface.segments();
    ASSERT_GT(s.size(), 723u);
    EXPECT_EQ(s[0].from, p(0, 0.8 * 4350));
    EXPECT_EQ(s[0].color, sheetColors::darkRed);
    for (std::size_t i = 1; i <= 360; ++i) {
        EXPECT_EQ(s[i].color, i % 5 == 0 ? sheetColors::white : sheetColors::black) << i;
        EXPECT_EQ(s[i].width, 7);
    }
    // Horizontal: a value of 1.0 at north lies on the outer ring.
    test::expectNear(s[361].from, {6000, 2150}, 0.05);
    for (std::size_t i = 361; i < 723; ++i)
        EXPECT_EQ(s[i].color, sheetColors::darkRed);
    // Both traces come before the grid.
    EXPECT_EQ(s[723].color, sheetColors::navy);
}

TEST_F(PrintedPageTest, HalfScaleMovesOneOntoTheMinorRing)
{
    PatternDocument document = pageDocument();
    document.verticalField[77] = 1.001;
    print(document);
    test::expectNear(surface.segments()[361].from, p(0, 2175), 1e-9);
    for (const char* label : {"2.00", "1.60", "1.20", "0.80", "0.40"})
        EXPECT_NE(surface.findText(label), nullptr) << label;
    EXPECT_EQ(surface.findText("1.00"), nullptr);
}

struct RingCase {
    double radius;
    int from;
    int to;
    int width;
};

class PrintedRingTest : public PrintedPageTest, public testing::WithParamInterface<RingCase> {};

TEST_P(PrintedRingTest, RingWidthAndExtent)
{
    print(pageDocument());
    const auto& s = surface.segments();
    const RingCase ring = GetParam();
    const SheetPoint start = p(ring.from, ring.radius);
    std::size_t first = s.size();
    for (std::size_t i = 723; i < s.size() && first == s.size(); ++i)
        if (s[i].from == start && s[i].to == start)
            first = i;
    ASSERT_LT(first, s.size());
    const auto steps = static_cast<std::size_t>(ring.to - ring.from);
    for (std::size_t j = 0; j <= steps; ++j) {
        EXPECT_EQ(s[first + j].to, p(ring.from + static_cast<int>(j), ring.radius));
        EXPECT_EQ(s[first + j].width, ring.width);
        EXPECT_EQ(s[first + j].color, sheetColors::navy);
    }
    EXPECT_NE(s[first + steps + 1].from, p(ring.to, ring.radius));
}

INSTANTIATE_TEST_SUITE_P(Grid, PrintedRingTest,
                         testing::Values(RingCase{4350, 3, 357, 5}, RingCase{3480, 5, 355, 4},
                                         RingCase{1740, 5, 355, 4}, RingCase{870, 10, 350, 4},
                                         RingCase{3915, 0, 360, 4}, RingCase{435, 0, 360, 4},
                                         RingCase{4132.5, 0, 360, 1}, RingCase{217.5, 0, 360, 1}),
                         [](const testing::TestParamInfo<RingCase>& testCase) {
                             return "Radius" + testName::number(testCase.param.radius) + "_From" +
                                    std::to_string(testCase.param.from) + "_To" + std::to_string(testCase.param.to);
                         });

TEST_F(PrintedPageTest, SpokesAxisAndCross)
{
    print(pageDocument());
    const auto widthOf = [&](SheetPoint a, SheetPoint b) {
        for (const Segment& s : surface.segments())
            if (s.from == a && s.to == b && s.color == sheetColors::navy)
                return s.width;
        return 0;
    };
    EXPECT_EQ(widthOf(p(5, 4350), p(5, 2175)), 1);
    EXPECT_EQ(widthOf(p(10, 4350), p(10, 2175)), 4);
    EXPECT_EQ(widthOf(p(355, 4350), p(355, 2175)), 1);
    EXPECT_EQ(widthOf(p(0, 4350), p(0, 2175)), 0);
    EXPECT_EQ(widthOf(p(10, 2175), p(10, 217.5)), 4);
    EXPECT_EQ(widthOf(p(0, 4219.5), p(0, 3610.5)), 4);
    EXPECT_EQ(widthOf(p(0, 739.5), p(0, 217.5)), 4);
    EXPECT_EQ(widthOf({5900, 6500}, {6100, 6500}), 1);
    EXPECT_EQ(widthOf({6000, 6400}, {6000, 6600}), 1);
}

TEST_F(PrintedPageTest, ChartLabelsTitleAndRule)
{
    print(pageDocument());
    const auto expectText = [&](const std::string& text, SheetPoint at, double points, bool italic, SheetColor color) {
        const auto* t = surface.findText(text);
        ASSERT_NE(t, nullptr) << text;
        test::expectNear(t->topLeft, at, 1e-6);
        EXPECT_EQ(t->font.sizePoints, points) << text;
        EXPECT_EQ(t->font.italic, italic) << text;
        EXPECT_TRUE(t->font.bold) << text;
        EXPECT_EQ(t->font.name, "Arial");
        EXPECT_EQ(t->color, color) << text;
    };
    expectText("1.00", {6000 - width("1.00", 8) / 2, 6500 - 4350 - height(8) / 2}, 8, false, sheetColors::navy);
    expectText("0.20", {6000 - width("0.20", 8) / 2, 6500 - 870 - height(8) / 2}, 8, false, sheetColors::navy);
    const SheetPoint at10 = p(10, 4567.5);
    expectText(" 10\u00B0", {at10.x - width("1.00", 8) / 2 - 40, at10.y - height(8) / 2}, 8, false,
               sheetColors::navy);
    EXPECT_EQ(surface.findText(" 0\u00B0"), nullptr);
    const SheetPoint n0 = north();
    expectText("N", {n0.x - width("N", 12) / 2 - 50, n0.y - height(12) / 2}, 12, true, sheetColors::navy);
    const std::string title = "Horizontal Plane Relative Field Pattern";
    expectText(title, {n0.x - width(title, 23) / 2 + 560, n0.y - height(23) / 2 - 900}, 23, true, sheetColors::black);

    ASSERT_EQ(surface.boxes().size(), 1u);
    const auto& rule = surface.boxes().front();
    EXPECT_EQ(rule.a, (SheetPoint{910, 1200}));
    EXPECT_EQ(rule.b, (SheetPoint{10750, 1140}));
    EXPECT_EQ(rule.color, sheetColors::darkRed);
    EXPECT_EQ(rule.width, 1);
    EXPECT_TRUE(rule.filled);
}

TEST_F(PrintedPageTest, AddressLineIsOneBoldItalicLine)
{
    print(pageDocument());
    const std::string line = std::string(settings::addressLine) + settings::contactLine;
    const auto* t = surface.findText(line);
    ASSERT_NE(t, nullptr);
    const SheetPoint n0 = north();
    test::expectNear(t->topLeft, {n0.x - width(line, 8) / 2 - 180, n0.y - height(8) / 2 - 490}, 1e-6);
    EXPECT_TRUE(t->font.italic);
    EXPECT_TRUE(t->font.bold);
    EXPECT_EQ(t->color, sheetColors::darkRed);
}

// The header, antenna and statistics blocks are pinned down beside the
// screen's, in SheetLegendsTest; here the note and the horizontal RMS of a
// page whose two RMS differ.
TEST_F(PrintedPageTest, ShortMountingNoteOnOneLineAndTheHorizontalRms)
{
    print(pageDocument());
    test::expectPlacedText(surface, {"Cardioid.", {1000, 13300}, 10, sheetColors::navy}, true);
    test::expectPlacedText(surface, {"RMS: .499", {5500, 12200}, 10, sheetColors::black}, true);
    test::expectPlacedText(surface, {"RMS: .502", {8300, 12200}, 10, sheetColors::darkRed}, true);
}

TEST_F(PrintedPageTest, TraceLegendsAndTowerDiagramLast)
{
    print(pageDocument());
    const auto& s = surface.segments();
    const auto find = [&](SheetPoint a, SheetPoint b) -> const Segment* {
        for (const Segment& segment : s)
            if (segment.from == a && segment.to == b)
                return &segment;
        return nullptr;
    };
    for (int j = 0; j <= 1200; j += 300) {
        const Segment* dash = find({5650.0 + j, 12070}, {5850.0 + j, 12070});
        ASSERT_NE(dash, nullptr) << j;
        EXPECT_EQ(dash->width, 7);
        EXPECT_EQ(dash->color, sheetColors::black);
    }
    const Segment* solid = find({8550, 12070}, {10300, 12070});
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->color, sheetColors::darkRed);
    // The tower diagram ends the page, in dark red at width 11.
    EXPECT_EQ(s.back().width, 11);
    EXPECT_EQ(s.back().color, sheetColors::darkRed);
    EXPECT_GT(s.back().order, surface.texts().back().order);
}

TEST_F(PrintedPageTest, FontFaceGivenIsUsedForEveryText)
{
    PatternDocument document = pageDocument();
    printPatternPage(surface, document, sheetStatistics(document), tables, "Liberation Sans", "Note.");
    for (const auto& text : surface.texts())
        EXPECT_EQ(text.font.name, "Liberation Sans") << text.text;
}

std::string repeated(char c, std::size_t count)
{
    return std::string(count, c);
}

struct SplitCase {
    const char* name;
    std::string note;
    std::string first;
    std::string second;
};

class NoteSplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(NoteSplitTest, OneOrTwoLines)
{
    const NoteLines lines = splitMountingNote(GetParam().note);
    EXPECT_EQ(lines.first, GetParam().first);
    EXPECT_EQ(lines.second, GetParam().second);
}

const std::string blankAt99 = repeated('a', 98) + " " + "bc";         // 101 characters
const std::string blankAt50 = repeated('a', 49) + " " + repeated('b', 60); // 110 characters
const std::string noBlank = repeated('x', 120);
const std::string hundred = repeated('a', 50) + " " + repeated('b', 49);
const std::string withDegrees = repeated('a', 40) + "\u00B0" + repeated('a', 57) + " " + "\u00B0\u00B0";

INSTANTIATE_TEST_SUITE_P(
    Notes, NoteSplitTest,
    testing::Values(SplitCase{"Empty", "", "", ""}, SplitCase{"NinetyNine", repeated('a', 99), repeated('a', 99), ""},
                    SplitCase{"ExactlyHundredStaysWhole", hundred, hundred, ""},
                    SplitCase{"BlankAt99", blankAt99, repeated('a', 98) + " ", "bc"},
                    SplitCase{"LastBlankBefore99", blankAt50, repeated('a', 49) + " ", repeated('b', 60)},
                    SplitCase{"NoBlankBreaksAfter99", noBlank, repeated('x', 99), repeated('x', 21)},
                    SplitCase{"CountsCharactersNotBytes", withDegrees,
                              repeated('a', 40) + "\u00B0" + repeated('a', 57) + " ", "\u00B0\u00B0"}),
    [](const testing::TestParamInfo<SplitCase>& param) { return param.param.name; });

TEST_F(PrintedPageTest, LongNotePrintsOnTwoLines)
{
    print(pageDocument(), blankAt99);
    const auto* first = surface.findText(repeated('a', 98) + " ");
    const auto* second = surface.findText("bc");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->topLeft, (SheetPoint{1000, 13300}));
    EXPECT_EQ(second->topLeft, (SheetPoint{1000, 13600}));
}

} // namespace
} // namespace lobex
