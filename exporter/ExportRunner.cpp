#include "ExportRunner.h"

#include "CheckJson.h"
#include "StatsJson.h"

#include "text/MessageText.h"
#include "core/FccChecks.h"
#include "core/MountingNote.h"
#include "core/PatternComparison.h"
#include "core/PatternLoader.h"
#include "core/Rotation.h"
#include "export/AtomicFile.h"
#include "export/BatchWriter.h"
#include "export/FccTableExport.h"
#include "export/FormatWriters.h"
#include "export/ExportContent.h"
#include "export/PatternExport.h"
#include "SheetWriter.h"
#ifdef LOBEX_WITH_SHEET
#include "sheet/SheetFileSvg.h"
#include "sheet/fonts/FontMetrics.h"
#else
namespace lobex {
class FontMetrics {};
} // namespace lobex
#endif

#include <filesystem>
#include <cerrno>
#include <fcntl.h>
#include <cstdio>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lobex {

namespace {

namespace fs = std::filesystem;

// What follows the base name: "h.csv" for the exports, ".json" for the
// figures of both polarizations, ".png" and so on for the sheet.
std::string suffixFor(const ExportOptions& options)
{
    switch (options.format) {
    case OutputFormat::text:
    case OutputFormat::csv:
    case OutputFormat::comstudy:
    case OutputFormat::nsma:
    case OutputFormat::msi:
    case OutputFormat::edx:
    case OutputFormat::fccCsv:
    case OutputFormat::splatAz:
    case OutputFormat::fccElevationXml:
        return exportSuffix(*exportFormat(options.format), options.polarization);
    case OutputFormat::stats:
        return ".json";
    case OutputFormat::png:
        return ".png";
    case OutputFormat::svg:
        return ".svg";
    case OutputFormat::pdf:
        return ".pdf";
    case OutputFormat::fccTable:
        // Not "fcc.csv": the FCC CSV export of one polarization ends in
        // "h-fcc.csv", and the two are different files.
        return "tabulation.csv";
    case OutputFormat::exhibit:
        return "exhibit.pdf";
    case OutputFormat::check:
        return "check.json";
    case OutputFormat::elevationCsv:
        return options.polarization == Polarization::horizontal ? "h-elevation.csv" : "v-elevation.csv";
    }
    return {};
}

// The destination as an absolute, normalized path, to notice two outputs
// of one run landing on the same name.
std::string identity(const std::string& path)
{
    std::error_code error;
    const fs::path full = fs::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

#ifdef LOBEX_WITH_SHEET
// Whether a path names a terminal (/dev/stdout on one, /dev/tty, /dev/pts/N).
bool isTerminal(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode))
        return false;
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool terminal = ::isatty(descriptor) != 0;
    ::close(descriptor);
    return terminal;
}

SheetFileFormat sheetFormat(OutputFormat format)
{
    switch (format) {
    case OutputFormat::svg:
        return SheetFileFormat::svg;
    case OutputFormat::pdf:
        return SheetFileFormat::pdf;
    default:
        return SheetFileFormat::png;
    }
}

#endif

} // namespace

ExportRunner::ExportRunner(const ExportOptions& options, std::ostream& out, std::ostream& err, char decimalPoint,
                           SheetWriter* sheets)
    : options_(options), out_(out), err_(err), decimalPoint_(decimalPoint), sheets_(sheets)
{
}

ExportRunner::~ExportRunner() = default;

