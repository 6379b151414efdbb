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
// in the sheet number forms. Shared by the screen and the printed sheet.
std::string rmsLine(const PatternStatistics& statistics);
std::string maximumLine(const PatternStatistics& statistics);
std::string minimumLine(const PatternStatistics& statistics);

// Expects the font name Arial; leaves the fore colour red.
void drawSheetLegends(SheetSurface& surface, const PatternDocument& document, const SheetStatistics& statistics);

} // namespace lobex
