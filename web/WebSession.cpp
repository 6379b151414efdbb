#include "WebSession.h"

#include "core/FccChecks.h"
#include "core/MountingNote.h"
#include "core/PatternComparison.h"
#include "core/PatternLoader.h"
#include "core/PatternStatistics.h"
#include "core/Rotation.h"
#include "core/Scaling.h"
#include "core/formats/PatternFormats.h"
#include "export/ExportContent.h"
#include "export/FccTableExport.h"
#include "export/PatternExport.h"
#include "exporter/CheckJson.h"
#include "exporter/ExportOptions.h"
#include "exporter/StatsJson.h"
#include "sheet/SheetSvg.h"

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

namespace lobex {
namespace {

WebSession::Answer failure(std::string message)
{
    return {false, {}, std::move(message)};
}

// The options lobex-export would take from these arguments and a file
// (the text export unless a format is given).
ParsedCommandLine exporterOptions(std::vector<std::string> arguments)
{
    if (std::find(arguments.begin(), arguments.end(), "--format") == arguments.end())
        arguments.insert(arguments.begin(), {"--format", "text"});
    arguments.push_back("pattern");
    return parseExportArguments(arguments);
}

std::string jsonRows(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::string out = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out += i == 0 ? "" : ",";
        out += "[" + jsonString(rows[i].first) + "," + jsonString(rows[i].second) + "]";
    }
    return out + "]";
}

std::optional<LoadResult> loadWithKind(std::string_view bytes, const std::string& fileName, const std::string& kind,
                                       const PatternDocument& previous, std::string& error)
{
    std::optional<SourceFormat> forced;
    if (!kind.empty()) {
        const ParsedCommandLine parsed = exporterOptions({"--kind", kind});
        if (parsed.action != ParsedCommandLine::Action::run) {
            error = parsed.error;
            return std::nullopt;
        }
        forced = parsed.options.kind;
    }
    return loadPatternBytes(bytes, fileName, previous, forced);
}

} // namespace

WebSession::WebSession(SvgSheetSurface::TextMeasure measure, SvgSheetSurface::PictureSource pictures)
    : measure_(std::move(measure)), pictures_(std::move(pictures))
{
}

WebSession::Answer WebSession::notLoaded() const
{
    return failure("No pattern is loaded.");
}

WebSession::Answer WebSession::load(std::string_view bytes, const std::string& fileName, const std::string& kind)
{
    std::string error;
    std::optional<LoadResult> loaded = loadWithKind(bytes, fileName, kind, document_, error);
    if (!loaded)
        return failure(error);
    if (const auto* loadError = std::get_if<LoadError>(&*loaded))
        return failure(loadError->message);
    LoadSuccess& success = std::get<LoadSuccess>(*loaded);
    document_ = std::move(success.document);
    source_ = std::move(success.source);
    fileName_ = fileName;
    return information();
}

WebSession::Answer WebSession::loadReference(std::string_view bytes, const std::string& fileName,
                                             const std::string& kind)
{
    std::string error;
    std::optional<LoadResult> loaded = loadWithKind(bytes, fileName, kind, PatternDocument(), error);
    if (!loaded)
        return failure(error);
    if (const auto* loadError = std::get_if<LoadError>(&*loaded))
        return failure(loadError->message);
    reference_ = referenceField(std::get<LoadSuccess>(*loaded).document);
    referenceName_ = fileName;
    return {true, {}, "{\"reference\":" + jsonString(fileName) + "}"};
}

void WebSession::clearReference()
{
    reference_.reset();
    referenceName_.clear();
}

WebSession::Answer WebSession::kinds()
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (SourceFormat format : allSourceFormats)
        rows.emplace_back(sourceFormatName(format), sourceFormatTitle(format));
    return {true, {}, jsonRows(rows)};
}

WebSession::Answer WebSession::rotate(int degrees)
{
    if (!loaded())
        return notLoaded();
    if (degrees < -359 || degrees > 359)
        return failure("The rotation must be a whole number of degrees from -359 to 359.");
    rotatePattern(document_, degrees);
    return {true, {}, "{}"};
}

WebSession::Answer WebSession::scale(const std::string& mode)
{
    if (!loaded())
        return notLoaded();
    const ParsedCommandLine parsed = exporterOptions({"--scale", mode});
    if (parsed.action != ParsedCommandLine::Action::run)
        return failure(parsed.error);
    scalePattern(document_, parsed.options.operations.front().mode);
    return {true, {}, "{}"};
}

