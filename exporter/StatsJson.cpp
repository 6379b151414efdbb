#include "StatsJson.h"

#include "core/NumberText.h"
#include "core/FloatCharconv.h"
#include "core/BeamFigures.h"
#include "core/PatternStatistics.h"
#include "export/FormatWriters.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace lobex {

namespace {

// text as a JSON string, quotes included, appended to out.
void appendJsonString(std::string& out, std::string_view text)
{
    out.push_back('"');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                static constexpr char hex[] = "0123456789abcdef";
                out += "\\u00";
                out.push_back(hex[byte >> 4]);
                out.push_back(hex[byte & 0x0F]);
            } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                       static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
                // A C1 control (U+0080..U+009F) is escaped too: a terminal
                // may take it for the start of a command.
                static constexpr char hex[] = "0123456789abcdef";
                const auto second = static_cast<unsigned char>(text[++i]);
                out += "\\u00";
                out.push_back(hex[second >> 4]);
                out.push_back(hex[second & 0x0F]);
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

} // namespace

std::string jsonString(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 2);
    appendJsonString(out, text);
    return out;
}

// JSON has no infinity, so a non-finite figure is null.
std::string jsonNumber(double value)
{
    if (!std::isfinite(value))
        return "null";
    if (value == 0)
        return "0";
    std::array<char, 64> buffer{};
    auto result = toCharsShortest(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string jsonOptional(const std::optional<double>& value)
{
    return value ? jsonNumber(*value) : std::string("null");
}

std::string jsonOptional(const std::optional<int>& value)
{
    return value ? std::to_string(*value) : std::string("null");
}

namespace {

// The beam figures of one polarization; null when the file did not hold
// it. The elevation cuts of the same polarization follow.
// A beam figure to nine decimals: the figures come through log10 and
// interpolation, whose last bits differ between C libraries, and no
// datasheet states more.
std::string figureNumber(double value)
{
    return jsonNumber(std::isfinite(value) ? std::round(value * 1e9) / 1e9 : value);
}

std::string figureOptional(const std::optional<double>& value)
{
    return value ? figureNumber(*value) : std::string("null");
}

std::string figuresJson(const PatternDocument& document, Polarization polarization)
{
    const FieldArray& field = document.field(polarization);
    if (!carriesPolarization(field))
        return "null";
    const AzimuthFigures figures = azimuthFigures(field);
    std::string out = "{\n";
    if (figures.halfPower) {
        out += "      \"halfPowerBeamwidth\": " + figureNumber(figures.halfPower->width) + ",\n";
        out += "      \"halfPowerEdges\": [" + figureNumber(figures.halfPower->firstEdge) + ", " +
               figureNumber(figures.halfPower->secondEdge) + "],\n";
    } else {
        out += "      \"halfPowerBeamwidth\": null,\n      \"halfPowerEdges\": null,\n";
    }
    out += "      \"frontToBackDb\": " + figureOptional(figures.frontToBackDb) + ",\n";
    out += "      \"nulls\": [";
    for (std::size_t i = 0; i < figures.nulls.size(); ++i) {
        out += i == 0 ? "" : ", ";
        out += "{\"azimuth\": " + figureNumber(figures.nulls[i].azimuth) +
               ", \"depthDb\": " + figureOptional(figures.nulls[i].depthDb) + "}";
    }
    out += "],\n";
    out += "      \"horizontalDirectivityDb\": " + figureOptional(figures.horizontalDirectivityDb) + ",\n";
    out += "      \"elevationCuts\": [";
    bool first = true;
    for (const ElevationCut& cut : document.antennaFacts.elevationCuts) {
        if (cut.vertical != (polarization == Polarization::vertical))
            continue;
        const ElevationFigures elevation = elevationFigures(cut);
        out += first ? "" : ", ";
        first = false;
        out += "{\"azimuth\": " + figureNumber(cut.azimuth) + ", \"points\": " + std::to_string(cut.points.size()) +
               ", \"tilt\": " + figureOptional(elevation.tilt) +
               ", \"halfPowerBeamwidth\": " + figureOptional(elevation.halfPowerWidth) +
               ", \"firstNull\": " + figureOptional(elevation.firstNull) +
               ", \"nullFillPercent\": " + figureOptional(elevation.nullFillPercent) + "}";
    }
    out += "]\n    }";
    return out;
}

std::string polarizationJson(const PatternDocument& document, Polarization polarization)
{
    const FieldArray& field = document.field(polarization);
    const PatternStatistics stats = computeStatistics(field);
    std::string out = "{\n";
    out += "    \"rms\": " + jsonNumber(stats.rmsValue) + ",\n";
    out += "    \"maximum\": " + jsonNumber(stats.maximumValue) + ",\n";
    out += "    \"maximumAzimuth\": " + jsonOptional(stats.maximumAzimuth) + ",\n";
    out += "    \"minimum\": " + jsonNumber(stats.minimumValue) + ",\n";
    out += "    \"minimumAzimuth\": " + std::to_string(stats.minimumAzimuth) + ",\n";
    out += "    \"powerFactor\": " + jsonNumber(stats.powerFactor()) + ",\n";
    out += "    \"figures\": " + figuresJson(document, polarization) + "\n";
    out += "  }";
    return out;
}

std::string comparisonJson(const PatternComparison& comparison)
{
    std::string out = "{\n";
    out += std::string("    \"normalized\": ") + (comparison.comparable ? "true" : "false") + ",\n";
    out += "    \"normalization\": " + jsonString(comparisonNormalizationText(comparison)) + ",\n";
    out += "    \"patternMaximum\": " + jsonNumber(comparison.patternMaximum) + ",\n";
    out += "    \"referenceMaximum\": " + jsonNumber(comparison.referenceMaximum) + ",\n";
    out += "    \"tolerance\": " + jsonNumber(comparisonTolerance) + ",\n";
    out += "    \"referenceRms\": " + jsonNumber(comparison.referenceRms) + ",\n";
    out += "    \"horizontalRmsRatio\": " + jsonOptional(comparison.horizontalRmsRatio) + ",\n";
    out += "    \"verticalRmsRatio\": " + jsonOptional(comparison.verticalRmsRatio) + ",\n";
    out += "    \"largestExcess\": " + jsonNumber(comparison.largestExcess) + ",\n";
    out += "    \"largestExcessDb\": " + jsonNumber(comparison.largestExcessDb) + ",\n";
    out += "    \"largestExcessAzimuth\": " + std::to_string(comparison.largestExcessAzimuth) + ",\n";
    out += std::string("    \"largestExcessPolarization\": ") +
           (comparison.largestExcessPolarization == Polarization::horizontal ? "\"horizontal\"" : "\"vertical\"") +
           ",\n";
    out += std::string("    \"exceedsReference\": ") + (comparison.exceedsReference ? "true" : "false") + ",\n";
    out += "    \"rows\": [";
    for (const ComparisonRow& row : comparison.rows) {
        out += row.azimuth == 0 ? "\n      " : ",\n      ";
        out += "{\"azimuth\": " + std::to_string(row.azimuth) + ", \"horizontal\": " + jsonNumber(row.horizontal) +
               ", \"vertical\": " + jsonNumber(row.vertical) + ", \"reference\": " + jsonNumber(row.reference) +
               ", \"horizontalDifferenceDb\": " + jsonNumber(row.horizontalDifferenceDb) +
               ", \"verticalDifferenceDb\": " + jsonNumber(row.verticalDifferenceDb) + "}";
    }
    out += "\n    ]\n  }";
    return out;
}

std::string sourceJson(const SourceFacts& source)
{
    std::string out = "{\n";
    out += "    \"format\": " + jsonString(sourceFormatName(source.format)) + ",\n";
    out += "    \"formatTitle\": " + jsonString(sourceFormatTitle(source.format)) + ",\n";
    out += "    \"polarizations\": [";
    if (source.horizontalFound)
        out += "\"horizontal\"";
    if (source.verticalFound)
        out += std::string(source.horizontalFound ? ", " : "") + "\"vertical\"";
    out += "],\n";
    out += "    \"units\": " + jsonString(sourceUnitsName(source.units)) + ",\n";
    out += "    \"step\": " + jsonNumber(source.step) + ",\n";
    out += std::string("    \"interpolated\": ") + (source.interpolated ? "true" : "false") + ",\n";
    out += "    \"headerFields\": [";
    for (std::size_t i = 0; i < source.headerFields.size(); ++i) {
        out += i == 0 ? "\n      " : ",\n      ";
        out += "{\"name\": " + jsonString(source.headerFields[i].first) +
               ", \"value\": " + jsonString(source.headerFields[i].second) + "}";
    }
    out += source.headerFields.empty() ? "]\n" : "\n    ]\n";
    out += "  }";
    return out;
}

} // namespace

std::string statsJson(const PatternDocument& document, const std::string& mountingNote, const SourceFacts* source,
                      const PatternComparison* comparison)
{
    // The texts go straight into one string sized for them: a header text
    // may be megabytes long, and it is written twice (again in the note).
    std::size_t textSize = mountingNote.size();
    for (const std::string& text : document.header.texts)
        textSize += text.size();
    std::string out;
    out.reserve(textSize + 4096);
    out += "{\n  \"header\": [";
    for (std::size_t i = 0; i < document.header.texts.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        appendJsonString(out, document.header.texts[i]);
    }
    out += "\n  ],\n";
    // The rotation state under the names of the viewer's fields, as number
    // texts; no bracket azimuth is null.
    out += "  \"Textaz\": " + jsonString(plainNumberText(static_cast<double>(document.totalRotation))) + ",\n";
    out += "  \"antitext\": " +
           (document.bracketAzimuth ? jsonString(plainNumberText(*document.bracketAzimuth)) : std::string("null")) +
           ",\n";
    out += "  \"mountingNote\": ";
    appendJsonString(out, mountingNote);
    out += ",\n";
    out += "  \"horizontal\": " + polarizationJson(document, Polarization::horizontal) + ",\n";
    out += "  \"vertical\": " + polarizationJson(document, Polarization::vertical);
    if (source)
        out += ",\n  \"source\": " + sourceJson(*source);
    if (comparison != nullptr)
        out += ",\n  \"comparison\": " + comparisonJson(*comparison);
    out += "\n}\n";
    return out;
}

} // namespace lobex
