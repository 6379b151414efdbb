#pragma once
// The texts around the screen chart: the maker's address and contact lines,
// the header and antenna blocks and the two statistics blocks with their
// trace legends.

#include "ChartGeometry.h"
#include "SheetSurface.h"
#include "viewer/core/PatternDocument.h"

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

// Expects the font name Arial; leaves the fore colour red.
void drawSheetLegends(SheetSurface& surface, const PatternDocument& document, const SheetStatistics& statistics);

} // namespace lobex
