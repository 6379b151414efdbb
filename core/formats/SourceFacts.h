#pragma once
// What a pattern file held before it became 360 whole-degree values: its
// format, which polarizations it carried, its units and step, whether values
// were interpolated, and the format's own header fields.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lobex {

enum class SourceFormat { fig, pat, nsma, msi, edx, comstudy, fccCsv, columns, splatAz };

enum class SourceUnits { relativeField, dB, attenuation };

// One frequency a file holds patterns for: as the file writes it, and in MHz.
struct HeldFrequency {
    std::string text;
    double megahertz = 0;
};

struct SourceFacts {
    SourceFormat format = SourceFormat::fig;
    bool horizontalFound = false;
    bool verticalFound = false;
    SourceUnits units = SourceUnits::relativeField;
    double step = 1;            // largest gap between neighbouring azimuths, degrees
    bool interpolated = false;  // some whole degree was not given in the file
    // The format's own header fields, in file order (name and value).
    std::vector<std::pair<std::string, std::string>> headerFields;
    // The fields whose value is the document's comment or a part of it hold
    // no value of their own: a comment may be megabytes long, and the
    // document's header holds it once. Each names its field and its bytes in
    // the comment; headerFieldValue reads them.
    struct CommentPart {
        std::size_t field = 0;
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    std::vector<CommentPart> commentParts;
    // An NSMA file's frequency groups (PATFRE) in file order, when it holds
    // more than one, and the index of the one read.
    std::vector<HeldFrequency> frequencies;
    std::size_t frequencyUsed = 0;
};

// The short name used on the command line (--kind) and in JSON, and the
// name a person reads, from the table of formats (PatternFormats.h).
const char* sourceFormatName(SourceFormat format);
const char* sourceFormatTitle(SourceFormat format);

std::optional<SourceFormat> sourceFormatFromName(std::string_view name);

// "relative field", "dB", "attenuation".
const char* sourceUnitsName(SourceUnits units);

// The value of header field `index`: its own, or its part of `comments`,
// the comments of the document loaded with the facts.
std::string_view headerFieldValue(const SourceFacts& facts, std::size_t index, std::string_view comments);

// The rows the Pattern Information window lists: file, format,
// polarizations found, units, step, whether values were interpolated, then
// the format's own header fields (`comments` as for headerFieldValue).
std::vector<std::pair<std::string, std::string>> sourceFactsRows(const SourceFacts& facts, const std::string& fileName,
                                                                 std::string_view comments);

} // namespace lobex
