#pragma once
// Small text pieces shared by the screen and the printed sheet.

#include "SheetSurface.h"

#include <string>

namespace lobex {

// The degree sign (code 176 of Windows-1252) in UTF-8.
inline constexpr const char* degreeSign = "\xC2\xB0";

// The title of both sheets, and the creator that sheet files name.
inline constexpr const char* sheetTitle = "Horizontal Plane Relative Field Pattern";
inline constexpr const char* sheetCreator = "Lobex";

// Prints text with the top-left corner of its cell at a point.
inline void printAt(SheetSurface& surface, SheetPoint at, const std::string& text)
{
    surface.setCurrentPoint(at);
    surface.printText(text);
}

// Prints text centred on a point: the cell's top-left corner at
// (x - W / 2, y - T / 2), W and T measured on `measured` in the current font.
inline void printCentredOn(SheetSurface& surface, const std::string& text, const std::string& measured,
                           SheetPoint centre)
{
    surface.setCurrentPoint({centre.x - surface.textWidth(measured) / 2, centre.y - surface.textHeight(measured) / 2});
    surface.printText(text);
}

inline void printCentredOn(SheetSurface& surface, const std::string& text, SheetPoint centre)
{
    printCentredOn(surface, text, text, centre);
}

// Prints text at a point, cut after the last whole character that ends by
// `right` (sheet units) in the current font: a field longer than its box
// stops at the box's edge instead of running into the next block, as the
// mounting note stops at its label's bottom edge.
inline void printCutAt(SheetSurface& surface, SheetPoint at, const std::string& text, double right)
{
    const double room = right - at.x;
    std::string shown = shownLine(text);
    if (surface.textWidth(shown) > room) {
        // The most code points that fit, found by halving.
        std::size_t fits = 0;
        std::size_t over = 1;
        while (surface.textWidth(shownLine(shown, over)) <= room && shownLine(shown, over).size() < shown.size()) {
            fits = over;
            over *= 2;
        }
        while (over - fits > 1) {
            const std::size_t middle = fits + (over - fits) / 2;
            if (surface.textWidth(shownLine(shown, middle)) <= room)
                fits = middle;
            else
                over = middle;
        }
        shown = shownLine(shown, fits);
    }
    printAt(surface, at, shown);
}

} // namespace lobex
