#pragma once
// Number <-> text conversions used throughout the viewer. Stored state
// (header slots, Textaz, antitext) always uses "." as decimal point; the
// forms meant for display and files take the decimal separator to use.

#include <string>
#include <string_view>

namespace lobex {

// Value of the decimal number at the start of the text (leading blanks and
// blanks inside the number skipped, optional sign, point, exponent); 0 when
// the text does not start with a number.
double leadingNumber(std::string_view text);

// General form, at most 15 significant digits, no leading blank, "0.5",
// exponent form below 0.0001 and from 1E+15 up ("1E-09").
std::string plainNumberText(double value, char decimalPoint = '.');

// Same digits with a blank in front of a value >= 0 and no zero before the
// decimal point: " 45", " .5", "-30", " 0".
std::string blankLedNumberText(double value, char decimalPoint = '.');

} // namespace lobex
