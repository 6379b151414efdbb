#pragma once
// What a sheet file is asked for: its format, and the resolution, paper and
// decimal separator it is drawn with. Plain values, so that a command line
// can be parsed into them in a build without the sheet's Qt part.

namespace lobex {

enum class SheetFileFormat { png, svg, pdf };
enum class PaperSize { letter, a4 };

struct SheetRenderOptions {
    double dpi = 96;                    // png and svg: pixels per inch of the screen sheet
    PaperSize paper = PaperSize::letter; // pdf
    char decimalPoint = '.';            // of the numbers on the sheet
};

// The resolutions accepted for png and svg.
inline constexpr double minimumSheetDpi = 24;
inline constexpr double maximumSheetDpi = 1200;

} // namespace lobex
