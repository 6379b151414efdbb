#pragma once
// What a file writer needs to know of the sheet's fonts to lay text out as
// Qt's painter does: the line metrics and advances of a font at a whole
// pixel size, and the outline of a run of text. Implemented on fontconfig,
// FreeType and HarfBuzz in sheet/fonts/; a test may supply its own.

#include "SheetSurface.h"

#include <string>

namespace lobex {

// In pixels at the font's pixel size, rounded to 1/64 pixel as Qt rounds.
struct FontLineMetrics {
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    double underlinePosition = 0;
    double lineWidth = 1;
    double height() const { return ascent + descent; }
    double lineSpacing() const { return ascent + descent + leading; }
};

class SheetFontMetrics {
public:
    virtual ~SheetFontMetrics() = default;
    virtual FontLineMetrics lineMetrics(const SheetFont& font, int pixelSize) const = 0;
    // The advance of the shaped text (kerning included), in pixels.
    virtual double advance(const std::string& utf8, const SheetFont& font, int pixelSize) const = 0;
    // The glyph outlines of the shaped text with its origin at (x, baseline),
    // as SVG path data; empty when the font has no outlines. Glyphs that
    // start more than an em right of `right` are left out: they cannot reach
    // a box that ends there.
    virtual std::string outline(const std::string& utf8, const SheetFont& font, int pixelSize, double x,
                                double baseline, double right) const = 0;
};

} // namespace lobex
