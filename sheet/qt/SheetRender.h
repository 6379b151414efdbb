#pragma once
// The sheets as files, for the command line: the screen sheet as PNG or SVG,
// the printed page as a one-page PDF. No window is needed, but a
// QGuiApplication must exist (fonts).

#include "core/PatternDocument.h"
#include "export/AtomicFile.h"
#include "sheet/SheetFileOptions.h"

#include <string>

namespace lobex {

// A sheet drawn into memory, or why it could not be drawn.
struct RenderedSheet {
    bool ok = false;
    std::string bytes; // the whole file
    std::string error;
};

// Draws the sheet of the document as it stands (the mounting note is built
// from it, as the window builds it before showing the sheet) into memory,
// with a reference pattern under its traces when one is given. The
// document is only read.
RenderedSheet renderSheet(const PatternDocument& document, SheetFileFormat format, const SheetRenderOptions& options,
                          const FieldArray* reference = nullptr);

// Draws the sheet into memory, then writes it through the checked writer:
// whole or not at all.
WriteResult renderSheetToFile(const PatternDocument& document, SheetFileFormat format, const std::string& path,
                              const SheetRenderOptions& options, const FieldArray* reference = nullptr);

} // namespace lobex
