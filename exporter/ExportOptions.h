#pragma once
// The command line of lobex-export, parsed into what to write and how.

#include "core/FccChecks.h"
#include "core/PatternDocument.h"
#include "core/PatternLoader.h"
#include "core/Scaling.h"
#include "core/formats/SourceFacts.h"
#include "export/PatternExport.h"
#include "sheet/SheetFileOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace lobex {

enum class OutputFormat {
    text, csv, comstudy, stats, png, svg, pdf, fccTable, check, nsma, msi, edx, fccCsv, splatAz, exhibit, elevationCsv,
    fccElevationXml
};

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
    std::vector<std::string> files; // "-" for standard input
    // What the inputs are when --kind says it; otherwise each file's
    // content, then its name, tells.
    std::optional<SourceFormat> kind;
    // --frequency: of an NSMA file with several frequencies, the one to
    // read (MHz); the first when not given.
    std::optional<double> frequency;
    // quiet: only failures; normal: also a line per written file; verbose:
    // also a line per file read.
    enum class Verbosity { quiet, normal, verbose };
    Verbosity verbosity = Verbosity::normal;
    // --compare: the reference pattern (the authorized one), as loaded.
    std::optional<std::string> compare;
    // --tabulation-start and --extremum-threshold: how the check, the
    // tabulation and the exhibit tabulate.
    CheckOptions check;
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
// The formats drawn with the Qt sheet library: the sheets and the exhibit.
bool needsSheetLibrary(OutputFormat format);
// The formats drawn by the sheet module, which loads Qt: png, pdf and the
// exhibit. The SVG sheet is drawn by the program itself, without Qt.
bool needsSheetModule(OutputFormat format);

// Whether a format writes one polarization, the one --polarization names.
bool usesOnePolarization(OutputFormat format);

// The viewer's export a format writes, for the formats that are one.
std::optional<ExportFormat> exportFormat(OutputFormat format);

// arguments without the program name.
ParsedCommandLine parseExportArguments(const std::vector<std::string>& arguments);

// The input kind that a --kind value names, without regard to case.
std::optional<SourceFormat> inputKindNamed(const std::string& name);

std::string usageText();      // the whole --help text
std::string shortUsageText(); // the lines shown after a usage error
std::string versionText();

} // namespace lobex
