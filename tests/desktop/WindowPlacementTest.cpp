// Where a new side window's frame goes: right of the main window where the
// screen has room, else left of it, else below it, else at the screen's
// edge that leaves more of the main window free; level with the main window's top, moved up to keep it on the
// screen. A kept place counts only while the whole frame is on the screen.

#include "desktop/WindowPlacement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace lobex {
namespace {

const QRect screen(0, 0, 1280, 1024);

struct BesideCase {
    const char* name;
    QRect mainFrame;
    QSize frame;
    QRect available;
    QPoint expected;
};

void PrintTo(const BesideCase& c, std::ostream* out)
{
    *out << c.name;
}

class BesideMainWindow : public testing::TestWithParam<BesideCase> {};

TEST_P(BesideMainWindow, FrameGoesWhereTheScreenHasRoom)
{
    const BesideCase& c = GetParam();
    const QPoint place = besideMainWindow(c.mainFrame, c.frame, c.available);
    EXPECT_EQ(place, c.expected);
    EXPECT_TRUE(c.available.contains(QRect(place, c.frame)) || c.frame.width() > c.available.width()
                || c.frame.height() > c.available.height());
}

INSTANTIATE_TEST_SUITE_P(
    Placement, BesideMainWindow,
    testing::Values(
        // The sheet at the top-left: Pattern Information goes right of it;
        // Pattern Check (962 x 701 with its frame) is too wide for that and
        // goes against the screen's right edge, over as little of the sheet
        // as it can.
        BesideCase{"RightOfTheSheet", QRect(0, 0, 422, 531), QSize(422, 361), screen, QPoint(422, 0)},
        BesideCase{"AgainstTheRightEdgeWhenTooWide", QRect(0, 0, 422, 531), QSize(962, 701), screen,
                   QPoint(318, 0)},
        BesideCase{"AgainstTheLeftEdgeForASheetAtTheRight", QRect(858, 0, 422, 531), QSize(962, 701), screen,
                   QPoint(0, 0)},
        BesideCase{"LeftWhenTheRightIsFull", QRect(800, 100, 422, 531), QSize(500, 400), screen, QPoint(300, 100)},
        BesideCase{"BelowWhenNeitherSideHasRoom", QRect(300, 0, 700, 500), QSize(400, 300), screen, QPoint(300, 500)},
        BesideCase{"BelowKeptOnTheScreenAtTheRight", QRect(650, 0, 630, 500), QSize(700, 300), screen,
                   QPoint(580, 500)},
        BesideCase{"MovedUpToKeepTheBottomOnTheScreen", QRect(0, 600, 422, 400), QSize(500, 600), screen,
                   QPoint(422, 424)},
        BesideCase{"NeverAboveTheAvailableArea", QRect(0, 10, 422, 531), QSize(500, 300), QRect(0, 30, 1280, 994),
                   QPoint(422, 30)}),
    [](const testing::TestParamInfo<BesideCase>& testCase) { return std::string(testCase.param.name); });

TEST(KeptPlaceOnScreen, OnlyAPlaceWhoseWholeFrameIsOnTheScreen)
{
    const QSize frame(420, 340);
    EXPECT_EQ(keptPlaceOnScreen(QPoint(100, 50), frame, screen), QPoint(100, 50));
    EXPECT_EQ(keptPlaceOnScreen(QPoint(860, 684), frame, screen), QPoint(860, 684));
    EXPECT_EQ(keptPlaceOnScreen(QPoint(861, 50), frame, screen), std::nullopt);
    EXPECT_EQ(keptPlaceOnScreen(QPoint(-1, 50), frame, screen), std::nullopt);
    // Kept on a larger screen than today's.
    EXPECT_EQ(keptPlaceOnScreen(QPoint(1500, 50), frame, screen), std::nullopt);
    EXPECT_EQ(keptPlaceOnScreen(std::nullopt, frame, screen), std::nullopt);
}

} // namespace
} // namespace lobex
