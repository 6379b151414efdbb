// The sheet's zoom without a window: its steps, the sheet-shown window's
// size at each, which steps fit a screen's room, one step up and down, and
// the zoom a start takes from the one kept for the user.
#include "viewer/app/SheetZoom.h"

#include <gtest/gtest.h>

#include <optional>

namespace lobex::sheetZoom {
namespace {

// 96 dpi, a collapsed height of 300 twips (20 px) and a frame of 10 x 30 px.
Room roomOf(int width, int height)
{
    return {96, 96, 300, {10, 30}, {width, height}};
}

TEST(SheetZoom, StepsRunFromHalfToFourTimesWithTheActualSize)
{
    EXPECT_EQ(steps(), (std::vector<int>{50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400}));
    EXPECT_TRUE(isStep(100));
    EXPECT_FALSE(isStep(80));
}

TEST(SheetZoom, WindowSizeScalesTheSheetButNotTheMenuBar)
{
    // 6300 twips = 420 px; 300 + 7100 twips = 493.33 px at 96 dpi.
    EXPECT_EQ(sheetWindowSize(100, 96, 96, 300), (Size{420, 493}));
    EXPECT_EQ(sheetWindowSize(200, 96, 96, 300), (Size{840, 967}));
    EXPECT_EQ(sheetWindowSize(50, 96, 96, 300), (Size{210, 257}));
    EXPECT_EQ(sheetWindowSize(100, 192, 144, 300), (Size{840, 740}));
}

struct FitCase {
    const char* name;
    int percent;
    int availableWidth;
    int availableHeight;
    bool fits;
};

TEST(SheetZoom, AZoomFitsWhenTheWindowAndItsFrameDo)
{
    // At 200 %: 840 x 967 px, with the frame 850 x 997.
    const FitCase cases[] = {
        {"exactly", 200, 850, 997, true},
        {"one pixel short in height", 200, 850, 996, false},
        {"one pixel short in width", 200, 849, 997, false},
        {"small screen, actual size", 100, 430, 523, true},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(fits(c.percent, roomOf(c.availableWidth, c.availableHeight)), c.fits) << c.name;
    EXPECT_TRUE(fits(400, std::nullopt)) << "no screen known";
}

TEST(SheetZoom, StepsUpOnlyToAWindowThatFits)
{
    const Room large = roomOf(4000, 4000);
    EXPECT_EQ(stepUp(100, large), 110);
    EXPECT_EQ(stepUp(300, large), 400);
    EXPECT_EQ(stepUp(400, large), std::nullopt);
    EXPECT_EQ(stepUp(175, roomOf(850, 997)), 200);
    EXPECT_EQ(stepUp(200, roomOf(850, 997)), std::nullopt);
    // A zoom between two steps goes to the next one.
    EXPECT_EQ(stepUp(80, large), 90);
}

TEST(SheetZoom, StepsDownToTheSmallest)
{
    EXPECT_EQ(stepDown(100), 90);
    EXPECT_EQ(stepDown(67), 50);
    EXPECT_EQ(stepDown(50), std::nullopt);
    EXPECT_EQ(stepDown(80), 75);
}

struct StartCase {
    const char* name;
    std::optional<int> kept;
    std::optional<Room> room;
    std::optional<int> start;
};

TEST(SheetZoom, AStartTakesTheKeptZoomWhereItFits)
{
    const StartCase cases[] = {
        {"nothing kept", std::nullopt, roomOf(4000, 4000), std::nullopt},
        {"not a step", 80, roomOf(4000, 4000), std::nullopt},
        {"kept and fits", 250, roomOf(4000, 4000), 250},
        {"comes down to the largest that fits", 400, roomOf(850, 997), 200},
        {"never below the actual size", 400, roomOf(300, 300), 100},
        {"a small zoom is kept on any screen", 50, roomOf(100, 100), 50},
        {"no screen known", 400, std::nullopt, 400},
    };
    for (const StartCase& c : cases)
        EXPECT_EQ(startingZoom(c.kept, c.room), c.start) << c.name;
}

} // namespace
} // namespace lobex::sheetZoom