WebSession::Answer WebSession::statistics() const
{
    if (!loaded())
        return notLoaded();
    std::string json;
    if (reference_) {
        const PatternComparison comparison =
            comparePatterns(document_.horizontalField, document_.verticalField, *reference_);
        json = statsJson(document_, buildMountingNote(document_), &source_, &comparison);
    } else {
        json = statsJson(document_, buildMountingNote(document_), &source_);
    }
    return {true, proposedBaseName(document_.header, *fileName_) + ".json", json};
}

WebSession::Answer WebSession::check() const
{
    if (!loaded())
        return notLoaded();
    const FieldArray* reference = reference_ ? &*reference_ : nullptr;
    return {true, proposedBaseName(document_.header, *fileName_) + "check.json",
            checkJson(checkPattern(document_.horizontalField, document_.verticalField, reference),
                      reference != nullptr)};
}

WebSession::Answer WebSession::values(char decimalPoint) const
{
    if (!loaded())
        return notLoaded();
    // Each azimuth: value, dB and power factor of both polarizations, in the
    // values window's "0.000" form.
    const auto cell = [&](double value) {
        return "[" + jsonString(format0_000(value, decimalPoint)) + "," +
               jsonString(format0_000(fieldToDb(value), decimalPoint)) + "," +
               jsonString(format0_000(value * value, decimalPoint)) + "]";
    };
    std::string out = "[";
    for (std::size_t azimuth = 0; azimuth < 360; ++azimuth) {
        out += azimuth == 0 ? "" : ",";
        out += "[" + std::to_string(azimuth) + "," + cell(document_.horizontalField[azimuth]) + "," +
               cell(document_.verticalField[azimuth]) + "]";
    }
    return {true, {}, out + "]"};
}

WebSession::Answer WebSession::information() const
{
    if (!loaded())
        return notLoaded();
    return {true, {}, "{\"rows\":" + jsonRows(sourceFactsRows(source_, *fileName_, document_.header.comments())) + "}"};
}

WebSession::Answer WebSession::exportFile(const std::string& format, const std::string& polarization,
                                          char decimalPoint) const
{
    if (!loaded())
        return notLoaded();
    // lobex-export takes a polarization only for the formats that write one;
    // the page always sends its choice, so it is passed on only there.
    const ParsedCommandLine named = exporterOptions({"--format", format});
    if (named.action != ParsedCommandLine::Action::run)
        return failure(named.error);
    const ParsedCommandLine parsed = usesOnePolarization(named.options.format)
                                         ? exporterOptions({"--format", format, "--polarization", polarization})
                                         : named;
    if (parsed.action != ParsedCommandLine::Action::run)
        return failure(parsed.error);
    const ExportOptions& options = parsed.options;
    const std::string base = proposedBaseName(document_.header, *fileName_);
    // The names lobex-export gives its outputs.
    switch (options.format) {
    case OutputFormat::stats:
        return statistics();
    case OutputFormat::check:
        return check();
    case OutputFormat::fccTable: {
        ExportContent table =
            fccTableContent(checkPattern(document_.horizontalField, document_.verticalField), decimalPoint);
        if (!table.ok())
            return failure(table.error);
        return {true, base + "tabulation.csv", std::move(table.content)};
    }
    default:
        break;
    }
    const std::optional<ExportFormat> exported = exportFormat(options.format);
    if (!exported)
        return failure("The page draws the sheets itself; --format " + format + " is not an export here.");
    ExportContent built = buildExportContent(document_, *exported, options.polarization, decimalPoint);
    if (!built.ok())
        return failure(built.error);
    return {true, base + exportSuffix(*exported, options.polarization), std::move(built.content)};
}

WebSession::Answer WebSession::screenSheet(double dpi, char decimalPoint)
{
    if (!loaded())
        return notLoaded();
    if (!(dpi >= minimumSheetDpi && dpi <= maximumSheetDpi))
        return failure("The resolution must be from " + std::to_string(static_cast<int>(minimumSheetDpi)) + " to " +
                       std::to_string(static_cast<int>(maximumSheetDpi)) + " dpi.");
    const FieldArray* reference = reference_ ? &*reference_ : nullptr;
    return {true, proposedBaseName(document_.header, *fileName_) + ".svg",
            screenSheetSvg(document_, dpi, decimalPoint, reference, measure_)};
}

WebSession::Answer WebSession::printedPage(const std::string& paper, char decimalPoint)
{
    if (!loaded())
        return notLoaded();
    // The paper names of lobex-export's --paper.
    if (paper != "letter" && paper != "a4")
        return failure("--paper must be letter or a4, not \"" + paper + "\"");
    const FieldArray* reference = reference_ ? &*reference_ : nullptr;
    return {true, proposedBaseName(document_.header, *fileName_) + "-page.svg",
            printedPageSvg(document_, paper == "a4" ? PaperSize::a4 : PaperSize::letter, decimalPoint, reference,
                           measure_, pictures_)};
}

} // namespace lobex
