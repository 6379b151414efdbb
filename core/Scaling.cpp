#include "Scaling.h"

#include "PatternStatistics.h"

namespace lobex {

namespace {

constexpr std::size_t azimuthCount = 360;

// A polarization whose maximum is this small (the 1e-9 placeholder of a .pat
// load) is left alone instead of being blown up to a full circle.
constexpr double smallestScalableMaximum = 0.01;

void divideField(FieldArray& field, double divisor)
{
    for (std::size_t i = 0; i < azimuthCount; ++i)
        field[i] /= divisor;
}

} // namespace

void scalePattern(PatternDocument& document, ScaleMode mode)
{
    // Both figures are taken before either polarization changes.
    const PatternStatistics vertical = computeStatistics(document.verticalField);
    const PatternStatistics horizontal = computeStatistics(document.horizontalField);

    const auto divisor = [mode](const PatternStatistics& stats) {
        return mode == ScaleMode::rms ? stats.rmsValue : stats.maximumValue;
    };
    if (vertical.maximumValue > smallestScalableMaximum)
        divideField(document.verticalField, divisor(vertical));
    if (horizontal.maximumValue > smallestScalableMaximum)
        divideField(document.horizontalField, divisor(horizontal));

    computeDbTexts(document);
}

void computeDbTexts(PatternDocument& document, char decimalPoint)
{
    for (std::size_t i = 0; i < azimuthCount; ++i) {
        document.verticalDb[i] = format0_000(fieldToDb(document.verticalField[i]), decimalPoint);
        document.horizontalDb[i] = format0_000(fieldToDb(document.horizontalField[i]), decimalPoint);
    }
}

} // namespace lobex
