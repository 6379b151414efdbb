#pragma once
// One elevation cut as the Elevation Pattern window shows it: its points in
// depression angle order with the field over the cut's maximum, the beam
// tilt and the nulls below the beam with their fill, the rows of its table
// and the name the cut choice gives it. The first null is the one the beam
// figures (BeamFigures.h) report, so both windows agree.

#include "AntennaFacts.h"

#include <optional>
#include <string>
#include <vector>

namespace lobex {

// A minimum of the field below the main beam.
struct ElevationNull {
    double angle = 0;       // degrees below the horizon
    double fillPercent = 0; // the field there, in percent of the maximum
};

struct ElevationPattern {
    // Depression angles brought into -180..180 (above 180 counts as
    // negative, above the horizon), ascending; field over the maximum.
    std::vector<ElevationPoint> points;
    double maximum = 0; // the cut's largest field as the file gives it
    std::optional<double> tilt; // the angle of the maximum; none without a value above 0
    // The minima going down from the maximum to 90 degrees, nearest first;
    // the first one as the beam figures find it, even where the cut ends
    // still falling.
    std::vector<ElevationNull> nullsBelowBeam;
};

// The cut's points with their angles brought into -180..180 (above 180
// counts as negative, above the horizon; -180 as 180), in angle order; of
// two points at one angle the file's first comes first.
std::vector<ElevationPoint> depressionOrder(const ElevationCut& cut);

ElevationPattern elevationPattern(const ElevationCut& cut);

// One line of the window's table: the angle, the relative field (three
// decimals) and the same in dB below the maximum (two decimals; "zero
// field" where the field is 0).
struct ElevationRow {
    std::string angle;
    std::string field;
    std::string decibels;
};

std::vector<ElevationRow> elevationRows(const ElevationPattern& pattern);

// The figures as the window states them, each a value and a line of what
// it means; "none" where the figure does not exist.
struct ElevationFigureText {
    std::string value;
    std::string meaning;
};

ElevationFigureText beamTiltText(const ElevationPattern& pattern);
// The first two nulls below the beam.
ElevationFigureText nullFillText(const ElevationPattern& pattern);

// "Horizontal polarization, azimuth 0°", numbered when another cut of the
// list has the same polarization and azimuth.
std::vector<std::string> elevationCutNames(const std::vector<ElevationCut>& cuts);

} // namespace lobex
