#pragma once
// The one drawing surface of the pattern sheets. Drawing code sets state
// (fore colour, draw width, font, current point) and draws lines and texts in
// the surface's user units; a device implementation only supplies the
// primitives. Screen, printer, PNG, SVG, PDF and the test recorder are all
// implementations of this class.

#include "ShownText.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lobex {

struct SheetColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const SheetColor&, const SheetColor&) = default;
};

namespace sheetColors {
inline constexpr SheetColor black{0, 0, 0};
inline constexpr SheetColor navy{0, 0, 128};
inline constexpr SheetColor darkRed{128, 0, 0};
inline constexpr SheetColor green{0, 128, 0};
inline constexpr SheetColor lightGrey{192, 192, 192};
inline constexpr SheetColor red{255, 0, 0};
inline constexpr SheetColor white{255, 255, 255};
} // namespace sheetColors

// How a line is stroked: solid, or dash-dot with a pattern of the same
// physical size on every output.
enum class SheetLineStyle { solid, dashDot };

struct SheetFont {
    std::string name = "Arial";
    double sizePoints = 8.25;
    bool bold = true;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const SheetFont&, const SheetFont&) = default;
};

struct SheetPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const SheetPoint&, const SheetPoint&) = default;
};

struct TextSize {
    double width = 0;  // user units
    double height = 0; // user units
};

class SheetSurface {
public:
    virtual ~SheetSurface() = default;

    // Drawing state, kept between calls. Lines are drawn in the line style
    // (solid unless set).
    void setForeColor(SheetColor color) { foreColor_ = color; }
    SheetColor foreColor() const { return foreColor_; }
    void setDrawWidth(int pixels) { drawWidth_ = pixels; }
    int drawWidth() const { return drawWidth_; }
    void setLineStyle(SheetLineStyle style) { lineStyle_ = style; }
    SheetLineStyle lineStyle() const { return lineStyle_; }
    void setFontName(const std::string& name) { font_.name = name; }
    void setFontSize(double points) { font_.sizePoints = points; }
    void setBold(bool on) { font_.bold = on; }
    void setItalic(bool on) { font_.italic = on; }
    void setUnderline(bool on) { font_.underline = on; }
    const SheetFont& font() const { return font_; }
    void setCurrentPoint(SheetPoint p) { current_ = p; }
    SheetPoint currentPoint() const { return current_; }

    // A line from a to b in the given colour (fore colour when none); a
    // zero-length line plots the point. Leaves the current point at b.
    void line(SheetPoint a, SheetPoint b, std::optional<SheetColor> color = std::nullopt)
    {
        drawSegment(a, b, color.value_or(foreColor_), drawWidth_, lineStyle_);
        current_ = b;
    }
    // A line from the current point to b.
    void lineTo(SheetPoint b, std::optional<SheetColor> color = std::nullopt) { line(current_, b, color); }

    // Text with the top-left corner of its cell at the current point, in the
    // fore colour and the current font. The current point moves to the start
    // of the next line. What lies beyond any page is cut off first.
    void printText(const std::string& utf8)
    {
        const std::string shown = shownLine(utf8);
        drawText(current_, shown, font_, foreColor_);
        current_.y += measureText(shown, font_).height;
    }
    double textWidth(const std::string& utf8) const { return measureText(utf8, font_).width; }
    double textHeight(const std::string& utf8) const { return measureText(utf8, font_).height; }

    // Printer extras: a box between two corners, and a picture scaled into a
    // rectangle (resource name of the image, for example ":/images/logo.png").
    virtual void drawBox(SheetPoint a, SheetPoint b, SheetColor color, int width, bool filled) = 0;
    virtual void drawPicture(const std::string& resourceName, SheetPoint topLeft, double width, double height) = 0;

    // Discards the retained drawing and clears to white.
    virtual void clear() = 0;

    // A device may hold lines back to draw connected ones in one stroke;
    // this sends them. The sheet drawings flush when they end.
    virtual void flush() {}

protected:
    virtual void drawSegment(SheetPoint a, SheetPoint b, SheetColor color, int widthPixels, SheetLineStyle style) = 0;
    virtual void drawText(SheetPoint topLeft, const std::string& utf8, const SheetFont& font, SheetColor color) = 0;
    virtual TextSize measureText(const std::string& utf8, const SheetFont& font) const = 0;

private:
    SheetColor foreColor_ = sheetColors::black;
    int drawWidth_ = 1;
    SheetLineStyle lineStyle_ = SheetLineStyle::solid;
    SheetFont font_;
    SheetPoint current_;
};

} // namespace lobex
