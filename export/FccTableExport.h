#pragma once
// The 10-degree tabulation of the composite pattern, normalized to 1.0 at
// its maximum and with every maximum and minimum added, as a spread-sheet
// (CSV) file: the table an FCC application for a directional antenna
// carries.

#include "core/FccChecks.h"
#include "export/ExportContent.h"

#include <string>

namespace lobex {

// Standard CSV (RFC 4180): "Azimuth,Relative Field,Extremum" and one line
// a row (values "0.000", the extremum column "maximum", "minimum" or empty),
// CR LF line ends, no blank after a separator. With a comma as decimal
// separator the fields are separated by ";", as spread sheets of such a
// locale read them. Tabulated from the maximum, the first columns are
// "Angle From Maximum,True Azimuth". A pattern with no value above 0 has
// nothing to tabulate: an error that says so.
ExportContent fccTableContent(const FccCheck& check, char decimalPoint = '.');

} // namespace lobex
