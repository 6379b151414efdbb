#pragma once
// The figures antenna datasheets state, computed from the 360 azimuth
// values and from an elevation cut. A figure that does not exist for a
// pattern is nothing: an omni pattern has no half-power beamwidth, a
// pattern that never falls to zero has no infinite front-to-back ratio.

#include "AntennaFacts.h"
#include "PatternDocument.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lobex {

// Where the field falls to 1/sqrt(2) of the maximum (-3 dB) on either side
// of it, found by linear interpolation between whole degrees; the width runs
// clockwise from the first edge to the second, across 0/360 too.
struct HalfPowerBeam {
    double width = 0;       // degrees
    double firstEdge = 0;   // azimuth, 0 to 360
    double secondEdge = 0;  // azimuth, 0 to 360
};

// A local minimum of the pattern below the half-power level.
struct PatternNull {
    double azimuth = 0;
    std::optional<double> depthDb; // dB below the maximum; nothing for a field of zero
};

struct AzimuthFigures {
    std::optional<HalfPowerBeam> halfPower;
    // The maximum over the field 180 degrees from it, in dB.
    std::optional<double> frontToBackDb;
    std::vector<PatternNull> nulls;
    // The maximum's power over the mean power around the horizon, in dB:
    // the directivity the azimuth pattern alone gives (0 dB for an omni).
    std::optional<double> horizontalDirectivityDb;
};

AzimuthFigures azimuthFigures(const FieldArray& field);

struct ElevationFigures {
    std::optional<double> tilt;           // the angle of the maximum, degrees below the horizon
    std::optional<double> halfPowerWidth; // degrees between the -3 dB points around the maximum
    std::optional<double> firstNull;      // the first minimum below the maximum, degrees below the horizon
    std::optional<double> nullFillPercent; // the field there, in percent of the maximum
};

// Angles above 180 count as negative (above the horizon).
ElevationFigures elevationFigures(const ElevationCut& cut);

// The rows the Pattern Information window lists after the source facts:
// each figure of each polarization the document holds, its value and one
// line of what it means ("not defined" where a figure does not exist).
std::vector<std::pair<std::string, std::string>> beamFigureRows(const PatternDocument& document);

} // namespace lobex
