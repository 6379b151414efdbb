#pragma once
// Number <-> text conversions used throughout the viewer. Stored texts
// (the header slots) always use "." as decimal point; the
// forms meant for display and files take the decimal separator to use.

#include <optional>
#include <string>
#include <string_view>

namespace lobex {

// The decimal separator of the user's locale, for numbers in files, on the
// sheets and in the values window: the one source every program asks, so
// that they agree byte for byte. Taken from the C library's numeric
// conventions of the locale the environment names (LC_ALL, LC_NUMERIC,
// LANG); "." when that locale is not installed or its separator is not a
// single visible character. In the WebAssembly build, whose C library knows
// no locale, the browser's number formatting for the user's language tells.
char userDecimalSeparator();

// Value of the decimal number at the start of the text (leading blanks and
// blanks inside the number skipped, optional sign, point, exponent); 0 when
// the text does not start with a number.
double leadingNumber(std::string_view text);

// General form, at most 15 significant digits, no leading blank, "0.5",
// exponent form below 0.0001 and from 1E+15 up ("1E-09").
std::string plainNumberText(double value, char decimalPoint = '.');

// The same digits followed by " degree" or " degrees": "1 degree", "3 degrees".
std::string degreesInWords(double value);

// Same digits with a blank in front of a value >= 0 and no zero before the
// decimal point: " 45", " .5", "-30", " 0".
std::string blankLedNumberText(double value, char decimalPoint = '.');

// How a value lying exactly halfway between two neighbours is rounded.
enum class HalfRounding { awayFromZero, toEven };

// Fixed form with exactly `decimals` digits after the point and at least one
// before it. Halves are judged on the value written with 15 significant
// digits, so 1.0005 counts as a half. A result that rounds to zero is written
// without a minus sign.
std::string fixedDecimalText(double value, int decimals, HalfRounding rounding,
                             char decimalPoint = '.');

// The same forms appended to a text, for writers that build whole files.
void appendPlainNumber(std::string& out, double value, char decimalPoint = '.');
void appendFixedDecimal(std::string& out, double value, int decimals, HalfRounding rounding,
                        char decimalPoint = '.');

// The whole text as a decimal number ("." as point, optional sign and
// exponent, blanks around it allowed); nothing for anything else, including
// values out of the range of a double.
std::optional<double> parseDecimal(std::string_view text);

} // namespace lobex
