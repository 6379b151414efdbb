#pragma once
// The sheet's fonts measured without Qt, as Qt's fontconfig database and
// FreeType engine measure them: the family matched through fontconfig with
// its weight and slant, line metrics from the font's horizontal header
// scaled to the pixel size and rounded to 1/64 pixel, glyph advances
// unhinted and cut to 1/64 pixel, shaped by HarfBuzz (kerning) at a scale of
// 1/64 pixel. So a text is as wide here as QFontMetricsF says it is. The
// three libraries are opened with the first measure, so that a program
// holding this maps them only when it draws text.

#include "sheet/SheetFontMetrics.h"

#include <memory>

namespace lobex {

class FontMetrics final : public SheetFontMetrics {
public:
    FontMetrics();
    ~FontMetrics() override;
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    // Why the fonts cannot be measured (fontconfig, FreeType or HarfBuzz
    // could not be loaded); empty when they can.
    std::string error() const;

    // The file of the face used for the font; empty when none was found
    // (then every text measures 0 and draws nothing).
    std::string faceFile(const SheetFont& font) const;

    FontLineMetrics lineMetrics(const SheetFont& font, int pixelSize) const override;
    double advance(const std::string& utf8, const SheetFont& font, int pixelSize) const override;
    std::string outline(const std::string& utf8, const SheetFont& font, int pixelSize, double x,
                        double baseline, double right) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace lobex
