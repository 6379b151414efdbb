// The tower diagrams of both sheets: triangle, bracket, arm, octagon and
// crossbar for a leg and a face mount, the header values each sheet reads
// them from, and the screen's bracket azimuth adjustment.

#include "sheet/TowerDiagram.h"

#include "SheetTestSupport.h"
#include "tests/support/TestCaseNames.h"
#include "sheet/ChartGeometry.h"

#include <gtest/gtest.h>

namespace lobex {
namespace {

using test::Segment;

PatternDocument mountDocument(const char* kind, const char* bracketNote)
{
    PatternDocument document;
    PatternHeader& h = document.header;
    h[HeaderSlot::mountNote] = "y";
    h[HeaderSlot::mountKind] = kind;
    h[HeaderSlot::bracketNote] = bracketNote;
    h[HeaderSlot::orientation] = "0";
    h[HeaderSlot::mountAzimuth] = " 0";
    h[HeaderSlot::legOrientation] = " 0";
    h[HeaderSlot::bracketAngle] = " 1";
    h.flags = parseMountingFlags(h);
    return document;
}

bool hasSegment(const RecordingSheetSurface& surface, SheetPoint a, SheetPoint b)
{
    for (const Segment& s : surface.segments())
        if ((test::distance(s.from, a) < 1e-3 && test::distance(s.to, b) < 1e-3) ||
            (test::distance(s.from, b) < 1e-3 && test::distance(s.to, a) < 1e-3))
            return true;
    return false;
}

TEST(PrintedTowerDiagramTest, LegMountNorth)
{
    PatternDocument document = mountDocument("l", "n");
    RecordingSheetSurface surface;
    surface.setForeColor(sheetColors::darkRed);
    printTowerDiagram(surface, document);

    // Triangle: dot at the top leg, four sides (the first of zero length),
    // back to the leg: corners at 0, 240 and 120 degrees.
    const auto& s = surface.segments();
    ASSERT_EQ(s.size(), 6u + 1u + 12u + 1u);
    test::expectNear(s[0].from, {6000, 6000}, 1e-6);
    test::expectNear(s[0].to, {6000, 6000}, 1e-6);
    test::expectNear(s[2].to, compassPoint({6000, 6500}, -120, 500), 1e-6);
    test::expectNear(s[3].to, compassPoint({6000, 6500}, -240, 500), 1e-6);
    test::expectNear(s[5].to, {6000, 6000}, 1e-6);
    // Arm straight up from the leg, octagon and a horizontal crossbar.
    test::expectNear(s[6].from, {6000, 6000}, 1e-6);
    test::expectNear(s[6].to, {6000, 5500}, 1e-6);
    for (std::size_t i = 7; i < 19; ++i)
        EXPECT_NEAR(test::distance(s[i].to, {6000, 5500}), 300, 1e-6);
    test::expectNear(s[7].to, compassPoint({6000, 5500}, -22.5, 300), 1e-6);
    test::expectNear(s[19].from, {5740, 5500}, 1e-6);
    test::expectNear(s[19].to, {6260, 5500}, 1e-6);
    for (const Segment& segment : s) {
        EXPECT_EQ(segment.width, 11);
        EXPECT_EQ(segment.color, sheetColors::darkRed);
    }
}

TEST(PrintedTowerDiagramTest, FaceMountNorth)
{
    PatternDocument document = mountDocument("f", "y");
    RecordingSheetSurface surface;
    printTowerDiagram(surface, document);
    const auto& s = surface.segments();
    // No bracket on a face mount.
    ASSERT_EQ(s.size(), 6u + 1u + 12u + 1u);
    const SheetPoint right = compassPoint({6000, 6500}, 60, 500);
    test::expectNear(right, {6433.013, 6250}, 1e-3);
    test::expectNear(s[0].from, right, 1e-6);
    test::expectNear(s[2].to, {5566.987, 6250}, 1e-3);
    test::expectNear(s[3].to, {6000, 7000}, 1e-6);
    test::expectNear(s[5].to, right, 1e-6);
    test::expectNear(s[6].from, {6000, 6240}, 1e-6);
    test::expectNear(s[6].to, {6000, 5700}, 1e-6);
    test::expectNear(s[19].from, {5740, 5700}, 1e-6);
    test::expectNear(s[19].to, {6260, 5700}, 1e-6);
}

struct BracketCase {
    const char* bracketNote;
    bool drawn;
};

class BracketTest : public testing::TestWithParam<BracketCase> {};

TEST_P(BracketTest, BracketUnlessNoteIsN)
{
    PatternDocument document = mountDocument("l", GetParam().bracketNote);
    document.header[HeaderSlot::bracketAngle] = " 241";
    RecordingSheetSurface surface;
    printTowerDiagram(surface, document);
    const SheetPoint leg{6000, 6000};
    EXPECT_EQ(hasSegment(surface, compassPoint({6000, 6500}, 241, 500), compassPoint(leg, 0, 140)),
              GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Notes, BracketTest,
                         testing::Values(BracketCase{"y", true}, BracketCase{"", true}, BracketCase{"N", true},
                                         BracketCase{"n", false}),
                         [](const testing::TestParamInfo<BracketCase>& testCase) {
                             return "Note_" + testName::text(testCase.param.bracketNote);
                         });

TEST(TowerDiagramTest, NothingWithoutTheMountNote)
{
    for (const char* note : {"n", "", "Y"}) {
        PatternDocument document = mountDocument("l", "y");
        document.header[HeaderSlot::mountNote] = note;
        document.header.flags = parseMountingFlags(document.header);
        RecordingSheetSurface surface;
        drawTowerDiagram(surface, document);
        printTowerDiagram(surface, document);
        EXPECT_TRUE(surface.segments().empty()) << note;
    }
}

TEST(ScreenTowerDiagramTest, LegMountUsesLegOrientationAndAdjustsTheBracket)
{
    PatternDocument document = mountDocument("l", "y");
    PatternHeader& h = document.header;
    h[HeaderSlot::mountAzimuth] = " 120";
    h[HeaderSlot::legOrientation] = " 90";
    h[HeaderSlot::orientation] = "45";
    h[HeaderSlot::bracketAngle] = " 240";
    RecordingSheetSurface surface;
    surface.setForeColor(sheetColors::red);
    drawTowerDiagram(surface, document);

    const SheetPoint centre{7000, 6500};
    const SheetPoint leg = compassPoint(centre, 120, 500);
    test::expectNear(surface.segments()[0].from, leg, 1e-9);
    // 240 is turned back to 150 before the bracket is drawn.
    EXPECT_TRUE(hasSegment(surface, compassPoint(centre, 150, 500), compassPoint(leg, 90, 140)));
    EXPECT_TRUE(hasSegment(surface, leg, compassPoint(leg, 90, 500)));
    for (const Segment& s : surface.segments()) {
        EXPECT_EQ(s.width, 2);
        EXPECT_EQ(s.color, sheetColors::red);
    }
}

TEST(ScreenTowerDiagramTest, CapitalLIsDrawnAsALegMount)
{
    PatternDocument document = mountDocument("L", "n");
    document.header[HeaderSlot::legOrientation] = " 90";
    RecordingSheetSurface surface;
    drawTowerDiagram(surface, document);
    const SheetPoint leg{7000, 6000};
    EXPECT_TRUE(hasSegment(surface, leg, compassPoint(leg, 90, 500)));
}

TEST(ScreenTowerDiagramTest, FaceMountUsesOrientation)
{
    PatternDocument document = mountDocument("f", "y");
    document.header[HeaderSlot::orientation] = "90";
    RecordingSheetSurface surface;
    drawTowerDiagram(surface, document);
    EXPECT_TRUE(hasSegment(surface, {7260, 6500}, {7800, 6500}));
    // The crossbar is vertical through the arm's end.
    EXPECT_TRUE(hasSegment(surface, {7800, 6240}, {7800, 6760}));
}

struct MountReadCase {
    const char* kind;
    double printedArm; // orientation 45 read only for "l" and "f"
};

class PrintedMountTest : public testing::TestWithParam<MountReadCase> {};

TEST_P(PrintedMountTest, PrintedArmFollowsOrientation)
{
    PatternDocument document = mountDocument(GetParam().kind, "n");
    document.header[HeaderSlot::orientation] = "45";
    document.header[HeaderSlot::legOrientation] = " 90";
    EXPECT_EQ(printedTowerMount(document.header).armAzimuth, GetParam().printedArm);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrintedMountTest,
                         testing::Values(MountReadCase{"l", 45}, MountReadCase{"f", 45}, MountReadCase{"L", 0},
                                         MountReadCase{"", 0}),
                         [](const testing::TestParamInfo<MountReadCase>& testCase) {
                             return "Kind_" + testName::text(testCase.param.kind);
                         });

struct AdjustCase {
    double azimuth;
    double adjusted;
};

class BracketAdjustmentTest : public testing::TestWithParam<AdjustCase> {};

TEST_P(BracketAdjustmentTest, OnlyTheThreeExactValuesMove)
{
    EXPECT_EQ(adjustedBracketAzimuth(GetParam().azimuth), GetParam().adjusted);
}

INSTANTIATE_TEST_SUITE_P(Azimuths, BracketAdjustmentTest,
                         testing::Values(AdjustCase{120, 30}, AdjustCase{240, 150}, AdjustCase{-120, 150},
                                         AdjustCase{0, 0}, AdjustCase{241, 241}, AdjustCase{30, 30},
                                         AdjustCase{150, 150}, AdjustCase{360, 360}),
                         [](const testing::TestParamInfo<AdjustCase>& testCase) {
                             return "Azimuth" + testName::number(testCase.param.azimuth);
                         });

} // namespace
} // namespace lobex
