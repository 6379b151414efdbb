#include "SourceFacts.h"

#include "core/NumberText.h"
#include "core/formats/PatternFormats.h"

#include <algorithm>

namespace lobex {

// The table's texts end in a NUL: they are string literals.
const char* sourceFormatName(SourceFormat format)
{
    return patternFormat(format).name.data();
}

const char* sourceFormatTitle(SourceFormat format)
{
    return patternFormat(format).title.data();
}

std::optional<SourceFormat> sourceFormatFromName(std::string_view name)
{
    for (const PatternFormat& format : patternFormats) {
        if (name == format.name)
            return format.format;
    }
    return std::nullopt;
}

const char* sourceUnitsName(SourceUnits units)
{
    switch (units) {
    case SourceUnits::relativeField:
        return "relative field";
    case SourceUnits::dB:
        return "dB";
    case SourceUnits::attenuation:
        return "attenuation";
    }
    return "";
}

std::string_view headerFieldValue(const SourceFacts& facts, std::size_t index, std::string_view comments)
{
    for (const SourceFacts::CommentPart& part : facts.commentParts) {
        if (part.field == index)
            return comments.substr(std::min(part.offset, comments.size()), part.length);
    }
    return facts.headerFields[index].second;
}

std::vector<std::pair<std::string, std::string>> sourceFactsRows(const SourceFacts& facts, const std::string& fileName,
                                                                 std::string_view comments)
{
    std::string polarizations;
    if (facts.horizontalFound)
        polarizations = "horizontal";
    if (facts.verticalFound)
        polarizations += polarizations.empty() ? "vertical" : " and vertical";
    if (polarizations.empty())
        polarizations = "none";
    std::vector<std::pair<std::string, std::string>> rows = {
        {"File", fileName},
        {"Format", sourceFormatTitle(facts.format)},
        {"Polarizations", polarizations},
        {"Units", sourceUnitsName(facts.units)},
        {"Step", degreesInWords(facts.step)},
        {"Interpolated", facts.interpolated ? "yes" : "no"},
    };
    for (std::size_t i = 0; i < facts.headerFields.size(); ++i)
        rows.emplace_back(facts.headerFields[i].first, headerFieldValue(facts, i, comments));
    return rows;
}

} // namespace lobex
