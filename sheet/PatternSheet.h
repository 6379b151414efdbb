#pragma once
// The screen pattern sheet: its size and user scale, the places of the two
// labels that stand on it, and the drawing of its content (statistics, both
// traces, grid, chart labels, north mark, title, legends and tower diagram).
// The window around it sizes itself, sets the mounting note label and
// clears the surface before this drawing.

#include "PatternChart.h"
#include "SheetSurface.h"
#include "geometry/Twips.h"
#include "sheet/AngleTables.h"
#include "core/PatternDocument.h"

#include <algorithm>

namespace lobex {

namespace screenSheet {
struct TwipsRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Label1: the mounting note, Arial 7.5 bold navy, wrapped at word
// boundaries, cut off at its bottom edge.
inline constexpr TwipsRect mountingNoteLabel{45, 5700, 5895, 555};
inline constexpr double mountingNoteFontPoints = 7.5;
// Label2: the web address, Arial 8.25, blue.
inline constexpr TwipsRect webAddressLabel{4143, 6421, 1470, 162};
inline constexpr double webAddressFontPoints = 8.25;

// The web-address label's width, in any one unit: its place's width, widened
// to show the whole text (a long host name is not cut off in the middle),
// but not past the sheet's right edge.
constexpr double webLabelWidth(double placeWidth, double textWidth, double left, double sheetWidth)
{
    return std::max(placeWidth, std::min(textWidth, sheetWidth - left));
}
} // namespace screenSheet

// The chart centre of the screen sheet in sheet units.
inline constexpr SheetPoint screenChartCentre{7000, 6500};

// The screen chart: full scale 5000 sheet units, red and black-dashed traces
// two pixels wide, a thin navy grid, regular-weight labels with one decimal.
ChartStyle screenChartStyle();

// Draws the whole content of the screen sheet onto an already cleared
// surface in sheet units; the document is only read. Numbers are written
// with the given decimal separator. A reference pattern, when given, is
// drawn under both traces with its legend line.
void drawPatternSheetContent(SheetSurface& surface, const PatternDocument& document, const AngleTables& tables,
                             char decimalPoint = '.', const FieldArray* reference = nullptr);

} // namespace lobex
