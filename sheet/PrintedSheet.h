#pragma once
// The printed pattern sheet: one portrait page in twips from the top-left
// corner of the printable area. The logo, the chart with its labels, the
// title and title rule, the address line, header, antenna and statistics
// blocks, the mounting note and the tower diagram.

#include "ChartGeometry.h"
#include "PatternChart.h"
#include "SheetLegends.h"
#include "SheetSurface.h"
#include "sheet/AngleTables.h"
#include "core/PatternDocument.h"

#include <string>

namespace lobex {

namespace printedSheet {
inline constexpr SheetPoint chartCentre{6000, 6500};
inline constexpr double fullScale = 4350;       // 0.87 of the screen's 5000
inline constexpr double northReference = 4654.5; // radius of N0, 1.07 of full scale
inline constexpr const char* logoResource = ":/images/marlo-logo.png";
} // namespace printedSheet

// N0: the point at azimuth 0 and radius 4654.5 from the printed chart centre.
SheetPoint printedNorthReference(const AngleTables& tables);

// The printed chart: 0.87 of the screen chart's radii, wider lines, dark red
// traces, bold navy labels with two decimals, an italic north mark at N0.
ChartStyle printedChartStyle(const AngleTables& tables);

// The mounting note on one or two lines. Up to 100 characters it stays on
// one line; a longer note breaks after the last blank at or before character
// 99 (the blank stays on the first line), or right after character 99 when
// none of the first 99 characters is a blank. The second line holds all the
// rest. Characters are counted as Unicode code points.
struct NoteLines {
    std::string first;
    std::string second;
};
NoteLines splitMountingNote(const std::string& note);
// How many bytes of the mounting note the printed page reads at most (the
// first line and what a one-line text shows of the second): a note that
// agrees with another in that many first bytes is printed the same.
std::size_t printedNoteReach();

// The logo picture scaled into (900, 685), 1420 x 426 twips; nothing when
// the picture is not available.
void printLogo(SheetSurface& surface);

// Traces (the reference's first, when given), grid and chart labels, then
// the title and its rule. Expects the font face chosen and bold on.
void printPatternChart(SheetSurface& surface, const PatternDocument& document, const AngleTables& tables, double k,
                       const FieldArray* reference = nullptr, char decimalPoint = '.');

// The printed sheet's header and antenna blocks: 12 and 10 points, "Call: ".
HeaderLegendStyle printedHeaderLegendStyle();

// Address line, header block, antenna block, mounting note and statistics
// blocks.
void printSheetLegends(SheetSurface& surface, const PatternDocument& document, const SheetStatistics& statistics,
                       const std::string& mountingNote, const AngleTables& tables);

// The printed sheet's reference legend, on the row under the statistics
// blocks, above the mounting note.
void printReferenceLegend(SheetSurface& surface, const FieldArray& reference, char decimalPoint,
                          const AngleTables& tables);

// One whole page after the orientation is set: logo, font face (bold from
// here on), chart, title, legends and tower diagram, and a reference pattern
// with its legend line when given. The statistics are made by the
// caller, once for all copies.
void printPatternPage(SheetSurface& surface, const PatternDocument& document, const SheetStatistics& statistics,
                      const AngleTables& tables, const std::string& fontFace, const std::string& mountingNote,
                      const FieldArray* reference = nullptr);

} // namespace lobex
