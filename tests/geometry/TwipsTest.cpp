// Twips become pixels at the window's logical resolution, rounded to the
// nearest pixel with halves away from zero; a place is rounded either by its
// edges or by its corner and size, as each window lays out its controls.

#include "geometry/Twips.h"

#include <gtest/gtest.h>

#include <string>

namespace lobex {
namespace {

struct PixelCase {
    const char* name;
    double twips;
    double dpi;
    double exact;
    int rounded;
};

class TwipsToPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(TwipsToPixels, ScalesAndRoundsToTheNearestPixel)
{
    const PixelCase& c = GetParam();
    EXPECT_DOUBLE_EQ(twipsToPixelsF(c.twips, c.dpi), c.exact);
    EXPECT_EQ(twipsToPixels(c.twips, c.dpi), c.rounded);
    EXPECT_DOUBLE_EQ(pixelsToTwips(c.exact, c.dpi), c.twips);
}

const PixelCase pixelCases[] = {
    {"OneInchAt96", 1440, 96, 96, 96},
    {"OneInchAt144", 1440, 144, 144, 144},
    {"SheetWidthAt96", 6285, 96, 419, 419},
    {"SheetWidthAt120RoundsUp", 6285, 120, 523.75, 524},
    {"SheetHeightAt120RoundsDown", 6855, 120, 571.25, 571},
    {"HalfPixelRoundsAwayFromZero", 7.5, 96, 0.5, 1},
    {"NegativeHalfPixelRoundsAwayFromZero", -7.5, 96, -0.5, -1},
    {"NegativeLeftOfAPicture", -40, 96, -40.0 * 96 / 1440, -3},
    {"Zero", 0, 96, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, TwipsToPixels, ::testing::ValuesIn(pixelCases),
                         [](const ::testing::TestParamInfo<PixelCase>& testCase) { return std::string(testCase.param.name); });

struct RectCase {
    const char* name;
    double left, top, width, height;
    double dpiX, dpiY;
    PixelRect byEdges;
    PixelRect bySize;
};

class TwipsRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(TwipsRect, RoundsByEdgesOrBySize)
{
    const RectCase& c = GetParam();
    EXPECT_EQ(twipsRectByEdges(c.left, c.top, c.width, c.height, c.dpiX, c.dpiY), c.byEdges);
    EXPECT_EQ(twipsRectBySize(c.left, c.top, c.width, c.height, c.dpiX, c.dpiY), c.bySize);
}

const RectCase rectCases[] = {
    // Whole pixels: both rules agree.
    {"WholePixels", 1440, 720, 2880, 360, 96, 96, {96, 48, 192, 24}, {96, 48, 192, 24}},
    // A value cell: left 780 (52 px), right 1480 (98.67 -> 99); width 700
    // alone is 46.67 -> 47.
    {"CellOfTheValuesWindow", 780, 320, 700, 235, 96, 96, {52, 21, 47, 16}, {52, 21, 47, 16}},
    // Left 10 (0.67 -> 1) and right 20 (1.33 -> 1): no width by its edges,
    // one pixel by its size.
    {"NarrowPlaceDiffers", 10, 10, 10, 10, 96, 96, {1, 1, 0, 0}, {1, 1, 1, 1}},
    // Left 1035 at 120 dpi is 86.25 -> 86, right 4545 is 378.75 -> 379.
    {"DifferentResolutions", 1035, 120, 3510, 735, 120, 144, {86, 12, 293, 74}, {86, 12, 293, 74}},
    // Left 45 at 120 dpi is 3.75 -> 4; width 5895 is 491.25 -> 491, right
    // 5940 is 495 -> 495, so the width by its edges is 491 too; top 5700 is
    // 475, height 555 is 46.25 -> 46, bottom 6255 is 521.25 -> 521.
    {"MountingNoteAt120", 45, 5700, 5895, 555, 120, 120, {4, 475, 491, 46}, {4, 475, 491, 46}},
    // Left 7.5 (0.5 -> 1) and width 15 (1): right 22.5 is 1.5 -> 2.
    {"HalvesAtBothEdges", 7.5, 7.5, 15, 15, 96, 96, {1, 1, 1, 1}, {1, 1, 1, 1}},
    // Left 22.5 (1.5 -> 2), width 22.5 (1.5 -> 2), right 45 (3): by its
    // edges one pixel, by its size two.
    {"HalvesDiffer", 22.5, 22.5, 22.5, 22.5, 96, 96, {2, 2, 1, 1}, {2, 2, 2, 2}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TwipsRect, ::testing::ValuesIn(rectCases),
                         [](const ::testing::TestParamInfo<RectCase>& testCase) { return std::string(testCase.param.name); });

TEST(ScreenSheet, UnitsSpanTheSheetAtEveryResolution)
{
    for (const double dpi : {96.0, 120.0, 144.0, 192.0}) {
        SCOPED_TRACE(dpi);
        EXPECT_NEAR(screenSheet::widthUnits * screenSheet::pixelsPerUnitX(dpi), screenSheet::widthTwips * dpi / 1440,
                    1e-9);
        EXPECT_NEAR(screenSheet::heightUnits * screenSheet::pixelsPerUnitY(dpi),
                    screenSheet::heightTwips * dpi / 1440, 1e-9);
    }
    EXPECT_NEAR(screenSheet::widthTwips * screenSheet::unitsPerTwipX, screenSheet::widthUnits, 1e-9);
    EXPECT_NEAR(screenSheet::heightTwips * screenSheet::unitsPerTwipY, screenSheet::heightUnits, 1e-9);
}

} // namespace
} // namespace lobex
