#include "AzimuthResampler.h"

#include "core/NumberText.h"

#include <algorithm>
#include <cmath>

namespace lobex {

namespace {

constexpr double sameAzimuth = 1e-9;

std::string lineText(int line)
{
    return "line " + std::to_string(line);
}

std::string degrees(double value)
{
    return plainNumberText(value);
}

} // namespace

std::optional<double> largestSample(const std::vector<AzimuthSample>& samples)
{
    std::optional<double> largest;
    for (const AzimuthSample& sample : samples) {
        if (!largest || sample.value > *largest)
            largest = sample.value;
    }
    return largest;
}

void convertToRelativeField(std::vector<AzimuthSample>& samples, SourceUnits units,
                            std::optional<double> dbReference)
{
    if (units == SourceUnits::relativeField || samples.empty())
        return;
    if (units == SourceUnits::attenuation) {
        for (AzimuthSample& sample : samples)
            sample.value = std::pow(10.0, -sample.value / 20);
        return;
    }
    const double largest = dbReference ? *dbReference : *largestSample(samples);
    for (AzimuthSample& sample : samples)
        sample.value = std::pow(10.0, (sample.value - largest) / 20);
}

namespace {

// Step 1: every azimuth in range and every value finite; negative azimuths
// count from 360, and 360 itself is 0; then in azimuth order, equal
// azimuths in file order.
std::optional<std::string> foldOntoOneTurn(std::vector<AzimuthSample>& samples)
{
    for (AzimuthSample& sample : samples) {
        if (!(sample.azimuth >= -180 && sample.azimuth <= 360))
            return lineText(sample.line) + ": azimuth " + degrees(sample.azimuth) +
                   " is out of range (-180 to 360 degrees)";
        if (!std::isfinite(sample.value))
            return lineText(sample.line) + ": the value is out of range";
        if (sample.azimuth < 0)
            sample.azimuth += 360;
        if (sample.azimuth >= 360 - sameAzimuth)
            sample.azimuth = 0;
    }
    std::stable_sort(samples.begin(), samples.end(),
                     [](const AzimuthSample& a, const AzimuthSample& b) { return a.azimuth < b.azimuth; });
    return std::nullopt;
}

// Step 2: the same azimuth twice is one point when both give the same value
// (-180 and 180, or 0 and 360, in files that close the circle); at least 4
// points remain.
std::variant<std::vector<AzimuthSample>, std::string> distinctPoints(const std::vector<AzimuthSample>& samples,
                                                                     const std::string& cut)
{
    std::vector<AzimuthSample> points;
    for (const AzimuthSample& sample : samples) {
        if (!points.empty() && std::abs(points.back().azimuth - sample.azimuth) < sameAzimuth) {
            if (std::abs(points.back().value - sample.value) > 1e-9 * std::max(1.0, std::abs(sample.value)))
                return lineText(std::max(points.back().line, sample.line)) + ": azimuth " +
                       degrees(sample.azimuth) + " is given again with another value (first on " +
                       lineText(std::min(points.back().line, sample.line)) + ")";
            continue;
        }
        points.push_back(sample);
    }
    if (points.size() < 4) {
        std::string message = cut + " hold " + std::to_string(points.size()) + " points; at least 4 are needed";
        if (!samples.empty())
            message = lineText(samples.back().line) + ": " + message;
        return message;
    }
    return points;
}

// Step 3: the points start at azimuth 0 and lie at most 10 degrees apart,
// round to 360; the largest gap between neighbours.
std::variant<double, std::string> largestStep(const std::vector<AzimuthSample>& points, const std::string& cut)
{
    if (points.front().azimuth != 0)
        return cut + " have no value at azimuth 0 (first azimuth " + degrees(points.front().azimuth) + " on " +
               lineText(points.front().line) + ")";
    double step = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const AzimuthSample& from = points[i];
        const double to = i + 1 < points.size() ? points[i + 1].azimuth : 360;
        const double gap = to - from.azimuth;
        if (gap > coarsestStep + sameAzimuth) {
            const int line = i + 1 < points.size() ? points[i + 1].line : from.line;
            return lineText(line) + ": " + degrees(gap) + " degrees lie between azimuth " + degrees(from.azimuth) +
                   " and " + degrees(to) + " in " + cut + "; the step may be at most 10 degrees";
        }
        step = std::max(step, gap);
    }
    return step;
}

// Step 4: each whole degree takes its point's value, or the straight line
// between the points on either side of it (the last runs to the first
// across 360).
void interpolateWholeDegrees(const std::vector<AzimuthSample>& points, ResampledCut& result)
{
    std::size_t segment = 0;
    for (int degree = 0; degree < 360; ++degree) {
        while (segment + 1 < points.size() && points[segment + 1].azimuth <= degree + sameAzimuth)
            ++segment;
        const AzimuthSample& from = points[segment];
        const bool last = segment + 1 == points.size();
        const double toAzimuth = last ? 360 : points[segment + 1].azimuth;
        const double toValue = last ? points.front().value : points[segment + 1].value;
        const double offset = degree - from.azimuth;
        if (std::abs(offset) < sameAzimuth) {
            result.values[static_cast<std::size_t>(degree)] = from.value;
            continue;
        }
        result.interpolated = true;
        const double t = offset / (toAzimuth - from.azimuth);
        result.values[static_cast<std::size_t>(degree)] = from.value + t * (toValue - from.value);
    }
}

} // namespace

std::variant<ResampledCut, std::string> resampleToWholeDegrees(std::vector<AzimuthSample> samples,
                                                               const std::string& cutName)
{
    const std::string cut = "the " + cutName + " values";
    if (auto refused = foldOntoOneTurn(samples))
        return *refused;
    auto distinct = distinctPoints(samples, cut);
    if (const auto* refused = std::get_if<std::string>(&distinct))
        return *refused;
    const auto& points = std::get<std::vector<AzimuthSample>>(distinct);
    const auto step = largestStep(points, cut);
    if (const auto* refused = std::get_if<std::string>(&step))
        return *refused;

    ResampledCut result;
    result.step = std::get<double>(step);
    interpolateWholeDegrees(points, result);
    return result;
}

} // namespace lobex

namespace lobex {

std::optional<std::string> storeCut(ImportedPattern& pattern, bool horizontal, std::vector<AzimuthSample> samples,
                                    SourceUnits units, std::optional<double> dbReference)
{
    if (units == SourceUnits::relativeField) {
        for (const AzimuthSample& sample : samples) {
            if (sample.value < 0)
                return lineText(sample.line) + ": relative field " + plainNumberText(sample.value) +
                       " is negative";
        }
    }
    convertToRelativeField(samples, units, dbReference);
    auto resampled = resampleToWholeDegrees(std::move(samples), horizontal ? "horizontal" : "vertical");
    if (auto* error = std::get_if<std::string>(&resampled))
        return *error;
    const ResampledCut& cut = std::get<ResampledCut>(resampled);
    (horizontal ? pattern.horizontal : pattern.vertical) = cut.values;
    (horizontal ? pattern.facts.horizontalFound : pattern.facts.verticalFound) = true;
    pattern.facts.units = units;
    pattern.facts.step = std::max(pattern.facts.horizontalFound && pattern.facts.verticalFound ? pattern.facts.step : 0,
                                  cut.step);
    pattern.facts.interpolated = pattern.facts.interpolated || cut.interpolated;
    return std::nullopt;
}

} // namespace lobex
