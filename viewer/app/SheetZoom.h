#pragma once
// The sheet's zoom: the steps it takes, the size of the sheet-shown window at
// each, and which steps fit the room a screen leaves. Plain C++: the window
// passes in its resolution, frame and screen.

#include <optional>
#include <vector>

namespace lobex::sheetZoom {

// The zoom steps in percent, smallest first; 100 is the actual size.
const std::vector<int>& steps();
bool isStep(int percent);

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// What decides whether a zoom fits: the window's logical resolution, the
// collapsed height (title and menu bar) in twips, the frame the window
// system adds, and the room the screen leaves.
struct Room {
    double dpiX = 96;
    double dpiY = 96;
    double collapsedHeightTwips = 0;
    Size frame;
    Size available;
    int minimumWidth = 0; // the menu bar's width: the window is never narrower
};

// The sheet-shown window's client size at a zoom: 6300 twips wide, the
// collapsed height and 7100 twips high, the sheet's part scaled.
Size sheetWindowSize(int percent, double dpiX, double dpiY, double collapsedHeightTwips, int minimumWidth = 0);

// Whether the sheet-shown window at a zoom, its frame included, fits the
// room; any zoom fits where the screen is not known.
bool fits(int percent, const std::optional<Room>& room);

// The next step up when it fits, and the next step down; nothing at the
// ends.
std::optional<int> stepUp(int percent, const std::optional<Room>& room);
std::optional<int> stepDown(int percent);

// The zoom to start at from the one kept for the user: a kept zoom that is
// not a step is ignored; one above the actual size whose window does not fit
// comes down to the largest step that fits, the actual size at least.
std::optional<int> startingZoom(std::optional<int> kept, const std::optional<Room>& room);

} // namespace lobex::sheetZoom
