#pragma once
// A sheet surface that draws nothing and records everything: every segment
// with its ends, colour, width and line style, every text with its place,
// font and colour, boxes and pictures, each with its place in the drawing
// order.
// Text is measured by a function of the test's choice; the default gives
// every character the same width, so geometry never depends on fonts.

#include "SheetSurface.h"

#include <functional>
#include <string>
#include <vector>

namespace lobex {

class RecordingSheetSurface final : public SheetSurface {
public:
    using TextMeasure = std::function<TextSize(const std::string& utf8, const SheetFont& font)>;

    struct Segment {
        SheetPoint from;
        SheetPoint to;
        SheetColor color;
        int width = 0;
        SheetLineStyle style = SheetLineStyle::solid;
        int order = 0;
    };
    struct Text {
        SheetPoint topLeft;
        std::string text;
        SheetFont font;
        SheetColor color;
        int order = 0;
    };
    struct Box {
        SheetPoint a;
        SheetPoint b;
        SheetColor color;
        int width = 0;
        bool filled = false;
        int order = 0;
    };
    struct Picture {
        std::string resourceName;
        SheetPoint topLeft;
        double width = 0;
        double height = 0;
        int order = 0;
    };

    // Every code point `widthPerPoint` user units wide per point of font
    // size, every line `heightPerPoint` high per point.
    static TextMeasure fixedPitch(double widthPerPoint, double heightPerPoint);

    explicit RecordingSheetSurface(TextMeasure measure = fixedPitch(10, 20));

    const std::vector<Segment>& segments() const { return segments_; }
    const std::vector<Text>& texts() const { return texts_; }
    const std::vector<Box>& boxes() const { return boxes_; }
    const std::vector<Picture>& pictures() const { return pictures_; }
    int clearCount() const { return clears_; }

    // The first text record with exactly this text, or null.
    const Text* findText(const std::string& text) const;

    void drawBox(SheetPoint a, SheetPoint b, SheetColor color, int width, bool filled) override;
    void drawPicture(const std::string& resourceName, SheetPoint topLeft, double width, double height) override;
    void clear() override;

protected:
    void drawSegment(SheetPoint a, SheetPoint b, SheetColor color, int widthPixels, SheetLineStyle style) override;
    void drawText(SheetPoint topLeft, const std::string& utf8, const SheetFont& font, SheetColor color) override;
    TextSize measureText(const std::string& utf8, const SheetFont& font) const override;

private:
    TextMeasure measure_;
    std::vector<Segment> segments_;
    std::vector<Text> texts_;
    std::vector<Box> boxes_;
    std::vector<Picture> pictures_;
    int clears_ = 0;
    int next_ = 0;
};

} // namespace lobex
