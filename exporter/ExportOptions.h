#pragma once
// The command line of lobex-export, parsed into what to write and how.

#include "viewer/core/PatternDocument.h"
#include "viewer/core/Scaling.h"
#include "viewer/sheet/SheetFileOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace lobex {

enum class OutputFormat { text, csv, comstudy, stats, png, svg, pdf, fccTable, check };

// One change to the document, applied in command-line order.
struct DocumentOperation {
    enum class Kind { rotate, scale };
    Kind kind = Kind::rotate;
    int degrees = 0;                 // rotate: -359..359
    ScaleMode mode = ScaleMode::rms; // scale
};

struct ExportOptions {
    OutputFormat format = OutputFormat::text;
    Polarization polarization = Polarization::horizontal;
    std::vector<DocumentOperation> operations;
    std::optional<std::string> output; // "-" for standard output
    SheetRenderOptions sheet;
    std::vector<std::string> files;
    // --compare: the reference pattern (the authorized one), as loaded.
    std::optional<std::string> compare;
};

struct ParsedCommandLine {
    enum class Action { run, help, version, usageError };
    Action action = Action::usageError;
    ExportOptions options;
    std::string error; // for usageError
};

// Whether the png, svg and pdf formats are built into this program.
bool sheetFormatsAvailable();

bool isSheetFormat(OutputFormat format);

// arguments without the program name.
ParsedCommandLine parseExportArguments(const std::vector<std::string>& arguments);

std::string usageText();      // the whole --help text
std::string shortUsageText(); // the lines shown after a usage error
std::string versionText();

} // namespace lobex