int ExportRunner::run()
{
    if (options_.output && *options_.output != "-") {
        std::error_code error;
        const bool isFolder = fs::is_directory(*options_.output, error);
        if (options_.files.size() > 1 && !isFolder) {
            err_ << "lobex-export: --output must name an existing folder when several files are given: "
                 << quotedName(*options_.output) << "\n"
                 << shortUsageText();
            return 2;
        }
        intoFolder_ = isFolder;
    }
    if (options_.compare && !loadReference())
        return 1;
    // Whatever is read, the reference and standard input included, is
    // never an output.
    auto noteInput = [&](const struct stat& status) {
        inputs_.insert({static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino)});
    };
    std::vector<std::string> read = options_.files;
    if (options_.compare)
        read.push_back(*options_.compare);
    for (const std::string& file : read) {
        struct stat status {};
        if (file == "-" ? ::fstat(STDIN_FILENO, &status) == 0 : ::stat(file.c_str(), &status) == 0)
            noteInput(status);
    }
    bool allWritten = true;
    // Several outputs are flushed to disk in groups, not one by one; each
    // is told when it is in place.
    std::optional<BatchWriter> batch;
    if (options_.files.size() > 1 && !(options_.output && *options_.output == "-"))
        batch_ = &batch.emplace();
    for (const std::string& file : options_.files) {
        if (!exportFile(file))
            allWritten = false;
    }
    if (batch) {
        batch->commit();
        batch_ = nullptr;
    }
    return allWritten && !batchFailed_ ? 0 : 1;
}

bool ExportRunner::fail(const std::string& file, const std::string& message)
{
    err_ << "lobex-export: " << (file == "-" ? std::string("standard input") : quotedName(file)) << ": "
         << safeMessageText(message) << "\n";
    return false;
}

bool ExportRunner::reportWritten(const std::string& destination)
{
    if (options_.verbosity != ExportOptions::Verbosity::quiet)
        err_ << "wrote " << plainOrQuotedName(destination) << "\n";
    return true;
}

// The reference is read once, the same way as the patterns; without it no
// output would say what was asked, so none is written.
bool ExportRunner::loadReference()
{
    const std::string& file = *options_.compare;
    LoadResult loaded = loadPatternFile(file, PatternDocument());
    if (const auto* error = std::get_if<LoadError>(&loaded)) {
        err_ << "lobex-export: " << safeMessageText(error->message) << "\n";
        return false;
    }
    const FieldArray reference = referenceField(std::get<LoadSuccess>(loaded).document);
    // Nothing can be held against a reference of nulls, and no output
    // would say what was asked.
    if (!hasFieldAboveZero(fieldMaximum(reference))) {
        err_ << "lobex-export: " << quotedName(file)
             << ": the reference has no value above 0; there is nothing to compare with\n";
        return false;
    }
    reference_ = reference;
    referenceName_ = fs::path(file).filename().string();
    return true;
}

bool ExportRunner::writeStandardOutput(const std::string& file, const std::string& content)
{
    // Standard output opened on an input (1<> in.fig) would overwrite it.
    struct stat status {};
    if (::fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode) &&
        inputs_.count({static_cast<unsigned long long>(status.st_dev),
                       static_cast<unsigned long long>(status.st_ino)}) > 0)
        return fail(file, "standard output is one of the input files; it is not overwritten");
    errno = 0;
    out_.write(content.data(), static_cast<std::streamsize>(content.size()));
    out_.flush();
    if (out_.good())
        return true;
    // The stream keeps no reason; the system's is in errno when the write
    // reached it.
    const int code = errno;
    std::string message = "cannot write to standard output";
    if (code != 0)
        message += ": " + std::generic_category().message(code);
    return fail(file, message);
}

