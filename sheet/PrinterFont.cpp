#include "PrinterFont.h"

#include <algorithm>

namespace lobex {

PrinterFontChoice choosePrinterFont(const std::vector<std::string>& faces, int& printerFontIndex)
{
    const auto count = static_cast<int>(faces.size());
    for (int index = std::max(printerFontIndex, 0); index < count; ++index) {
        if (faces[static_cast<std::size_t>(index)] == printerFontFace) {
            printerFontIndex = index;
            return {printerFontFace, false};
        }
    }
    const bool hasFallback = std::find(faces.begin(), faces.end(), printerFallbackFace) != faces.end();
    return {hasFallback ? printerFallbackFace : printerFontFace, true};
}

} // namespace lobex
