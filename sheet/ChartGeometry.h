#pragma once
// Where things land on the polar charts: the point function of a chart
// (azimuth clockwise from north, north up, from the angle tables), the
// compass steps of the tower diagram (true sine and cosine), the chart scale
// factor and the figures every sheet drawing computes first.

#include "SheetSurface.h"
#include "sheet/AngleTables.h"
#include "core/PatternDocument.h"
#include "core/PatternStatistics.h"

namespace lobex {

// The point at a whole-degree azimuth (0..360) and a radius from the chart
// centre: (cx + r * C[a + 270], cy + r * S[a + 270]), which is
// (cx + r sin a, cy - r cos a).
class ChartGeometry {
public:
    ChartGeometry(SheetPoint centre, const AngleTables& tables) : centre_(centre), tables_(tables) {}

    SheetPoint centre() const { return centre_; }
    SheetPoint point(int azimuth, double radius) const;

private:
    SheetPoint centre_;
    const AngleTables& tables_;
};

// The point at distance d from `from` towards a compass bearing in degrees,
// with sine and cosine computed for pi = 3.141592654 (the tower diagrams).
SheetPoint compassPoint(SheetPoint from, double azimuthDegrees, double distance);

// Both polarizations' figures, the chart scale factor k (1, or 0.5 when
// either maximum is above 1.0) and the decimal separator the figures are
// written with.
struct SheetStatistics {
    PatternStatistics horizontal;
    PatternStatistics vertical;
    double k = 1;
    char decimalPoint = '.';
};

SheetStatistics sheetStatistics(const PatternDocument& document, char decimalPoint = '.');

} // namespace lobex
