#pragma once
// The texts around the screen chart: the maker's address and contact lines,
// the header and antenna blocks and the two statistics blocks with their
// trace legends; the header and antenna blocks of either sheet in its
// style; the legend line of a reference pattern on either sheet.

#include "ChartGeometry.h"
#include "PatternChart.h"
#include "SheetSurface.h"
#include "core/PatternDocument.h"

#include <string>

namespace lobex {

// "RMS:" + value, "Maximum:" + value + " @" + azimuth, "Minimum:" likewise,
// in the sheet number forms with the given decimal separator. Shared by the
// screen and the printed sheet.
std::string rmsLine(const PatternStatistics& statistics, char decimalPoint = '.');
std::string maximumLine(const PatternStatistics& statistics, char decimalPoint = '.');
std::string minimumLine(const PatternStatistics& statistics, char decimalPoint = '.');

// The three statistics lines from `top` down, `lineStep` apart, in the
// surface's font and fore colour.
void drawStatisticsBlock(SheetSurface& surface, const PatternStatistics& statistics, char decimalPoint, SheetPoint top,
                         double lineStep);

// The vertical trace's legend sample: `count` dashes 200 long, one every
// 300, from `start` to the right, in the current colour and width.
void drawDashedSample(SheetSurface& surface, SheetPoint start, int count);

// The header block (city, call sign, figure number, date) and the antenna
// block (frequency, antenna, orientation, mounting, tower) of a sheet: where
// they stand, their font sizes and the call sign's caption.
struct HeaderLegendStyle {
    SheetColor color = sheetColors::navy;
    std::string callSignCaption; // before the call sign, e.g. "Call Sign: "
    double headerPoints = 8;
    SheetPoint headerLeft;  // the city; the call sign one step below
    SheetPoint headerRight; // the figure number; the date one step below
    double headerStep = 0;
    double antennaPoints = 8;
    SheetPoint antennaTop; // the frequency; each further line one step below
    double antennaStep = 0;
    // Where the antenna block ends (the vertical statistics begin): an
    // imported maker and model can be longer than that, and is cut there.
    double antennaRight = 0;
};

// The screen sheet's blocks: 8.5 and 8 points, "Call Sign: ".
HeaderLegendStyle screenHeaderLegendStyle();

// The nine header lines in the style's colour, regular and upright, not
// underlined; the weight is left as it is. Leaves the antenna block's font
// size set.
void drawHeaderLegends(SheetSurface& surface, const PatternHeader& header, const HeaderLegendStyle& style);

// Expects the font name Arial; leaves the fore colour red.
void drawSheetLegends(SheetSurface& surface, const PatternDocument& document, const SheetStatistics& statistics);

// Where the reference's legend line stands: its text cell's top-left
// corner, the x of its RMS (moved right when the line reaches it), its font
// size, and the length of the line piece and the gaps around it.
struct ReferenceLegendPlace {
    SheetPoint at;
    double rmsX = 0;
    double fontPoints = 8;
    double sampleLength = 0;
    double gap = 0;
};

// The reference's legend line in its pen's colour and the current font face
// and weight: "REFERENCE", a piece of its line in its pen, and "RMS:" + its
// RMS in the sheet number form. Leaves the surface's drawing state as it
// found it.
void drawReferenceLegend(SheetSurface& surface, const TracePen& pen, const FieldArray& reference, char decimalPoint,
                         const ReferenceLegendPlace& place);

// The screen sheet's reference legend, on the row under the statistics
// blocks.
void drawScreenReferenceLegend(SheetSurface& surface, const FieldArray& reference, char decimalPoint);

} // namespace lobex
