#pragma once
// The FCC exhibit: what an application for a directional FM antenna
// attaches, as pages of the printed sheet's size in twips. The first page is
// the printed pattern sheet (with the reference when one is held against
// it); the pages after it hold the station and antenna identification, the
// files read and the date, every rule of 47 CFR 73.316 with its paragraph,
// limit, measured value, azimuth and verdict, the comparison, how the
// figures were reached (normalization, tolerance, extrema, tabulation start)
// and the 10-degree tabulation. Every page is numbered "Page N of M". The
// text is laid out against a surface for its measures, so that the number
// of pages is known before the first is drawn.

#include "AngleTables.h"
#include "ChartGeometry.h"
#include "SheetSurface.h"
#include "core/FccChecks.h"
#include "core/PatternDocument.h"

#include <functional>
#include <string>
#include <vector>

namespace lobex {

struct ExhibitFacts {
    std::string patternFile;   // the pattern file's name, without its folder
    std::string referenceFile; // the reference's, empty without one
    std::string date;          // the day the exhibit is made, "2027-01-02"
};

struct ExhibitText {
    SheetPoint at; // top-left corner of the text cell, twips
    std::string text;
    double points = 10;
    SheetColor color = sheetColors::black;
};

using ExhibitPage = std::vector<ExhibitText>;

// The text pages after the sheet, laid out with the fonts of the printed
// sheet (fontFace, bold) as measured on the surface; nothing is drawn.
std::vector<ExhibitPage> layoutExhibitPages(SheetSurface& measuring, const std::string& fontFace,
                                            const PatternDocument& document, const FccCheck& check,
                                            const ExhibitFacts& facts, char decimalPoint);

// Draws one laid-out page.
void printExhibitPage(SheetSurface& surface, const ExhibitPage& page, const std::string& fontFace);

// "Page N of M", centred under the page's content.
void printPageNumber(SheetSurface& surface, int page, int pageCount, const std::string& fontFace);

// The whole exhibit on a page surface: the printed sheet (as
// printPatternPage draws it, with the reference when given), then the laid
// out pages, each numbered. newPage ends the page drawn and starts the next
// on the same surface; false when it could not, and the exhibit stops. The
// document must have its closing copies (closeTraces) and statistics made.
bool printExhibit(SheetSurface& surface, const std::function<bool()>& newPage, const PatternDocument& document,
                  const SheetStatistics& statistics, const AngleTables& tables, const std::string& fontFace,
                  const std::string& mountingNote, const FccCheck& check, const FieldArray* reference,
                  const ExhibitFacts& facts);

// The document title of a sheet or exhibit file: the call sign and figure
// number ("WXYZ Figure 1234: Horizontal Plane Relative Field Pattern"), the
// file's name when the header names neither, the plain title without both.
std::string sheetDocumentTitle(const PatternHeader& header, const std::string& fileName,
                               const std::string& title);

// Today's date, "YYYY-MM-DD" in UTC; SOURCE_DATE_EPOCH, when set, stands for
// now, so that a build or a test can make the same file twice.
std::string exhibitDateToday();

} // namespace lobex
