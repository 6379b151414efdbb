#include "RecordingSheetSurface.h"

#include <algorithm>
#include <utility>

namespace lobex {

RecordingSheetSurface::TextMeasure RecordingSheetSurface::fixedPitch(double widthPerPoint, double heightPerPoint)
{
    return [widthPerPoint, heightPerPoint](const std::string& utf8, const SheetFont& font) {
        const auto codePoints = std::count_if(utf8.begin(), utf8.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        return TextSize{static_cast<double>(codePoints) * widthPerPoint * font.sizePoints,
                        heightPerPoint * font.sizePoints};
    };
}

RecordingSheetSurface::RecordingSheetSurface(TextMeasure measure) : measure_(std::move(measure)) {}

const RecordingSheetSurface::Text* RecordingSheetSurface::findText(const std::string& text) const
{
    const auto found = std::find_if(texts_.begin(), texts_.end(), [&](const Text& t) { return t.text == text; });
    return found == texts_.end() ? nullptr : &*found;
}

void RecordingSheetSurface::drawBox(SheetPoint a, SheetPoint b, SheetColor color, int width, bool filled)
{
    boxes_.push_back({a, b, color, width, filled, next_++});
}

void RecordingSheetSurface::drawPicture(const std::string& resourceName, SheetPoint topLeft, double width,
                                        double height)
{
    pictures_.push_back({resourceName, topLeft, width, height, next_++});
}

void RecordingSheetSurface::clear()
{
    segments_.clear();
    texts_.clear();
    boxes_.clear();
    pictures_.clear();
    ++clears_;
}

void RecordingSheetSurface::drawSegment(SheetPoint a, SheetPoint b, SheetColor color, int widthPixels,
                                        SheetLineStyle style)
{
    segments_.push_back({a, b, color, widthPixels, style, next_++});
}

void RecordingSheetSurface::drawText(SheetPoint topLeft, const std::string& utf8, const SheetFont& font,
                                     SheetColor color)
{
    texts_.push_back({topLeft, utf8, font, color, next_++});
}

TextSize RecordingSheetSurface::measureText(const std::string& utf8, const SheetFont& font) const
{
    return measure_(utf8, font);
}

} // namespace lobex
