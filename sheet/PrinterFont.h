#pragma once
// The printed sheet's font face: "Arial" searched in the printer's list of
// faces from the position where it was found last time, so only the first
// print walks the list. A printer without "Arial" prints in its
// metric-compatible face "Liberation Sans" instead of failing.

#include <string>
#include <vector>

namespace lobex {

inline constexpr const char* printerFontFace = "Arial";
inline constexpr const char* printerFallbackFace = "Liberation Sans";

struct PrinterFontChoice {
    std::string face;
    bool fallback = false; // "Arial" was not found at or after the index
};

// Moves printerFontIndex forward to the next "Arial" at or after it (exact,
// case-sensitive). When there is none, the index stays, and the face is
// "Liberation Sans" when the printer offers it, else "Arial" by name, left
// to the font system's substitution.
PrinterFontChoice choosePrinterFont(const std::vector<std::string>& faces, int& printerFontIndex);

} // namespace lobex
