#pragma once
// The tower cross-section at the chart centre: the triangle of the tower,
// for a leg mount the anti-rotation bracket, the mounting arm and the
// antenna symbol (octagon and crossbar) at the arm's end. The screen and
// the printed sheet draw the same shape from slightly different header
// values, in their own units, widths and centres.

#include "SheetSurface.h"
#include "core/PatternDocument.h"

#include <optional>

namespace lobex {

struct TowerMount {
    bool face = false;          // antenna on a tower face, else on a leg
    double legAzimuth = 0;      // leg mount: the leg that carries the antenna
    double armAzimuth = 0;      // direction of the arm (leg mount) or of the face
    std::optional<double> bracketAzimuth; // leg mount: the leg the bracket starts from
};

// Draws the diagram in the fore colour and draw width already set.
void drawTowerShape(SheetSurface& surface, SheetPoint centre, const TowerMount& mount);

// The bracket azimuth as the screen sheet adjusts it: 120 and 240 are
// turned back by 90 degrees, -120 becomes 150; any other value stays.
double adjustedBracketAzimuth(double azimuth);

// The mount as the screen sheet reads it from the header: legOrientation for
// a leg mount's arm, orientation for a face mount, the adjusted bracket.
TowerMount screenTowerMount(const PatternHeader& header);
// The mount as the printed sheet reads it: orientation for the arm when the
// mount kind is "l" or "f" (else 0), the bracket azimuth unadjusted.
TowerMount printedTowerMount(const PatternHeader& header);

// Screen sheet: drawn when mountNote is "y", width 2, in the fore colour left
// by the legends, around the chart centre (7000, 6500) in sheet units.
void drawTowerDiagram(SheetSurface& surface, const PatternDocument& document);

// Printed page: drawn when mountNote is "y", width 11, in the fore colour
// left by the statistics blocks, around (6000, 6500) twips.
void printTowerDiagram(SheetSurface& surface, const PatternDocument& document);

} // namespace lobex
