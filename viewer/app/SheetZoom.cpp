#include "SheetZoom.h"

#include "geometry/Twips.h"

#include <algorithm>
#include <iterator>

namespace lobex::sheetZoom {

namespace {

// Twips the sheet-shown window adds to the collapsed height (7300 - 200), and
// its width.
constexpr double sheetExtraHeightTwips = 7100;
constexpr double sheetWindowWidthTwips = 6300;

} // namespace

const std::vector<int>& steps()
{
    static const std::vector<int> zoomSteps{50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};
    return zoomSteps;
}

bool isStep(int percent)
{
    return std::ranges::find(steps(), percent) != steps().end();
}

Size sheetWindowSize(int percent, double dpiX, double dpiY, double collapsedHeightTwips, int minimumWidth)
{
    const double zoom = percent / 100.0;
    return {std::max(twipsToPixels(sheetWindowWidthTwips * zoom, dpiX), minimumWidth),
            twipsToPixels(collapsedHeightTwips + sheetExtraHeightTwips * zoom, dpiY)};
}

bool fits(int percent, const std::optional<Room>& room)
{
    if (!room)
        return true;
    const Size window =
        sheetWindowSize(percent, room->dpiX, room->dpiY, room->collapsedHeightTwips, room->minimumWidth);
    return window.width + room->frame.width <= room->available.width
           && window.height + room->frame.height <= room->available.height;
}

std::optional<int> stepUp(int percent, const std::optional<Room>& room)
{
    const auto next = std::upper_bound(steps().begin(), steps().end(), percent);
    if (next == steps().end() || !fits(*next, room))
        return std::nullopt;
    return *next;
}

std::optional<int> stepDown(int percent)
{
    const auto next = std::lower_bound(steps().begin(), steps().end(), percent);
    if (next == steps().begin())
        return std::nullopt;
    return *std::prev(next);
}

std::optional<int> startingZoom(std::optional<int> kept, const std::optional<Room>& room)
{
    if (!kept || !isStep(*kept))
        return std::nullopt;
    int shown = *kept;
    for (auto step = std::ranges::find(steps(), shown); shown > 100 && !fits(shown, room); --step)
        shown = *std::prev(step);
    return shown;
}

} // namespace lobex::sheetZoom
