#pragma once
// Twips (1/1440 inch) to device units and back, for one logical DPI.

#include <cmath>

namespace lobex {

inline constexpr double twipsPerInch = 1440.0;

inline double twipsToPixelsF(double twips, double dpi) { return twips * dpi / twipsPerInch; }
inline int twipsToPixels(double twips, double dpi) { return static_cast<int>(std::lround(twipsToPixelsF(twips, dpi))); }
inline double pixelsToTwips(double pixels, double dpi) { return pixels * twipsPerInch / dpi; }

} // namespace lobex
