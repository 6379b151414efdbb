#include "SourceFacts.h"

#include "core/NumberText.h"

namespace lobex {

const char* sourceFormatName(SourceFormat format)
{
    switch (format) {
    case SourceFormat::fig:
        return "fig";
    case SourceFormat::pat:
        return "pat";
    case SourceFormat::nsma:
        return "nsma";
    case SourceFormat::msi:
        return "msi";
    case SourceFormat::edx:
        return "edx";
    case SourceFormat::comstudy:
        return "comstudy";
    case SourceFormat::fccCsv:
        return "fcc-csv";
    case SourceFormat::columns:
        return "columns";
    case SourceFormat::splatAz:
        return "splat-az";
    }
    return "";
}

const char* sourceFormatTitle(SourceFormat format)
{
    switch (format) {
    case SourceFormat::fig:
        return ".fig pattern file";
    case SourceFormat::pat:
        return "plain .pat (360 values)";
    case SourceFormat::nsma:
        return "NSMA WG16.99.050";
    case SourceFormat::msi:
        return "MSI / Planet";
    case SourceFormat::edx:
        return "EDX";
    case SourceFormat::comstudy:
        return "ComStudy";
    case SourceFormat::fccCsv:
        return "FCC / TVStudy CSV";
    case SourceFormat::columns:
        return "plain columns";
    case SourceFormat::splatAz:
        return "SPLAT! azimuth file";
    }
    return "";
}

std::optional<SourceFormat> sourceFormatFromName(std::string_view name)
{
    for (SourceFormat format : allSourceFormats) {
        if (name == sourceFormatName(format))
            return format;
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
        {"Step", plainNumberText(facts.step) + (facts.step == 1 ? " degree" : " degrees")},
        {"Interpolated", facts.interpolated ? "yes" : "no"},
    };
    rows.insert(rows.end(), facts.headerFields.begin(), facts.headerFields.end());
    return rows;
}

} // namespace lobex
