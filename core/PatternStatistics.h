#pragma once
// Figures of one polarization and the number forms the sheets, the values
// window and the exports show them in.

#include "PatternDocument.h"

#include <optional>
#include <span>
#include <string>

namespace lobex {

struct PatternStatistics {
    double rmsValue = 0;
    double maximumValue = 0;
    std::optional<int> maximumAzimuth; // none when no value is above 0
    double minimumValue = 9999999999.0;
    int minimumAzimuth = 0;

    // (maximum / rms)^2; 0 when the rms is 0.
    double powerFactor() const;
};

// Over azimuths 0..359 (the first 360 elements) of the values.
PatternStatistics computeStatistics(std::span<const double> values);

// 20*log10(v); exactly 0 is taken as 1e-24 (-480 dB). A negative value is a
// phase-inverted field and counts by its magnitude: 20*log10(|v|).
double fieldToDb(double value);

double roundTo3(double value);                 // thousandths, ties to even
std::string sheetNumber(double value, char decimalPoint = '.'); // roundTo3, then blank-led form
std::string sheetAzimuth(int azimuth);         // " 45" followed by the degree sign
std::string sheetMaximumAzimuth(const PatternStatistics& stats); // " 0°" when no value is above 0
// The fixed forms write a result that rounds to zero without a minus sign.
std::string format0_000(double value, char decimalPoint = '.');    // "0.000", half away from zero
std::string format0_000000(double value, char decimalPoint = '.'); // "0.000000"
std::string formatHash3(double value, char decimalPoint = '.');    // "#.###": ".612", "2."

} // namespace lobex
