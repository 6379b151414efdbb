#pragma once
// The 10-degree tabulation of the composite pattern, normalized to 1.0 at
// its maximum and with every maximum and minimum added, as a spread-sheet
// (CSV) file: the table an FCC application for a directional antenna
// carries.

#include "core/FccChecks.h"

#include <string>

namespace lobex {

// "Azimuth, Relative Field, Extremum" and one line a row (values "0.000",
// the extremum column "maximum", "minimum" or empty), CR LF line ends. With
// a comma as decimal separator the fields are separated by "; ", as
// in the spread-sheet export. A pattern with no value above 0 gives the
// heading line only.
std::string fccTableContent(const FccCheck& check, char decimalPoint = '.');

} // namespace lobex
