#pragma once
// The sheets as files, for the command line: the screen sheet as PNG or SVG,
// the printed page as a one-page PDF. No window is needed, but a
// QGuiApplication must exist (fonts).

#include "core/FccChecks.h"
#include "core/PatternDocument.h"
#include "export/AtomicFile.h"
#include "sheet/Exhibit.h"
#include "sheet/SheetFileOptions.h"

#include <functional>
#include <string>

class QPainter;

namespace lobex {

// Draws the sheet of the document as it stands (the mounting note is built
// from it, as the window builds it before showing the sheet) into memory,
// with a reference pattern under its traces when one is given. The
// document is only read.
RenderedSheet renderSheet(const PatternDocument& document, SheetFileFormat format, const SheetRenderOptions& options,
                          const FieldArray* reference = nullptr);

// The FCC exhibit as a PDF in memory (options.paper, options.decimalPoint):
// the printed sheet with the reference when one is given, then the pages of
// rules, comparison and tabulation (see Exhibit.h). The check is made here
// from the document as it stands, with checkOptions.
RenderedSheet renderExhibit(const PatternDocument& document, const SheetRenderOptions& options,
                            const CheckOptions& checkOptions, const FieldArray* reference, const ExhibitFacts& facts);

// Draws the exhibit's pages on a paint device that is already begun
// (a printer or a PDF writer); newPage starts each page after the first and
// reports whether it could.
bool paintExhibit(QPainter& painter, double resolution, const std::function<bool()>& newPage,
                  const PatternDocument& document, char decimalPoint, const CheckOptions& checkOptions,
                  const FieldArray* reference, const ExhibitFacts& facts);

// Draws the sheet into memory, then writes it through the checked writer:
// whole or not at all.
WriteResult renderSheetToFile(const PatternDocument& document, SheetFileFormat format, const std::string& path,
                              const SheetRenderOptions& options, const FieldArray* reference = nullptr);

} // namespace lobex
