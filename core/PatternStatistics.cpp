#include "PatternStatistics.h"

#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lobex {

namespace {

constexpr std::size_t azimuthCount = 360;

} // namespace

double PatternStatistics::powerFactor() const
{
    if (rmsValue == 0)
        return 0;
    const double ratio = maximumValue / rmsValue;
    return ratio * ratio;
}

PatternStatistics computeStatistics(std::span<const double> values)
{
    PatternStatistics stats;
    const std::size_t count = values.size() < azimuthCount ? values.size() : azimuthCount;
    double sumOfSquares = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = values[i];
        sumOfSquares += v * v;
        if (v > stats.maximumValue) {
            stats.maximumValue = v;
            stats.maximumAzimuth = static_cast<int>(i);
        }
        if (v < stats.minimumValue) {
            stats.minimumValue = v;
            stats.minimumAzimuth = static_cast<int>(i);
        }
    }
    stats.rmsValue = std::sqrt(sumOfSquares / static_cast<double>(azimuthCount));
    // Squares of values above about 1e154 overflow, those below about 1e-154
    // vanish: then the values are scaled by the largest magnitude first. In
    // between, the plain sum above stands, so ordinary patterns keep every
    // bit of their figures.
    if (!std::isfinite(sumOfSquares) || sumOfSquares < std::numeric_limits<double>::min()) {
        double largest = 0;
        for (std::size_t i = 0; i < count; ++i)
            largest = std::max(largest, std::fabs(values[i]));
        if (largest > 0 && std::isfinite(largest)) {
            double scaledSum = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const double scaled = values[i] / largest;
                scaledSum += scaled * scaled;
            }
            stats.rmsValue = largest * std::sqrt(scaledSum / static_cast<double>(azimuthCount));
        }
    }
    return stats;
}

double fieldToDb(double value)
{
    // A negative value is a phase-inverted field: its level is that of its
    // magnitude.
    double magnitude = std::fabs(value);
    if (magnitude == 0)
        magnitude = 1e-24;
    return 20.0 * std::log(magnitude) / std::log(10.0);
}

double roundTo3(double value)
{
    const std::string text = fixedDecimalText(value, 3, HalfRounding::toEven);
    return parseDecimal(text).value_or(0);
}

std::string sheetNumber(double value, char decimalPoint)
{
    return blankLedNumberText(roundTo3(value), decimalPoint);
}

std::string sheetAzimuth(int azimuth)
{
    return blankLedNumberText(azimuth) + "\u00B0";
}

std::string sheetMaximumAzimuth(const PatternStatistics& stats)
{
    return sheetAzimuth(stats.maximumAzimuth.value_or(0));
}

std::string format0_000(double value, char decimalPoint)
{
    return fixedDecimalText(value, 3, HalfRounding::awayFromZero, decimalPoint);
}

std::string format0_000000(double value, char decimalPoint)
{
    return fixedDecimalText(value, 6, HalfRounding::awayFromZero, decimalPoint);
}

std::string formatHash3(double value, char decimalPoint)
{
    std::string text = fixedDecimalText(value, 3, HalfRounding::awayFromZero, decimalPoint);
    // No trailing zeros after the point, no zero before it; the point stays.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    const bool negative = !text.empty() && text.front() == '-';
    const std::size_t digitsStart = negative ? 1 : 0;
    if (text.size() > digitsStart + 1 && text[digitsStart] == '0' && text[digitsStart + 1] == decimalPoint)
        text.erase(digitsStart, 1);
    return text;
}

} // namespace lobex
