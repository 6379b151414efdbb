#pragma once
// The sheet surface as an SVG document, plain C++: the screen sheet and the
// printed page for the browser, with no painter behind them. Lines are
// mapped through the device's user scale and stroked in draw-width pixels,
// connected ones as one polyline; texts stand at the mapped point with their
// baseline one ascent below it, in fonts sized in points at the document's
// resolution. Text is measured by a function of the caller's choice (the
// browser's own measurement on the page, a fixed pitch in the tests), so the
// layout matches what the viewer of the SVG draws.

#include "SheetDevice.h"
#include "SheetSurface.h"

#include <functional>
#include <string>

namespace lobex {

// A text's size in SVG units for the font at a pixel size: its advance, and
// the ascent and descent of the font's line.
struct SvgTextMetrics {
    double width = 0;
    double ascent = 0;
    double descent = 0;
};

class SvgSheetSurface final : public SheetSurface {
public:
    using TextMeasure = std::function<SvgTextMetrics(const std::string& utf8, const SheetFont& font, double pixelSize)>;
    // The picture of a resource name as an address an SVG image can show
    // (a data: address); empty when there is none.
    using PictureSource = std::function<std::string(const std::string& resourceName)>;

    // A document of width x height SVG units (CSS pixels at 96 per inch),
    // in which one point of font size is pixelsPerPoint units.
    SvgSheetSurface(const SheetDevice& device, double width, double height, double pixelsPerPoint,
                    TextMeasure measure, PictureSource pictures = {});

    // Every code point `widthPerPixel` units wide per pixel of font size,
    // ascent and descent as given per pixel.
    static TextMeasure fixedPitch(double widthPerPixel, double ascentPerPixel, double descentPerPixel);

    void drawBox(SheetPoint a, SheetPoint b, SheetColor color, int width, bool filled) override;
    void drawPicture(const std::string& resourceName, SheetPoint topLeft, double width, double height) override;
    void clear() override;
    void flush() override;

    // Text in a box on a filled background, cut off at the box's edges, as a
    // label shows it: wrapped at blanks when asked (a word longer than the
    // box is broken where it overflows), each line a font's line below the
    // last.
    enum class Wrap { none, words };
    void drawTextBox(SheetPoint topLeft, double width, double height, const std::string& utf8, const SheetFont& font,
                     SheetColor color, SheetColor background, Wrap wrap);

    // The whole document, with the title given (held-back lines sent first).
    std::string svg(const std::string& title);

protected:
    void drawSegment(SheetPoint a, SheetPoint b, SheetColor color, int widthPixels, SheetLineStyle style) override;
    void drawText(SheetPoint topLeft, const std::string& utf8, const SheetFont& font, SheetColor color) override;
    TextSize measureText(const std::string& utf8, const SheetFont& font) const override;

private:
    SvgTextMetrics metrics(const std::string& utf8, const SheetFont& font) const;
    void appendText(double x, double baseline, const std::string& utf8, const SheetFont& font, SheetColor color);

    SheetDevice device_;
    double width_;
    double height_;
    double pixelsPerPoint_;
    TextMeasure measure_;
    PictureSource pictures_;
    std::string body_;
    std::string pendingPoints_;
    SheetPoint pendingEnd_;
    bool pendingOpen_ = false;
    bool pendingLone_ = false;
    SheetColor pendingColor_;
    int pendingWidth_ = 0;
    SheetLineStyle pendingStyle_ = SheetLineStyle::solid;
    int clips_ = 0;
};

// XML text: markup characters escaped, invalid UTF-8 and the control
// characters XML cannot hold replaced by U+FFFD.
std::string svgEscaped(const std::string& utf8);

} // namespace lobex
