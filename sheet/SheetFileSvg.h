#pragma once
// The screen sheet as the SVG file lobex-export writes, plain C++: the
// picture Qt's painter drew on its SVG writer, drawn without Qt. Lines,
// points and texts stand where the painter put them (connected lines in one
// stroke, lines far outside cut to the sheet, fonts at whole pixel sizes,
// texts measured and laid out as Qt measures and wraps them, a box's line
// that its edge cuts drawn as glyph outlines), and the file says it once:
// one element per stroke, styles shared by the elements that follow each
// other in a group.

#include "SheetDevice.h"
#include "SheetFileOptions.h"
#include "SheetFontMetrics.h"
#include "SheetSurface.h"
#include "core/PatternDocument.h"

#include <cstddef>
#include <string>
#include <vector>

namespace lobex {

class SheetFileSvgSurface final : public SheetSurface {
public:
    // A document of width x height pixels at the resolution (whole pixels
    // per inch, which also size the fonts), its size given in millimetres.
    SheetFileSvgSurface(const SheetDevice& device, int width, int height, int resolution,
                        const SheetFontMetrics& fonts);

    void drawBox(SheetPoint a, SheetPoint b, SheetColor color, int width, bool filled) override;
    // The screen sheet shows no pictures; one asked for is left out.
    void drawPicture(const std::string& resourceName, SheetPoint topLeft, double width, double height) override;
    void clear() override;
    void flush() override;

    // Text in a box on a filled background, cut off at the box's edges, as a
    // label shows it; wrapped at word boundaries when asked.
    enum class Wrap { none, words };
    void drawTextBox(SheetPoint topLeft, double width, double height, const std::string& utf8, const SheetFont& font,
                     SheetColor color, SheetColor background, Wrap wrap);
    // How many bytes of a UTF-8 text drawTextBox reads at most (npos: all).
    std::size_t textBoxReach(double width, double height, const SheetFont& font, Wrap wrap) const;

    // The whole pixels a font is drawn at on this document.
    int pixelSize(const SheetFont& font) const;

    // The whole document, with the title given (held-back lines sent first).
    std::string svg(const std::string& title);

protected:
    void drawSegment(SheetPoint a, SheetPoint b, SheetColor color, int widthPixels, SheetLineStyle style) override;
    void drawText(SheetPoint topLeft, const std::string& utf8, const SheetFont& font, SheetColor color) override;
    TextSize measureText(const std::string& utf8, const SheetFont& font) const override;

private:
    void openGroup(const std::string& attributes);
    void strokeGroup(double width, SheetLineStyle style);
    void textGroup(const SheetFont& font, SheetColor color);
    void appendText(double x, double baseline, const std::string& utf8, const SheetFont& font, SheetColor color);
    void appendUnderline(double x, double baseline, double width, const SheetFont& font, SheetColor color);
    void strokeLine(const std::vector<SheetPoint>& line);

    SheetDevice device_;
    int width_;
    int height_;
    int resolution_;
    const SheetFontMetrics& fonts_;
    std::string body_;
    std::string group_; // the attributes of the open group, empty when none
    std::size_t groupStart_ = 0;
    std::vector<SheetPoint> pending_;
    SheetColor pendingColor_;
    int pendingWidth_ = 0;
    SheetLineStyle pendingStyle_ = SheetLineStyle::solid;
};

// The screen sheet of the document as it stands, at options.dpi, with the
// reference under its traces when given: the content and the two labels as
// the PNG shows them. Fails, saying why, for a resolution out of range.
RenderedSheet screenSheetFileSvg(const PatternDocument& document, const SheetRenderOptions& options,
                                 const FieldArray* reference, const SheetFontMetrics& fonts);

// A number as the file writes it: six significant digits, as Qt's SVG writer
// gave them, so that the same coordinates render to the same pixels.
void appendSheetFileNumber(std::string& out, double value);

// XML text as the file holds it: markup characters escaped, invalid UTF-8
// as U+FFFD, and the control characters XML cannot hold (and DEL and the C1
// controls, which a terminal might act on) dropped.
std::string sheetFileXmlText(const std::string& utf8);

} // namespace lobex
