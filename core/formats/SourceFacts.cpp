#include "SourceFacts.h"

#include "core/NumberText.h"
#include "core/formats/PatternFormats.h"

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

std::vector<std::pair<std::string, std::string>> sourceFactsRows(const SourceFacts& facts,
                                                                 const std::string& fileName)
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
    rows.insert(rows.end(), facts.headerFields.begin(), facts.headerFields.end());
    return rows;
}

} // namespace lobex
