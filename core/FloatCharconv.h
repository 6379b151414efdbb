#pragma once
// Text <-> double in the forms of std::to_chars and std::from_chars. The
// C++ library of the WebAssembly build has no floating-point <charconv>; there
// the same results come from the C library's exactly rounding snprintf and
// strtod. Native builds call the standard functions. The fallback is
// compiled into every build, so its tests run natively against them.

#include <charconv>
#include <system_error>

namespace lobex {

namespace floatChars {

// The shortest text that reads back as the value, as std::to_chars(first,
// last, value) writes it: fixed or exponent form, whichever is shorter
// (fixed on a tie).
std::to_chars_result shortest(char* first, char* last, double value);

// Exponent form with the given number of digits after the point, as
// std::to_chars(first, last, value, std::chars_format::scientific, precision).
std::to_chars_result scientific(char* first, char* last, double value, int precision);

// A number in general form (optional minus sign, digits with an optional
// point, optional exponent; "inf", "infinity", "nan" and "nan(...)" in any
// case), as std::from_chars(first, last, value) reads it.
std::from_chars_result fromChars(const char* first, const char* last, double& value);

} // namespace floatChars

// The conversions the code calls: the standard ones where the library has
// them.
inline std::to_chars_result toCharsShortest(char* first, char* last, double value)
{
#ifdef __EMSCRIPTEN__
    return floatChars::shortest(first, last, value);
#else
    return std::to_chars(first, last, value);
#endif
}

inline std::to_chars_result toCharsScientific(char* first, char* last, double value, int precision)
{
#ifdef __EMSCRIPTEN__
    return floatChars::scientific(first, last, value, precision);
#else
    return std::to_chars(first, last, value, std::chars_format::scientific, precision);
#endif
}

inline std::from_chars_result fromCharsGeneral(const char* first, const char* last, double& value)
{
#ifdef __EMSCRIPTEN__
    return floatChars::fromChars(first, last, value);
#else
    return std::from_chars(first, last, value, std::chars_format::general);
#endif
}

} // namespace lobex
