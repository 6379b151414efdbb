#include "PatternComparison.h"

#include "PatternStatistics.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lobex {

namespace {

constexpr int azimuthCount = 360;

} // namespace

std::array<double, 360> compositeField(const FieldArray& horizontal, const FieldArray& vertical)
{
    std::array<double, 360> composite{};
    for (int azimuth = 0; azimuth < azimuthCount; ++azimuth)
        composite[azimuth] = std::max(std::fabs(horizontal[azimuth]), std::fabs(vertical[azimuth]));
    return composite;
}

FieldArray referenceField(const PatternDocument& reference)
{
    const std::array<double, 360> composite = compositeField(reference.horizontalField, reference.verticalField);
    FieldArray field{};
    std::copy(composite.begin(), composite.end(), field.begin());
    return field;
}

PatternComparison comparePatterns(const FieldArray& horizontal, const FieldArray& vertical,
                                  const FieldArray& reference)
{
    PatternComparison comparison;
    bool firstExcess = true;
    for (int azimuth = 0; azimuth < azimuthCount; ++azimuth) {
        ComparisonRow& row = comparison.rows[azimuth];
        row.azimuth = azimuth;
        row.horizontal = horizontal[azimuth];
        row.vertical = vertical[azimuth];
        row.reference = reference[azimuth];
        const double referenceDb = fieldToDb(row.reference);
        row.horizontalDifferenceDb = fieldToDb(row.horizontal) - referenceDb;
        row.verticalDifferenceDb = fieldToDb(row.vertical) - referenceDb;

        const double referenceMagnitude = std::fabs(row.reference);
        if (std::fabs(row.horizontal) > referenceMagnitude || std::fabs(row.vertical) > referenceMagnitude)
            comparison.exceedsReference = true;
        const std::pair<double, Polarization> candidates[] = {
            {row.horizontalDifferenceDb, Polarization::horizontal},
            {row.verticalDifferenceDb, Polarization::vertical},
        };
        for (const auto& [difference, polarization] : candidates) {
            if (firstExcess || difference > comparison.largestExcessDb) {
                comparison.largestExcessDb = difference;
                comparison.largestExcessAzimuth = azimuth;
                comparison.largestExcessPolarization = polarization;
                firstExcess = false;
            }
        }
    }

    const double referenceRms = computeStatistics(reference).rmsValue;
    comparison.referenceRms = referenceRms;
    if (referenceRms > 0) {
        comparison.horizontalRmsRatio = computeStatistics(horizontal).rmsValue / referenceRms;
        comparison.verticalRmsRatio = computeStatistics(vertical).rmsValue / referenceRms;
    }
    return comparison;
}

} // namespace lobex
