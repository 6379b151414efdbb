#pragma once
// Brings azimuth/value pairs of any step to the 360 whole degrees: linear
// interpolation of relative field between neighbours, across the 0/360 seam.
// Refuses what cannot be a pattern and names the line: a step coarser than
// 10 degrees, an azimuth out of range or repeated with another value, no
// value at 0 degrees, fewer than 4 points.

#include "ImportedPattern.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lobex {

struct AzimuthSample {
    double azimuth = 0; // -180..360; negative azimuths count from 360
    double value = 0;   // in the file's units
    int line = 0;
};

inline constexpr double coarsestStep = 10;

struct ResampledCut {
    WholeDegrees values{};
    double step = 0;          // largest gap between neighbouring azimuths
    bool interpolated = false;
};

// Relative field from the file's units: dB as 10^(dB/20) relative to the
// reference level (by default the largest value of these samples),
// attenuation as 10^(-att/20). The samples change in place. Two cuts of one
// file share one reference, so that V keeps its level against H.
void convertToRelativeField(std::vector<AzimuthSample>& samples, SourceUnits units,
                            std::optional<double> dbReference = std::nullopt);

// The largest value of the samples (the dB reference of a file's cuts).
std::optional<double> largestSample(const std::vector<AzimuthSample>& samples);

// cutName names the cut in messages ("horizontal", "vertical").
std::variant<ResampledCut, std::string> resampleToWholeDegrees(std::vector<AzimuthSample> samples,
                                                               const std::string& cutName);

} // namespace lobex

namespace lobex {

// Converts, resamples and stores one cut in the pattern, with its facts;
// the message when the cut cannot be read. A negative relative field is
// refused naming its line. dbReference: the level that is 1.0 in
// relative field for dB values (see convertToRelativeField).
std::optional<std::string> storeCut(ImportedPattern& pattern, bool horizontal, std::vector<AzimuthSample> samples,
                                    SourceUnits units, std::optional<double> dbReference = std::nullopt);

} // namespace lobex
