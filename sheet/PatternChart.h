#pragma once
// The polar chart of both pattern sheets, drawn by one routine: the traces,
// the grid of rings and spokes, the ring and degree labels and the north
// mark. The screen and the printed chart differ only in their ChartStyle:
// centre, full scale, pens, line widths, label texts, fonts and offsets.

#include "ChartGeometry.h"
#include "SheetSurface.h"
#include "sheet/AngleTables.h"
#include "core/PatternDocument.h"

#include <array>
#include <optional>
#include <string>

namespace lobex {

// Every fifth one-degree chord in a gap colour, the others in a dash colour.
struct DegreeDashes {
    SheetColor dash = sheetColors::black;
    SheetColor gap = sheetColors::white;
    int period = 5;
};

// How a trace is drawn: a dot at azimuth 0 in `color`, then one chord per
// degree, `width` draw-width pixels wide, in `lineStyle`; a solid trace draws
// its chords in `color`, a dashed one in the colours of its dashes.
struct TracePen {
    SheetColor color = sheetColors::black;
    int width = 1;
    std::optional<DegreeDashes> dashes;
    SheetLineStyle lineStyle = SheetLineStyle::solid;
};

// Draw widths of the grid: the outer ring, the rings at every tenth and
// twentieth of full scale, the rings at the twentieths between them, the
// spokes every ten degrees (and the north axis) and every five degrees, and
// the cross at the centre.
struct GridWidths {
    int outerRing = 1;
    int majorRing = 1;
    int minorRing = 1;
    int majorSpoke = 1;
    int minorSpoke = 1;
    int centreCross = 1;
};

// A ring label: its text at full scale 1 and at full scale 2 (k = 0.5).
struct RingLabelTexts {
    const char* fullScaleOne;
    const char* fullScaleTwo;
};

struct ChartStyle {
    SheetPoint centre;
    double fullScale = 5000; // radius of relative field 1.0 at k = 1

    TracePen verticalPen;
    TracePen horizontalPen;
    // The reference pattern a pattern is compared with, when one is drawn.
    TracePen referencePen{sheetColors::green, 1, std::nullopt, SheetLineStyle::dashDot};

    SheetColor gridColor = sheetColors::navy;
    GridWidths gridWidths;

    // Ring labels at 1.0, 0.8, 0.6, 0.4 and 0.2 of full scale, centred on
    // the north axis; each is measured by its full-scale-one text when
    // `ringLabelsMeasuredAtScaleOne`, else by the text it prints.
    SheetColor labelColor = sheetColors::black;
    bool labelsBold = false;
    double ringLabelPoints = 8;
    std::array<RingLabelTexts, 5> ringLabels{};
    bool ringLabelsMeasuredAtScaleOne = false;
    // The sheet's decimal separator, the one its statistics are written
    // with: the ring labels (written above with a point) take it too, so
    // that one sheet shows one separator.
    char decimalPoint = '.';

    // Degree labels every ten degrees: the cell of "1.00" centred at
    // `degreeLabelRadius`, moved left by `degreeLabelShift`.
    double degreeLabelPoints = 7;
    double degreeLabelRadius = 5440;
    double degreeLabelShift = 100;

    // "N", bold, centred on a point of the sheet.
    double northPoints = 12;
    bool northItalic = false;
    SheetPoint northLabel;
};

// A trace of a field of relative values (0..359) scaled by k, in its pen,
// closed on the value at azimuth 0.
// Leaves the surface's line style solid.
void drawChartTrace(SheetSurface& surface, const ChartStyle& style, const ChartGeometry& chart, const FieldArray& field,
                    double k, const TracePen& pen);

// The grid: rings, spokes, the north axis broken where the ring labels
// stand, and the centre cross.
void drawChartGrid(SheetSurface& surface, const ChartStyle& style, const ChartGeometry& chart);

// Ring labels for the scale factor k, degree labels and the north mark.
// Leaves the north mark's font on the surface.
void drawChartLabels(SheetSurface& surface, const ChartStyle& style, const ChartGeometry& chart, double k);

// The vertical, then the horizontal trace, the grid and the labels; with a
// reference, the grid first, then the reference trace (closed on its
// azimuth 0), so that it shows above the grid and under both traces.
void drawPatternChart(SheetSurface& surface, const ChartStyle& style, const PatternDocument& document,
                      const AngleTables& tables, double k, const FieldArray* reference = nullptr);

// The chart scale factor with a reference on the chart: halved like the
// pattern's when the reference goes above 1.0, so that it stays inside
// the outer ring.
double chartScaleWithReference(double k, const FieldArray* reference);

} // namespace lobex
