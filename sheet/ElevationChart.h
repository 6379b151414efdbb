#pragma once
// The rectangular chart of an elevation cut: relative field up, depression
// angle across from 10 degrees above the horizon to 90 below it. As antenna
// datasheets do, the angle axis expands the region round the horizon, where
// the coverage lies: -10 to 10 degrees take half the width, 10 to 90 the
// other half, so a degree near the horizon is four times as wide. The axis
// mapping, the chart's rectangle and the trace are plain values that tests
// check without a surface; one routine draws them on any SheetSurface.

#include "SheetSurface.h"
#include "core/ElevationPattern.h"

#include <optional>
#include <string>
#include <vector>

namespace lobex {

// Depression angle to a fraction of the axis length, 0 at the left end.
class ElevationAngleAxis {
public:
    static constexpr double first = -10;
    static constexpr double expandedEnd = 10; // the expanded region is first..expandedEnd
    static constexpr double last = 90;
    static constexpr double expandedShare = 0.5;

    // Angles beyond the ends lie beyond 0 and 1.
    static double fraction(double angle);

    struct Tick {
        double angle = 0;
        bool major = false;  // a grid line drawn darker, with a label
        std::string label;   // "-10", "0", "10", ...; empty on a minor tick
    };
    // A grid line every degree in the expanded region (labelled every five),
    // every five degrees beyond it (labelled every ten).
    static std::vector<Tick> ticks();
};

// Where the chart lands in a width x height area of user units.
struct ElevationChartLayout {
    double left = 0; // the plot rectangle
    double top = 0;
    double width = 0;
    double height = 0;

    SheetPoint point(double angle, double field) const
    {
        return {left + ElevationAngleAxis::fraction(angle) * width, top + (1 - field) * height};
    }
    bool contains(SheetPoint p) const
    {
        return p.x >= left && p.x <= left + width && p.y >= top && p.y <= top + height;
    }
};

// The margins leave room for the axis labels and titles in the surface's
// current font.
ElevationChartLayout elevationChartLayout(const SheetSurface& surface, double width, double height);

// The points of the trace within the axis, with the field interpolated at
// -10 and 90 degrees where the cut runs past them.
std::vector<ElevationPoint> elevationChartTrace(const ElevationPattern& pattern);

struct ElevationChartText {
    std::string fieldAxis = "Relative field (maximum 1.0)";
    std::string angleAxis =
        "Depression angle, degrees below the horizon (\u221210\u00B0 to 10\u00B0 drawn 4 \u00D7 wider)";
};

// Clears the surface and draws the grid, the axes with their labels, the
// horizon, the trace, the tilt line and a mark at each null below the beam.
void drawElevationChart(SheetSurface& surface, const ElevationPattern& pattern, double width, double height,
                        const ElevationChartText& text = {});

} // namespace lobex
