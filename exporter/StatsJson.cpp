#include "StatsJson.h"

#include "core/NumberText.h"
#include "core/FloatCharconv.h"
#include "core/BeamFigures.h"
#include "core/PatternStatistics.h"
#include "export/FormatWriters.h"

#include <array>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace lobex {

namespace {

// text escaped for a JSON string, without the quotes, appended to out.
void appendJsonStringBody(std::string& out, std::string_view text)
{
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
}

// text as a JSON string, quotes included, appended to out.
void appendJsonString(std::string& out, std::string_view text)
{
    out.push_back('"');
    appendJsonStringBody(out, text);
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

} // namespace

namespace {

// The JSON as it is made, handed on in parts of about 64 KiB: a header text
// may be megabytes long and stands twice in the JSON (again in the note).
class JsonParts {
public:
    explicit JsonParts(const std::function<bool(std::string_view)>& put) : put_(put) { buffer_.reserve(limit + 16); }

    void add(std::string_view text)
    {
        buffer_ += text;
        if (buffer_.size() >= limit)
            flush();
    }

    // The texts one after another as one JSON string, quotes included.
    void addString(std::initializer_list<std::string_view> texts)
    {
        // A short text is escaped whole; a long one a slice at a time, each
        // slice ending before a character's first byte, so that no escape
        // (a C1 control is two bytes) is split.
        buffer_.push_back('"');
        for (std::string_view text : texts) {
            while (!text.empty()) {
                std::size_t take = std::min(text.size(), limit);
                while (take < text.size() && take > 0 && (static_cast<unsigned char>(text[take]) & 0xC0) == 0x80)
                    --take;
                if (take == 0)
                    take = text.size();
                appendJsonStringBody(buffer_, text.substr(0, take));
                text.remove_prefix(take);
                if (buffer_.size() >= limit)
                    flush();
            }
        }
        buffer_.push_back('"');
    }

    // Hands on what is left; false when a part was refused.
    bool finish()
    {
        flush();
        return ok_;
    }

private:
    static constexpr std::size_t limit = 64 * 1024;

    void flush()
    {
        if (ok_ && !buffer_.empty())
            ok_ = put_(buffer_);
        buffer_.clear();
    }

    const std::function<bool(std::string_view)>& put_;
    std::string buffer_;
    bool ok_ = true;
};

// What the file held; a header field's value may be megabytes long, and may
// be a part of the document's comments.
void addSourceJson(JsonParts& out, const SourceFacts& source, std::string_view comments)
{
    std::string head = "{\n";
    head += "    \"format\": " + jsonString(sourceFormatName(source.format)) + ",\n";
    head += "    \"formatTitle\": " + jsonString(sourceFormatTitle(source.format)) + ",\n";
    head += "    \"polarizations\": [";
    if (source.horizontalFound)
        head += "\"horizontal\"";
    if (source.verticalFound)
        head += std::string(source.horizontalFound ? ", " : "") + "\"vertical\"";
    head += "],\n";
    head += "    \"units\": " + jsonString(sourceUnitsName(source.units)) + ",\n";
    head += "    \"step\": " + jsonNumber(source.step) + ",\n";
    head += std::string("    \"interpolated\": ") + (source.interpolated ? "true" : "false") + ",\n";
    head += "    \"headerFields\": [";
    out.add(head);
    for (std::size_t i = 0; i < source.headerFields.size(); ++i) {
        out.add(i == 0 ? "\n      " : ",\n      ");
        out.add("{\"name\": ");
        out.addString({source.headerFields[i].first});
        out.add(", \"value\": ");
        out.addString({headerFieldValue(source, i, comments)});
        out.add("}");
    }
    out.add(source.headerFields.empty() ? "]\n" : "\n    ]\n");
    out.add("  }");
}

bool emitStatsJson(JsonParts& out, const PatternDocument& document, std::initializer_list<std::string_view> note,
                   const SourceFacts* source, const PatternComparison* comparison)
{
    out.add("{\n  \"header\": [");
    for (std::size_t i = 0; i < document.header.texts.size(); ++i) {
        out.add(i == 0 ? "\n    " : ",\n    ");
        out.addString({document.header.texts[i]});
    }
    out.add("\n  ],\n");
    // The rotation state under the names of the viewer's fields, as number
    // texts; no bracket azimuth is null.
    out.add("  \"Textaz\": " + jsonString(plainNumberText(static_cast<double>(document.totalRotation))) + ",\n");
    out.add("  \"antitext\": " +
            (document.bracketAzimuth ? jsonString(plainNumberText(*document.bracketAzimuth)) : std::string("null")) +
            ",\n");
    out.add("  \"mountingNote\": ");
    out.addString(note);
    out.add(",\n");
    out.add("  \"horizontal\": " + polarizationJson(document, Polarization::horizontal) + ",\n");
    out.add("  \"vertical\": " + polarizationJson(document, Polarization::vertical));
    if (source) {
        out.add(",\n  \"source\": ");
        addSourceJson(out, *source, document.header.comments());
    }
    if (comparison != nullptr)
        out.add(",\n  \"comparison\": " + comparisonJson(*comparison));
    out.add("\n}\n");
    return out.finish();
}

} // namespace

std::string statsJson(const PatternDocument& document, const std::string& mountingNote, const SourceFacts* source,
                      const PatternComparison* comparison)
{
    std::string json;
    const std::function<bool(std::string_view)> put = [&json](std::string_view part) {
        json += part;
        return true;
    };
    JsonParts out(put);
    emitStatsJson(out, document, {mountingNote}, source, comparison);
    return json;
}

bool writeStatsJson(const std::function<bool(std::string_view)>& put, const PatternDocument& document,
                    const MountingNoteParts& note, const SourceFacts* source, const PatternComparison* comparison)
{
    JsonParts out(put);
    const std::string_view comments = note.withComments ? std::string_view(document.header.comments()) : "";
    return emitStatsJson(out, document, {comments, note.after}, source, comparison);
}

} // namespace lobex
