#pragma once
// The content of one export: the one switch from an export format to the
// bytes of its file, shared by the viewer's Save menu and lobex-export.

#include "core/PatternDocument.h"
#include "export/PatternExport.h"

#include <string>
#include <vector>

namespace lobex {

struct ExportContent {
    std::string content;
    std::string error; // why nothing can be written; empty when content holds the file
    // What the document holds and the format cannot ("the gain (10 dBd)",
    // "the elevation cut"): written without it, and said.
    std::vector<std::string> leftOut;

    bool ok() const { return error.empty(); }
};

// decimalPoint applies to the viewer's own exports (text, csv, comstudy);
// the exchange formats always use ".".
ExportContent buildExportContent(const PatternDocument& document, ExportFormat format, Polarization polarization,
                                 char decimalPoint);

// The one line that names what was left out: "NSMA... holds no place for
// the maker, the gain (10 dBd); written without them". Empty when nothing
// was left out.
std::string leftOutNote(const ExportContent& content, ExportFormat format);

} // namespace lobex
