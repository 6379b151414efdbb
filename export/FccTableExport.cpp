#include "FccTableExport.h"

#include "core/NumberText.h"

namespace lobex {

ExportContent fccTableContent(const FccCheck& check, char decimalPoint)
{
    ExportContent result;
    if (check.tabulation.empty()) {
        result.error = "Nothing to tabulate: no value of the pattern is above 0.";
        return result;
    }
    const std::string separator = decimalPoint == ',' ? ";" : ",";
    const bool fromMaximum = check.options.tabulationStart == TabulationStart::maximum;
    std::string& out = result.content;
    out = fromMaximum ? "Angle From Maximum" + separator + "True Azimuth" : std::string("Azimuth");
    out += separator + "Relative Field" + separator + "Extremum\r\n";
    for (const TabulationRow& row : check.tabulation) {
        out += std::to_string(row.angle);
        if (fromMaximum)
            out += separator + std::to_string(row.azimuth);
        out += separator;
        appendFixedDecimal(out, row.relativeField, 3, HalfRounding::awayFromZero, decimalPoint);
        out += separator;
        out += tabulationKindText(row.kind);
        out += "\r\n";
    }
    return result;
}

} // namespace lobex
