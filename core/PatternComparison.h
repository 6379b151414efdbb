#pragma once
// A pattern held against a reference pattern (the authorized one): per
// degree, the level of each polarization relative to the reference, and the
// figures an engineer reads first: RMS ratios and the largest excess.

#include "PatternDocument.h"

#include <array>
#include <optional>

namespace lobex {

// The composite of the two polarizations: at each azimuth the larger
// magnitude of the horizontal and vertical field.
std::array<double, 360> compositeField(const FieldArray& horizontal, const FieldArray& vertical);

// The reference a pattern is held against: at each azimuth the larger
// magnitude of its horizontal and vertical field (its composite). A pattern
// with one polarization only (a .pat file holds 1e-9 as vertical values)
// gives its horizontal field.
FieldArray referenceField(const PatternDocument& reference);

struct ComparisonRow {
    int azimuth = 0;
    double horizontal = 0;
    double vertical = 0;
    double reference = 0;
    double horizontalDifferenceDb = 0; // fieldToDb(horizontal) - fieldToDb(reference)
    double verticalDifferenceDb = 0;
};

struct PatternComparison {
    std::array<ComparisonRow, 360> rows{};
    // RMS of the polarization divided by the RMS of the reference; none when
    // the reference's RMS is 0.
    std::optional<double> horizontalRmsRatio;
    std::optional<double> verticalRmsRatio;
    double referenceRms = 0;
    // The largest difference in dB of either polarization over the
    // reference (negative when both stay below it everywhere), where it is
    // reached (the lowest azimuth wins a tie, the horizontal before the
    // vertical) and by which polarization.
    double largestExcessDb = 0;
    int largestExcessAzimuth = 0;
    Polarization largestExcessPolarization = Polarization::horizontal;
    // Whether the magnitude of either polarization is above the reference's
    // at any azimuth.
    bool exceedsReference = false;
};

// Over azimuths 0..359.
PatternComparison comparePatterns(const FieldArray& horizontal, const FieldArray& vertical,
                                  const FieldArray& reference);

} // namespace lobex
