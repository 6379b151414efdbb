#pragma once
// The content of one export: the one switch from an export format to the
// bytes of its file, shared by the viewer's Save menu and lobex-export.

#include "core/PatternDocument.h"
#include "export/PatternExport.h"

#include <string>

namespace lobex {

struct ExportContent {
    std::string content;
    std::string error; // why nothing can be written; empty when content holds the file

    bool ok() const { return error.empty(); }
};

// decimalPoint applies to the viewer's own exports (text, csv, comstudy);
// the exchange formats always use ".".
ExportContent buildExportContent(const PatternDocument& document, ExportFormat format, Polarization polarization,
                                 char decimalPoint);

} // namespace lobex
