#pragma once
// Relative-field arrays the check and comparison tests build their patterns
// from: one value at every azimuth, and a field ratio from decibels.

#include "core/PatternDocument.h"

#include <cmath>

namespace lobex::test {

// The same relative field at every element.
inline FieldArray constant(double value)
{
    FieldArray field{};
    field.fill(value);
    return field;
}

// The field ratio of a level in dB (20 log10).
inline double fromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

} // namespace lobex::test
