#pragma once
// The sheets as SVG documents without Qt: the screen sheet with its two
// labels, as the window shows it after a load, and the printed page on
// Letter or A4 paper, for the browser to show, save and print.

#include "SheetFileOptions.h"
#include "SvgSheetSurface.h"
#include "core/PatternDocument.h"

#include <string>

namespace lobex {

// The screen sheet at dpi (pixels per inch of the SVG's units), with a
// reference pattern under its traces when given. The mounting note is built
// from the document as it stands; the document's element 360 and
// just-rotated flag change as the drawing changes them.
std::string screenSheetSvg(PatternDocument& document, double dpi, char decimalPoint, const FieldArray* reference,
                           const SvgSheetSurface::TextMeasure& measure);

// The printed page on the paper, in CSS pixels (96 per inch), from the
// top-left corner of the page, draw-width pixels as thin as in the PDF.
std::string printedPageSvg(PatternDocument& document, PaperSize paper, char decimalPoint, const FieldArray* reference,
                           const SvgSheetSurface::TextMeasure& measure,
                           const SvgSheetSurface::PictureSource& pictures = {});

} // namespace lobex
