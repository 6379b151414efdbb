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

} // namespace lobex
