#pragma once
// A pattern held against a reference pattern (the authorized one): per
// degree, the level of each polarization relative to the reference, and the
// figures an engineer reads first: RMS ratios and the largest excess.
//
// Both patterns are normalized before they are compared: each is divided by
// its own composite maximum, so that 1.0 is the direction of maximum
// radiation of each, as an FCC filing tabulates them. How a file happens to
// be scaled (RMS 1, maximum 1, a measured level) then changes nothing.

#include "PatternDocument.h"

#include <array>
#include <optional>
#include <string>

namespace lobex {

// An excess of the pattern over the reference counts only when it shows at
// the precision the tabulation is filed at: more than one unit of its third
// decimal, in relative field with both patterns normalized.
inline constexpr double comparisonTolerance = 0.001;
// Allowance for the binary representation of decimal figures, far below any
// shown digit: 0.501 - 0.500 is an excess of exactly 0.001.
inline constexpr double decimalSlack = 1e-9;

// What a .pat file holds for the polarization it does not have. A pattern
// whose largest value is no more than this has no value above 0 to speak
// of: nothing to normalize, check or compare.
inline constexpr double placeholderField = 1e-9;
inline bool hasFieldAboveZero(double maximum)
{
    return maximum > placeholderField;
}

// The composite of the two polarizations: at each azimuth the larger
// magnitude of the horizontal and vertical field; 0 (a null) where that is
// no more than placeholderField.
std::array<double, 360> compositeField(const FieldArray& horizontal, const FieldArray& vertical);

// The largest composite value over azimuths 0..359: what normalization
// divides by.
double compositeMaximum(const FieldArray& horizontal, const FieldArray& vertical);
// The largest magnitude of a field over azimuths 0..359.
double fieldMaximum(const FieldArray& field);

// The reference a pattern is held against: at each azimuth the larger
// magnitude of its horizontal and vertical field (its composite). A pattern
// with one polarization only (a .pat file holds 1e-9 as vertical values)
// gives its horizontal field.
FieldArray referenceField(const PatternDocument& reference);

// The reference as the sheet draws it over a pattern: normalized the same
// way as the comparison, then shown at the pattern's own scale, so that its
// maximum meets the pattern's composite maximum. With a pattern that has no
// value above 0 it is drawn with its maximum at 1.0; a reference with no
// value above 0 stays as it is.
FieldArray overlayReference(const FieldArray& reference, const FieldArray& horizontal, const FieldArray& vertical);

// The level of a relative field in dB, 20 log10 |v|; a null (exactly 0)
// is minus infinity, never a made-up finite level.
double levelDb(double value);
// levelDb(value) - levelDb(reference): plus infinity over a null of the
// reference, minus infinity at a null of the value, not a number (NaN)
// where both are nulls. Every writer shows a value that is not finite as
// a null.
double levelDifferenceDb(double value, double reference);

struct ComparisonRow {
    int azimuth = 0;
    // Normalized: each pattern divided by its composite maximum.
    double horizontal = 0;
    double vertical = 0;
    double reference = 0;
    double horizontalDifferenceDb = 0; // levelDifferenceDb(horizontal, reference)
    double verticalDifferenceDb = 0;
};

struct PatternComparison {
    // Whether both patterns have a value above 0; without one there is
    // nothing to normalize and nothing compared (the rows stay 0).
    bool comparable = false;
    // The composite maxima as loaded: what each pattern was divided by.
    double patternMaximum = 0;
    double referenceMaximum = 0;

    std::array<ComparisonRow, 360> rows{};
    // RMS of the normalized polarization divided by the RMS of the
    // normalized reference; none when nothing was compared.
    std::optional<double> horizontalRmsRatio;
    std::optional<double> verticalRmsRatio;
    double referenceRms = 0; // of the normalized reference

    // The largest excess in relative field of either polarization over the
    // reference (negative when both stay below it everywhere), where it is
    // reached (the lowest azimuth wins a tie, the horizontal before the
    // vertical), by which polarization, and the level difference in dB there
    // (not finite at a null).
    double largestExcess = 0;
    double largestExcessDb = 0;
    int largestExcessAzimuth = 0;
    Polarization largestExcessPolarization = Polarization::horizontal;
    // Whether the largest excess is above comparisonTolerance.
    bool exceedsReference = false;
};

// Over azimuths 0..359.
PatternComparison comparePatterns(const FieldArray& horizontal, const FieldArray& vertical,
                                  const FieldArray& reference);

// Whether a maximum differs from 1.0 at three decimals: the notice that the
// file was normalized.
bool maximumIsNotOne(double maximum);

// The words the windows and the exhibit say about the comparison: how both
// patterns were normalized (with a notice for each maximum that is not
// 1.0), and the tolerance. Figures with three decimals and the given
// decimal point.
std::string comparisonNormalizationText(const PatternComparison& comparison, char decimalPoint = '.');
std::string toleranceText(char decimalPoint = '.');

} // namespace lobex