bool ExportRunner::exportFile(const std::string& file)
{
    if (options_.verbosity == ExportOptions::Verbosity::verbose)
        err_ << "reading " << (file == "-" ? std::string("standard input") : plainOrQuotedName(file)) << "\n";
    LoadResult loaded = file == "-" ? loadPatternStream(stdin, file, PatternDocument(), options_.kind,
                                                        options_.frequency)
                                    : loadPatternFile(file, PatternDocument(), options_.kind, options_.frequency);
    if (const auto* error = std::get_if<LoadError>(&loaded)) {
        // The loader names its input as a file; standard input is called so.
        std::string message = error->message;
        const std::string quotedDash = quotedName("-") + ": ";
        if (file == "-" && message.rfind(quotedDash, 0) == 0)
            message = "standard input: " + message.substr(quotedDash.size());
        err_ << "lobex-export: " << safeMessageText(message) << "\n";
        return false;
    }
    PatternDocument& document = std::get<LoadSuccess>(loaded).document;
    const SourceFacts& source = std::get<LoadSuccess>(loaded).source;

    // Each command redraws the sheet, which clears the just-rotated flag
    // after reading it; only the last command's flag reaches the output.
    for (std::size_t i = 0; i < options_.operations.size(); ++i) {
        const DocumentOperation& operation = options_.operations[i];
        if (operation.kind == DocumentOperation::Kind::rotate)
            rotatePattern(document, operation.degrees);
        else
            scalePattern(document, operation.mode);
        if (i + 1 < options_.operations.size())
            document.justRotated = false;
    }

    std::string content;
    if (options_.format == OutputFormat::stats) {
        // Made in parts as it is written: it holds each header text twice.
        std::optional<PatternComparison> comparison;
        if (reference_)
            comparison = comparePatterns(document.horizontalField, document.verticalField, *reference_);
        const MountingNoteParts note = mountingNoteParts(document);
        const PartWriter parts = [&](const std::function<bool(std::string_view)>& put) {
            return writeStatsJson(put, document, note, &source, comparison ? &*comparison : nullptr);
        };
        return deliver(file, document, content, &parts);
    } else if (options_.format == OutputFormat::fccTable) {
        ExportContent table = fccTableContent(
            checkPattern(document.horizontalField, document.verticalField, nullptr, options_.check), decimalPoint_);
        if (!table.ok())
            return fail(file, table.error);
        content = std::move(table.content);
    } else if (options_.format == OutputFormat::elevationCsv) {
        ElevationCsv built = elevationCsvContent(document, options_.polarization);
        if (!built.ok())
            return fail(file, built.error);
        content = std::move(built.content);
    } else if (options_.format == OutputFormat::check) {
        const FieldArray* reference = reference_ ? &*reference_ : nullptr;
        content = checkJson(checkPattern(document.horizontalField, document.verticalField, reference, options_.check),
                            reference != nullptr);
    } else if (!needsSheetLibrary(options_.format)) {
        ExportContent built = buildExportContent(document, exportFormat(options_.format).value_or(ExportFormat::text), options_.polarization,
                                                 decimalPoint_);
        if (!built.ok())
            return fail(file, built.error);
        // Never silent: what the format cannot hold is named, and the
        // file is written with what fits.
        if (const std::string note = leftOutNote(built, exportFormat(options_.format).value_or(ExportFormat::text)); !note.empty())
            err_ << "lobex-export: " << quotedName(file) << ": " << safeMessageText(note) << "\n";
        content = std::move(built.content);
    }
    return deliver(file, document, content);
}

std::string ExportRunner::destinationFor(const std::string& input, const PatternDocument& document) const
{
    // Standard input names its outputs as a file called stdin would.
    const std::string file = input == "-" ? std::string("stdin") : input;
    const std::string suffix = suffixFor(options_);
    if (intoFolder_)
        return (fs::path(*options_.output) / cappedFileName(fs::path(file).stem().string(), suffix)).string();
    if (options_.output)
        return *options_.output;
    return cappedFileName(proposedBaseName(document.header, file), suffix);
}

bool ExportRunner::isOneOfTheInputs(const std::string& destination) const
{
    struct stat status {};
    if (::stat(destination.c_str(), &status) != 0)
        return false;
    return inputs_.count({static_cast<unsigned long long>(status.st_dev),
                          static_cast<unsigned long long>(status.st_ino)}) > 0;
}

