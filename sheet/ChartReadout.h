#pragma once
// What the pointer reads on the polar chart: the whole-degree azimuth under a
// point of the sheet and the values of the pattern at that azimuth, in the
// number forms of the values window. Plain C++: the window only shows the
// text.

#include "SheetSurface.h"
#include "core/PatternDocument.h"

#include <optional>
#include <string>

namespace lobex {

// The part of the sheet that reads as the chart: a circle in sheet units
// around the chart centre out to the full-scale ring. Within the centre
// cross the direction is undefined, so the innermost part reads nothing.
struct ChartArea {
    SheetPoint centre;
    double radius = 5000;
    double deadRadius = 100; // the arms of the centre cross
};

// The screen sheet's chart.
inline constexpr ChartArea screenChartArea{{7000, 6500}, 5000, 100};

// One polarization (or the reference) at the azimuth read: the value as
// "0.000", its dB as "0.000" and the power factor, the square of the value
// as shown, as "0.000".
struct ReadoutValue {
    std::string value;
    std::string db;
    std::string powerFactor;
    friend bool operator==(const ReadoutValue&, const ReadoutValue&) = default;
};

struct ChartReadout {
    int azimuth = 0;
    ReadoutValue horizontal;
    ReadoutValue vertical;
    std::optional<ReadoutValue> reference;
    friend bool operator==(const ChartReadout&, const ChartReadout&) = default;
};

// The whole-degree azimuth under a point: the angle from the centre,
// 0 = up (north), clockwise, rounded to the nearest degree, 360 read as 0.
// Nothing outside the full-scale ring and nothing inside the centre cross.
std::optional<int> chartAzimuthAt(SheetPoint at, const ChartArea& area);

// The readout at a point: the azimuth under it and, at that azimuth, the
// horizontal and vertical values of the document and those of the
// reference when one is given, as the chart draws it (overlayReference: its
// maximum at the pattern's).
std::optional<ChartReadout> readChart(SheetPoint at, const ChartArea& area, const PatternDocument& document,
                                      const FieldArray* reference, char decimalPoint = '.');

// The readout as the tooltip shows it, one line each:
//   Azimuth: 45°
//   H: 0.707  -3.011 dB  Power Factor: 0.500
//   V: ...
//   Reference: ... (when there is one)
std::string readoutText(const ChartReadout& readout);

} // namespace lobex
