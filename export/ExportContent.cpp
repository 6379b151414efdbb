#include "ExportContent.h"

#include "core/PatternLoader.h"
#include "export/FormatWriters.h"

namespace lobex {

ExportContent buildExportContent(const PatternDocument& document, ExportFormat format, Polarization polarization,
                                 char decimalPoint)
{
    ExportContent result;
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
    }
    // Every file written is one the suite reads back: none is larger than
    // the loader takes.
    if (result.ok() && result.content.size() > patternFileLimit) {
        result.error = "the file would be " + std::to_string(result.content.size()) + " bytes, more than the " +
                       std::to_string(patternFileLimit / (1024 * 1024)) +
                       " MiB a pattern file may have, so it is not written";
        result.content.clear();
    }
    return result;
}

} // namespace lobex