bool ExportRunner::deliver(const std::string& file, PatternDocument& document, const std::string& content,
                           const PartWriter* parts)
{
    const bool toStandardOutput = options_.output && *options_.output == "-";
    std::string destination;
    if (!toStandardOutput) {
        destination = destinationFor(file, document);
        if (isOneOfTheInputs(destination))
            return fail(file, "the output " + quotedName(destination) + " is one of the input files; it is not overwritten");
        const std::string key = identity(destination);
        if (written_.count(key) > 0)
            return fail(file, "the output " + quotedName(destination) +
                                  " was already written from another file of this run; it is not overwritten");
        written_.insert(key);
    }

    if (options_.format == OutputFormat::exhibit) {
#ifdef LOBEX_WITH_SHEET
        if (sheets_ == nullptr)
            return fail(file, "the exhibit needs the sheet module, which this run did not load");
        SheetRenderOptions sheetOptions = options_.sheet;
        sheetOptions.decimalPoint = decimalPoint_;
        ExhibitFacts facts;
        facts.patternFile = file == "-" ? std::string("standard input") : fs::path(file).filename().string();
        facts.referenceFile = referenceName_;
        facts.date = exhibitDateToday();
        const RenderedSheet exhibit = sheets_->exhibit(document, sheetOptions, options_.check,
                                                       reference_ ? &*reference_ : nullptr, facts);
        if (!exhibit.ok)
            return fail(file, exhibit.error);
        if (toStandardOutput)
            return writeStandardOutput(file, exhibit.bytes);
        return place(file, destination, exhibit.bytes);
#else
        return fail(file, "the exhibit is not built into this lobex-export");
#endif
    }

    if (isSheetFormat(options_.format)) {
#ifdef LOBEX_WITH_SHEET
        if (sheets_ == nullptr && options_.format != OutputFormat::svg)
            return fail(file, "the sheet formats need the sheet module, which this run did not load");
        SheetRenderOptions sheetOptions = options_.sheet;
        sheetOptions.decimalPoint = decimalPoint_;
        const FieldArray* reference = reference_ ? &*reference_ : nullptr;
        RenderedSheet sheet;
        if (options_.format == OutputFormat::svg) {
            // Drawn here, its texts measured as Qt measures them.
            if (!fonts_)
                fonts_ = std::make_unique<FontMetrics>();
            if (const std::string error = fonts_->error(); !error.empty())
                return fail(file, error);
            if (fonts_->faceFile(SheetFont{}).empty())
                return fail(file, "the SVG sheet found no font for Arial (fontconfig matched none)");
            sheet = screenSheetFileSvg(document, sheetOptions, reference, *fonts_);
        } else {
            sheet = sheets_->sheet(document, sheetFormat(options_.format), sheetOptions, reference);
        }
        if (!sheet.ok)
            return fail(file, sheet.error);
        // Picture bytes mean nothing on a terminal and can upset it; as
        // gzip, they are written only where the output was redirected.
        if (options_.format != OutputFormat::svg && (toStandardOutput ? ::isatty(STDOUT_FILENO) != 0
                                                                      : isTerminal(destination)))
            return fail(file, std::string("the ") + (options_.format == OutputFormat::pdf ? "PDF" : "PNG") +
                                  " sheet is not written to a terminal; redirect standard output or give "
                                  "--output FILE");
        if (toStandardOutput)
            return writeStandardOutput(file, sheet.bytes);
        return place(file, destination, sheet.bytes);
#else
        (void)document;
        return fail(file, "the sheet formats are not built into this lobex-export");
#endif
    }

    // Content made in parts goes straight into a single file; standard
    // output and a batch, which holds its outputs until they are flushed
    // together, take it whole.
    std::string gathered;
    const std::string* text = &content;
    if (parts != nullptr) {
        if (!toStandardOutput && !batch_) {
            const WriteResult result = writeFileAtomically(destination, *parts);
            return result.ok ? reportWritten(destination) : fail(file, result.error);
        }
        (*parts)([&gathered](std::string_view part) {
            gathered += part;
            return true;
        });
        text = &gathered;
    }
    if (toStandardOutput)
        return writeStandardOutput(file, *text);
    return place(file, destination, *text);
}

// Writes a whole output to its destination: at once for a single file; in a
// batch, staged with the others and put in place when its group is flushed.
bool ExportRunner::place(const std::string& file, const std::string& destination, std::string_view content)
{
    if (batch_) {
        batch_->stage(destination, std::string(content), [this, file, destination](const WriteResult& result) {
            if (result.ok)
                reportWritten(destination);
            else
                batchFailed_ = !fail(file, result.error);
        });
        return true;
    }
    const WriteResult result = writeFileAtomically(destination, content);
    return result.ok ? reportWritten(destination) : fail(file, result.error);
}

} // namespace lobex
