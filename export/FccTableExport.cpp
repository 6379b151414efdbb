#include "FccTableExport.h"

#include "PatternExport.h"

#include "core/NumberText.h"

namespace lobex {

std::string fccTableContent(const FccCheck& check, char decimalPoint)
{
    const std::string separator = csvFieldSeparator(decimalPoint);
    std::string out = "Azimuth" + separator + "Relative Field" + separator + "Extremum\r\n";
    for (const TabulationRow& row : check.tabulation) {
        out += std::to_string(row.azimuth);
        out += separator;
        appendFixedDecimal(out, row.relativeField, 3, HalfRounding::awayFromZero, decimalPoint);
        out += separator;
        out += tabulationKindText(row.kind);
        out += "\r\n";
    }
    return out;
}

} // namespace lobex
