#include "ExportContent.h"

#include "core/PatternLoader.h"
#include "export/FormatWriters.h"
#include "core/NumberText.h"

namespace lobex {

namespace {

const char* formatTitle(ExportFormat format)
{
    switch (format) {
    case ExportFormat::text:
        return "the text export";
    case ExportFormat::csv:
        return "the CSV export";
    case ExportFormat::comstudy:
        return "ComStudy";
    case ExportFormat::nsma:
        return "NSMA";
    case ExportFormat::msi:
        return "MSI / Planet";
    case ExportFormat::edx:
        return "EDX";
    case ExportFormat::fccCsv:
        return "FCC CSV";
    case ExportFormat::splatAz:
        return "SPLAT! .az";
    case ExportFormat::fccElevationXml:
        return "the FCC elevation XML";
    }
    return "";
}

// What the antenna facts hold that the format has no place for.
std::vector<std::string> leftOutBy(const PatternDocument& document, ExportFormat format, Polarization polarization)
{
    const AntennaFacts& facts = document.antennaFacts;
    const bool rich = format == ExportFormat::nsma || format == ExportFormat::msi;
    std::vector<std::string> left;
    if (!rich) {
        if (!facts.maker.empty())
            left.push_back("the maker");
        if (!facts.model.empty() && format != ExportFormat::edx)
            left.push_back("the model");
        if (facts.gain && format != ExportFormat::edx)
            left.push_back("the gain (" + plainNumberText(facts.gain->value) +
                           (facts.gain->unit == GainUnit::dBd ? " dBd)" : " dBi)"));
        if (facts.electricalTilt)
            left.push_back("the electrical tilt (" + degreesInWords(*facts.electricalTilt) + ")");
        if (facts.lowFrequency)
            left.push_back("the frequency");
        if (facts.hasComments && format != ExportFormat::text && format != ExportFormat::csv)
            left.push_back("the comments");
        if (polarization == Polarization::vertical && format != ExportFormat::text && format != ExportFormat::csv &&
            format != ExportFormat::comstudy && format != ExportFormat::fccElevationXml)
            left.push_back("the polarization (the pattern reads back as horizontal)");
    }
    if (format == ExportFormat::fccElevationXml) {
        if (polarization == Polarization::vertical)
            left.push_back("the polarization (the file does not say the cut is the vertical one)");
        const int azimuthPatterns = (carriesPolarization(document.horizontalField) ? 1 : 0) +
                                    (carriesPolarization(document.verticalField) ? 1 : 0);
        if (azimuthPatterns == 1)
            left.push_back("the azimuth pattern");
        else if (azimuthPatterns == 2)
            left.push_back("the azimuth patterns");
    }
    std::size_t cuts = facts.elevationCuts.size();
    if (format == ExportFormat::nsma)
        cuts -= writableElevationCuts(document).size();
    else if (format == ExportFormat::msi && msiElevationBlock(document, polarization))
        cuts -= 1;
    else if (format == ExportFormat::fccElevationXml)
        cuts -= 1; // the one written; refused when there is none
    const char* which = format == ExportFormat::fccElevationXml ? "other " : "";
    if (cuts == 1)
        left.push_back(std::string("the ") + which + "elevation cut");
    else if (cuts > 1)
        left.push_back("the " + std::to_string(cuts) + " " + which + "elevation cuts");
    return left;
}

} // namespace

std::string leftOutNote(const ExportContent& content, ExportFormat format)
{
    if (content.leftOut.empty())
        return {};
    std::string list;
    for (std::size_t i = 0; i < content.leftOut.size(); ++i) {
        if (i > 0)
            list += i + 1 == content.leftOut.size() ? " and " : ", ";
        list += content.leftOut[i];
    }
    return std::string(formatTitle(format)) + " holds no place for " + list + "; written without " +
           (content.leftOut.size() == 1 ? "it" : "them");
}

ExportContent buildExportContent(const PatternDocument& document, ExportFormat format, Polarization polarization,
                                 char decimalPoint)
{
    ExportContent result;
    std::vector<std::string> cutLeftOut; // what the writer itself drops of the cut it writes
    // The exchange formats write a pattern the document holds, never an omni
    // pattern or zeros in place of a polarization the file did not have.
    const char* polarizationName = polarization == Polarization::horizontal ? "horizontal" : "vertical";
    const bool exchange = format == ExportFormat::msi || format == ExportFormat::edx ||
                          format == ExportFormat::fccCsv || format == ExportFormat::splatAz;
    if (exchange && !carriesPolarization(document.field(polarization))) {
        result.error = std::string("the pattern holds no ") + polarizationName +
                       " polarization (the file gave none), so nothing is written: an omni pattern or zeros "
                       "would stand for values the file does not have";
        return result;
    }
    if (format == ExportFormat::nsma && !carriesPolarization(document.horizontalField) &&
        !carriesPolarization(document.verticalField)) {
        result.error = "the pattern holds neither polarization (the file gave none), so nothing is written";
        return result;
    }
    switch (format) {
    case ExportFormat::text:
        result.content = textExportContent(document, polarization, decimalPoint);
        break;
    case ExportFormat::csv:
        result.content = csvExportContent(document, polarization, decimalPoint);
        break;
    case ExportFormat::comstudy: {
        const ComStudyData data = computeComStudy(document, polarization);
        if (!data.normalizable)
            result.error = std::string("no ") + (polarization == Polarization::horizontal ? "horizontal" : "vertical") +
                           " value is above 0, so the pattern cannot be normalized for ComStudy";
        else
            result.content = comStudyExportContent(data, decimalPoint);
        break;
    }
    case ExportFormat::nsma:
        result.content = nsmaExportContent(document);
        break;
    case ExportFormat::msi:
        result.content = msiExportContent(document, polarization);
        break;
    case ExportFormat::edx:
        result.content = edxExportContent(document, polarization);
        break;
    case ExportFormat::fccCsv:
        result.content = fccCsvExportContent(document, polarization);
        break;
    case ExportFormat::splatAz:
        result.content = splatAzExportContent(document, polarization);
        break;
    case ExportFormat::fccElevationXml: {
        FccElevationXml built = fccElevationXmlContent(document, polarization);
        result.content = std::move(built.content);
        result.error = std::move(built.error);
        cutLeftOut = std::move(built.leftOut);
        break;
    }
    }
    // Every file written is one the suite reads back: none is larger than
    // the loader takes.
    if (result.ok() && result.content.size() > patternFileLimit) {
        result.error = "the file would be " + std::to_string(result.content.size()) + " bytes, more than the " +
                       std::to_string(patternFileLimit / (1024 * 1024)) +
                       " MiB a pattern file may have, so it is not written";
        result.content.clear();
    }
    if (result.ok()) {
        result.leftOut = leftOutBy(document, format, polarization);
        result.leftOut.insert(result.leftOut.end(), cutLeftOut.begin(), cutLeftOut.end());
    }
    return result;
}

} // namespace lobex
