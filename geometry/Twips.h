#pragma once
// Lengths on screen and page: twips (1440 to the inch), the screen sheet's
// user units, and pixels at a logical resolution the caller passes in. Plain
// C++, shared by every window and program.

#include <cmath>

namespace lobex {

inline constexpr double twipsPerInch = 1440.0;

// Twips to pixels at dpi, unrounded.
constexpr double twipsToPixelsF(double twips, double dpi) { return twips * dpi / twipsPerInch; }
// Twips to whole pixels at dpi, to the nearest, halves away from zero.
inline int twipsToPixels(double twips, double dpi) { return static_cast<int>(std::lround(twipsToPixelsF(twips, dpi))); }
// Pixels at dpi back to twips, unrounded.
constexpr double pixelsToTwips(double pixels, double dpi) { return pixels * twipsPerInch / dpi; }

// A place on screen in whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A place in twips by its edges: each edge is rounded, so places that share
// an edge in twips share it in pixels too.
inline PixelRect twipsRectByEdges(double left, double top, double width, double height, double dpiX, double dpiY)
{
    const int x = twipsToPixels(left, dpiX);
    const int y = twipsToPixels(top, dpiY);
    return {x, y, twipsToPixels(left + width, dpiX) - x, twipsToPixels(top + height, dpiY) - y};
}

// A place in twips by its corner and size: each of the four is rounded on
// its own.
inline PixelRect twipsRectBySize(double left, double top, double width, double height, double dpiX, double dpiY)
{
    return {twipsToPixels(left, dpiX), twipsToPixels(top, dpiY), twipsToPixels(width, dpiX),
            twipsToPixels(height, dpiY)};
}

namespace screenSheet {
// The screen sheet's area in twips, and the user units spanning it.
inline constexpr double widthTwips = 6285;
inline constexpr double heightTwips = 6855;
inline constexpr double widthUnits = 14867.3;
inline constexpr double heightUnits = 16965.2;

// Sheet user units per twip, across and down.
inline constexpr double unitsPerTwipX = widthUnits / widthTwips;
inline constexpr double unitsPerTwipY = heightUnits / heightTwips;

// Painter units per sheet unit when the sheet is shown at dpi.
constexpr double pixelsPerUnitX(double dpi) { return twipsToPixelsF(widthTwips, dpi) / widthUnits; }
constexpr double pixelsPerUnitY(double dpi) { return twipsToPixelsF(heightTwips, dpi) / heightUnits; }
} // namespace screenSheet

} // namespace lobex
