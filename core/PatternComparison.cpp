#include "PatternComparison.h"

#include "PatternStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace lobex {

namespace {

constexpr int azimuthCount = 360;

FieldArray scaled(const FieldArray& field, double factor)
{
    FieldArray out{};
    for (int azimuth = 0; azimuth < azimuthCount; ++azimuth)
        out[azimuth] = field[azimuth] * factor;
    out[azimuthCount] = out[0];
    return out;
}

} // namespace

std::array<double, 360> compositeField(const FieldArray& horizontal, const FieldArray& vertical)
{
    std::array<double, 360> composite{};
    for (int azimuth = 0; azimuth < azimuthCount; ++azimuth) {
        const double larger = std::max(std::fabs(horizontal[azimuth]), std::fabs(vertical[azimuth]));
        // A .pat file's placeholder where the horizontal field has a null is
        // no field: the composite is a null there.
        composite[azimuth] = larger <= placeholderField ? 0.0 : larger;
    }
    return composite;
}

double compositeMaximum(const FieldArray& horizontal, const FieldArray& vertical)
{
    const std::array<double, 360> composite = compositeField(horizontal, vertical);
    return *std::max_element(composite.begin(), composite.end());
}

double fieldMaximum(const FieldArray& field)
{
    double maximum = 0;
    for (int azimuth = 0; azimuth < azimuthCount; ++azimuth)
        maximum = std::max(maximum, std::fabs(field[azimuth]));
    return maximum;
}

FieldArray referenceField(const PatternDocument& reference)
{
    const std::array<double, 360> composite = compositeField(reference.horizontalField, reference.verticalField);
    FieldArray field{};
    std::copy(composite.begin(), composite.end(), field.begin());
    return field;
}

FieldArray overlayReference(const FieldArray& reference, const FieldArray& horizontal, const FieldArray& vertical)
{
    const double referenceMaximum = fieldMaximum(reference);
    if (!hasFieldAboveZero(referenceMaximum))
        return reference;
    const double patternMaximum = compositeMaximum(horizontal, vertical);
    return scaled(reference, (hasFieldAboveZero(patternMaximum) ? patternMaximum : 1.0) / referenceMaximum);
}

double levelDb(double value)
{
    // The same figure as fieldToDb for every value but a null.
    if (value == 0)
        return -std::numeric_limits<double>::infinity();
    return fieldToDb(value);
}

double levelDifferenceDb(double value, double reference)
{
    if (value == 0 && reference == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return levelDb(value) - levelDb(reference);
}

PatternComparison comparePatterns(const FieldArray& horizontal, const FieldArray& vertical,
                                  const FieldArray& reference)
{
    PatternComparison comparison;
    comparison.patternMaximum = compositeMaximum(horizontal, vertical);
    comparison.referenceMaximum = fieldMaximum(reference);
    for (int azimuth = 0; azimuth < azimuthCount; ++azimuth)
        comparison.rows[azimuth].azimuth = azimuth;
    comparison.comparable =
        hasFieldAboveZero(comparison.patternMaximum) && hasFieldAboveZero(comparison.referenceMaximum);
    if (!comparison.comparable)
        return comparison;

    const FieldArray h = scaled(horizontal, 1.0 / comparison.patternMaximum);
    const FieldArray v = scaled(vertical, 1.0 / comparison.patternMaximum);
    const FieldArray r = scaled(reference, 1.0 / comparison.referenceMaximum);
    bool first = true;
    for (int azimuth = 0; azimuth < azimuthCount; ++azimuth) {
        ComparisonRow& row = comparison.rows[azimuth];
        row.horizontal = h[azimuth];
        row.vertical = v[azimuth];
        row.reference = r[azimuth];
        row.horizontalDifferenceDb = levelDifferenceDb(row.horizontal, row.reference);
        row.verticalDifferenceDb = levelDifferenceDb(row.vertical, row.reference);

        const double referenceMagnitude = std::fabs(row.reference);
        const std::pair<double, Polarization> candidates[] = {
            {std::fabs(row.horizontal) - referenceMagnitude, Polarization::horizontal},
            {std::fabs(row.vertical) - referenceMagnitude, Polarization::vertical},
        };
        for (const auto& [excess, polarization] : candidates) {
            if (first || excess > comparison.largestExcess) {
                comparison.largestExcess = excess;
                comparison.largestExcessAzimuth = azimuth;
                comparison.largestExcessPolarization = polarization;
                comparison.largestExcessDb =
                    polarization == Polarization::horizontal ? row.horizontalDifferenceDb : row.verticalDifferenceDb;
                first = false;
            }
        }
    }
    comparison.exceedsReference = comparison.largestExcess > comparisonTolerance + decimalSlack;

    const double referenceRms = computeStatistics(r).rmsValue;
    comparison.referenceRms = referenceRms;
    if (referenceRms > 0) {
        comparison.horizontalRmsRatio = computeStatistics(h).rmsValue / referenceRms;
        comparison.verticalRmsRatio = computeStatistics(v).rmsValue / referenceRms;
    }
    return comparison;
}

bool maximumIsNotOne(double maximum)
{
    return format0_000(maximum) != "1.000";
}

std::string comparisonNormalizationText(const PatternComparison& comparison, char decimalPoint)
{
    if (!comparison.comparable) {
        if (!hasFieldAboveZero(comparison.patternMaximum))
            return "Not compared: no value of the pattern is above 0.";
        return "Not compared: no value of the reference is above 0.";
    }
    std::string text = "Normalized: the pattern and the reference are each taken as 1.0 at their own composite "
                       "maximum for the comparison.";
    for (const auto& [name, maximum] : {std::pair<const char*, double>{"pattern", comparison.patternMaximum},
                                        std::pair<const char*, double>{"reference", comparison.referenceMaximum}}) {
        if (maximumIsNotOne(maximum))
            text += std::string(" Notice: the ") + name + "'s maximum as loaded is " +
                    format0_000(maximum, decimalPoint) + ", not 1.0.";
    }
    return text;
}

std::string toleranceText(char decimalPoint)
{
    return "Tolerance: an excess over the reference counts when the normalized pattern is more than " +
           format0_000(comparisonTolerance, decimalPoint) +
           " above it (one unit of the tabulation's third decimal).";
}

} // namespace lobex
