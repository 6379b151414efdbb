#pragma once
// What a sheet file is asked for: its format, and the resolution, paper and
// decimal separator it is drawn with; and what comes back. Plain values, so
// that a command line can be parsed into them, and a program can hand them
// on, without the sheet's Qt part.

#include <string>

namespace lobex {

enum class SheetFileFormat { png, svg, pdf };
enum class PaperSize { letter, a4 };

struct SheetRenderOptions {
    double dpi = 96;                    // png and svg: pixels per inch of the screen sheet
    PaperSize paper = PaperSize::letter; // pdf
    char decimalPoint = '.';            // of the numbers on the sheet
};

// A sheet drawn into memory, or why it could not be drawn.
struct RenderedSheet {
    bool ok = false;
    std::string bytes; // the whole file
    std::string error;
};

// The resolutions accepted for png and svg.
inline constexpr double minimumSheetDpi = 24;
inline constexpr double maximumSheetDpi = 1200;

} // namespace lobex
