#include "SvgSheetSurface.h"

#include "ShownText.h"
#include "Utf8Sequence.h"
#include "core/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace lobex {
namespace {

// Coordinates with three decimals, no trailing zeros: a thousandth of a
// pixel is below anything a renderer shows.
void appendNumber(std::string& out, double value)
{
    std::string text = fixedDecimalText(value, 3, HalfRounding::awayFromZero);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    out += text == "-0" ? "0" : text;
}

std::string number(double value)
{
    std::string out;
    appendNumber(out, value);
    return out;
}

std::string colorText(SheetColor color)
{
    std::array<char, 8> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "#%02x%02x%02x", color.red, color.green, color.blue);
    return buffer.data();
}

std::string fontAttributes(const SheetFont& font, double pixelSize)
{
    std::string out = " font-family=\"" + svgEscaped(font.name) + "\" font-size=\"" + number(pixelSize) + "\"";
    if (font.bold)
        out += " font-weight=\"bold\"";
    if (font.italic)
        out += " font-style=\"italic\"";
    if (font.underline)
        out += " text-decoration=\"underline\"";
    return out;
}

bool finite(SheetPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Breaks a text into the lines a box of the given width shows: at blanks
// when wrapping, inside a word that alone overfills a line; at line feeds
// always.
std::vector<std::string> boxLines(const std::string& text, double width, bool wrap, std::size_t maxLines,
                                  const std::function<double(const std::string&)>& widthOf)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (lines.size() < maxLines) {
        const std::size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        if (!wrap) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            std::size_t i = 0;
            while (i < paragraph.size() && lines.size() < maxLines) {
                // The next word with the blanks after it.
                std::size_t wordEnd = paragraph.find(' ', i);
                wordEnd = wordEnd == std::string::npos ? paragraph.size() : wordEnd;
                std::size_t blanksEnd = paragraph.find_first_not_of(' ', wordEnd);
                blanksEnd = blanksEnd == std::string::npos ? paragraph.size() : blanksEnd;
                const std::string word = paragraph.substr(i, wordEnd - i);
                if (!line.empty() && widthOf(line + word) > width) {
                    while (!line.empty() && line.back() == ' ')
                        line.pop_back();
                    lines.push_back(line);
                    line.clear();
                }
                if (line.empty() && widthOf(word) > width) {
                    // A word wider than the box: as many characters as fit
                    // (at least one) on each line.
                    std::string rest = word;
                    while (!rest.empty() && widthOf(rest) > width) {
                        std::size_t cut = 0;
                        std::size_t next = 0;
                        while (next < rest.size()) {
                            std::size_t k = next + 1;
                            while (k < rest.size() && (static_cast<unsigned char>(rest[k]) & 0xC0) == 0x80)
                                ++k;
                            if (cut > 0 && widthOf(rest.substr(0, k)) > width)
                                break;
                            cut = k;
                            next = k;
                        }
                        lines.push_back(rest.substr(0, cut));
                        rest.erase(0, cut);
                    }
                    line = rest;
                } else {
                    line += word;
                }
                line += paragraph.substr(wordEnd, blanksEnd - wordEnd);
                i = blanksEnd;
            }
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            lines.push_back(line);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace

std::string svgEscaped(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t codePoint = 0;
        const std::size_t length = utf8SequenceAt(utf8, i, codePoint);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        const bool allowed = codePoint == 0x09 || codePoint == 0x0A || codePoint == 0x0D ||
                             (codePoint >= 0x20 && codePoint != 0x7F && codePoint != 0xFFFE && codePoint != 0xFFFF);
        if (!allowed)
            out += "\xEF\xBF\xBD";
        else if (codePoint == '&')
            out += "&amp;";
        else if (codePoint == '<')
            out += "&lt;";
        else if (codePoint == '>')
            out += "&gt;";
        else if (codePoint == '"')
            out += "&quot;";
        else if (codePoint == 0x09 || codePoint == 0x0A || codePoint == 0x0D)
            out += "&#" + std::to_string(static_cast<unsigned>(codePoint)) + ";";
        else
            out.append(utf8, i, length);
        i += length;
    }
    return out;
}

SvgSheetSurface::SvgSheetSurface(const SheetDevice& device, double width, double height, double pixelsPerPoint,
                                 TextMeasure measure, PictureSource pictures)
    : device_(device), width_(width), height_(height), pixelsPerPoint_(pixelsPerPoint), measure_(std::move(measure)),
      pictures_(std::move(pictures))
{
}

SvgSheetSurface::TextMeasure SvgSheetSurface::fixedPitch(double widthPerPixel, double ascentPerPixel,
                                                         double descentPerPixel)
{
    return [=](const std::string& utf8, const SheetFont&, double pixelSize) {
        const auto codePoints = std::count_if(utf8.begin(), utf8.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        return SvgTextMetrics{static_cast<double>(codePoints) * widthPerPixel * pixelSize, ascentPerPixel * pixelSize,
                              descentPerPixel * pixelSize};
    };
}

SvgTextMetrics SvgSheetSurface::metrics(const std::string& utf8, const SheetFont& font) const
{
    return measure_(utf8, font, font.sizePoints * pixelsPerPoint_);
}

TextSize SvgSheetSurface::measureText(const std::string& utf8, const SheetFont& font) const
{
    const SvgTextMetrics m = metrics(utf8, font);
    return {m.width / device_.scaleX, (m.ascent + m.descent) / device_.scaleY};
}

void SvgSheetSurface::drawSegment(SheetPoint a, SheetPoint b, SheetColor color, int widthPixels,
                                  SheetLineStyle style)
{
    const SheetPoint from = device_.toDevice(a);
    const SheetPoint to = device_.toDevice(b);
    if (!finite(from) || !finite(to)) {
        flush();
        return;
    }
    const bool continues = pendingOpen_ && color == pendingColor_ && widthPixels == pendingWidth_ &&
                           style == pendingStyle_ && pendingEnd_ == from;
    if (!continues) {
        flush();
        pendingOpen_ = true;
        pendingLone_ = true;
        pendingColor_ = color;
        pendingWidth_ = widthPixels;
        pendingStyle_ = style;
        appendNumber(pendingPoints_, from.x);
        pendingPoints_ += ',';
        appendNumber(pendingPoints_, from.y);
    }
    if (a != b) {
        pendingPoints_ += ' ';
        appendNumber(pendingPoints_, to.x);
        pendingPoints_ += ',';
        appendNumber(pendingPoints_, to.y);
        pendingLone_ = false;
    }
    pendingEnd_ = to;
}

void SvgSheetSurface::flush()
{
    if (!pendingOpen_)
        return;
    if (pendingWidth_ > 0) {
        const double width = pendingWidth_ * device_.drawWidthPixel;
        // A lone point is a zero-length line: its round caps plot it.
        if (pendingLone_)
            pendingPoints_ += " " + pendingPoints_;
        body_ += "<polyline points=\"" + pendingPoints_ + "\" fill=\"none\" stroke=\"" + colorText(pendingColor_) +
                 "\" stroke-width=\"" + number(width) + "\"";
        if (pendingStyle_ == SheetLineStyle::dashDot) {
            // Dash, gap, dot, gap in 1/96 inch, flat caps keeping the gaps open.
            const double unit = device_.dashUnit;
            body_ += " stroke-dasharray=\"" + number(6 * unit) + " " + number(3 * unit) + " " + number(unit) + " " +
                     number(3 * unit) + "\" stroke-linecap=\"butt\" stroke-linejoin=\"bevel\"/>\n";
        } else {
            body_ += " stroke-linecap=\"round\" stroke-linejoin=\"bevel\"/>\n";
        }
    }
    pendingPoints_.clear();
    pendingOpen_ = false;
}

void SvgSheetSurface::appendText(double x, double baseline, const std::string& utf8, const SheetFont& font,
                                 SheetColor color)
{
    // xml:space on every text: browsers ignore it on the root, and the
    // sheet's texts hold runs of blanks that must not collapse.
    body_ += "<text xml:space=\"preserve\" x=\"" + number(x) + "\" y=\"" + number(baseline) + "\"" +
             fontAttributes(font, font.sizePoints * pixelsPerPoint_) + " fill=\"" + colorText(color) + "\">" +
             svgEscaped(utf8) + "</text>\n";
}

void SvgSheetSurface::drawText(SheetPoint topLeft, const std::string& utf8, const SheetFont& font, SheetColor color)
{
    flush();
    const SheetPoint at = device_.toDevice(topLeft);
    if (!finite(at) || utf8.empty())
        return;
    appendText(at.x, at.y + metrics(utf8, font).ascent, utf8, font, color);
}

void SvgSheetSurface::drawBox(SheetPoint a, SheetPoint b, SheetColor color, int width, bool filled)
{
    flush();
    const SheetPoint p = device_.toDevice(a);
    const SheetPoint q = device_.toDevice(b);
    if (!finite(p) || !finite(q))
        return;
    body_ += "<rect x=\"" + number(std::min(p.x, q.x)) + "\" y=\"" + number(std::min(p.y, q.y)) + "\" width=\"" +
             number(std::fabs(q.x - p.x)) + "\" height=\"" + number(std::fabs(q.y - p.y)) + "\"";
    if (filled)
        body_ += " fill=\"" + colorText(color) + "\"";
    else
        body_ += " fill=\"none\"";
    if (width > 0)
        body_ += " stroke=\"" + colorText(color) + "\" stroke-width=\"" + number(width * device_.drawWidthPixel) + "\"";
    body_ += "/>\n";
}

void SvgSheetSurface::drawPicture(const std::string& resourceName, SheetPoint topLeft, double width, double height)
{
    flush();
    const std::string address = pictures_ ? pictures_(resourceName) : std::string();
    if (address.empty())
        return;
    const SheetPoint p = device_.toDevice(topLeft);
    body_ += "<image x=\"" + number(p.x) + "\" y=\"" + number(p.y) + "\" width=\"" + number(width * device_.scaleX) +
             "\" height=\"" + number(height * device_.scaleY) + "\" preserveAspectRatio=\"none\" href=\"" +
             svgEscaped(address) + "\"/>\n";
}

void SvgSheetSurface::clear()
{
    body_.clear();
    pendingPoints_.clear();
    pendingOpen_ = false;
    clips_ = 0;
}

void SvgSheetSurface::drawTextBox(SheetPoint topLeft, double width, double height, const std::string& utf8,
                                  const SheetFont& font, SheetColor color, SheetColor background, Wrap wrap)
{
    flush();
    const SheetPoint at = device_.toDevice(topLeft);
    const double boxWidth = width * device_.scaleX;
    const double boxHeight = height * device_.scaleY;
    if (!finite(at) || !std::isfinite(boxWidth) || !std::isfinite(boxHeight))
        return;
    const std::string clip = "box" + std::to_string(++clips_);
    body_ += "<clipPath id=\"" + clip + "\"><rect x=\"" + number(at.x) + "\" y=\"" + number(at.y) + "\" width=\"" +
             number(boxWidth) + "\" height=\"" + number(boxHeight) + "\"/></clipPath>\n";
    body_ += "<rect x=\"" + number(at.x) + "\" y=\"" + number(at.y) + "\" width=\"" + number(boxWidth) +
             "\" height=\"" + number(boxHeight) + "\" fill=\"" + colorText(background) + "\"/>\n";
    body_ += "<g clip-path=\"url(#" + clip + ")\">\n";
    const SvgTextMetrics line = metrics("X", font);
    const double lineHeight = line.ascent + line.descent;
    const auto widthOf = [&](const std::string& text) { return metrics(text, font).width; };
    // Only what can show is laid out: the first lines, each cut to what a
    // line can hold.
    const std::string shown = shownLine(utf8);
    double top = at.y;
    const double visibleLines = lineHeight > 0 ? std::ceil(boxHeight / lineHeight) : 1;
    const std::size_t maxLines = visibleLines >= 1 && visibleLines < 1000 ? static_cast<std::size_t>(visibleLines) : 1;
    for (const std::string& text : boxLines(shown, boxWidth, wrap == Wrap::words, maxLines, widthOf)) {
        if (top >= at.y + boxHeight)
            break;
        if (!text.empty())
            appendText(at.x, top + line.ascent, text, font, color);
        top += lineHeight;
    }
    body_ += "</g>\n";
}

std::string SvgSheetSurface::svg(const std::string& title)
{
    flush();
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + number(width_) + "\" height=\"" +
           number(height_) + "\" viewBox=\"0 0 " + number(width_) + " " + number(height_) + "\">\n";
    out += "<title>" + svgEscaped(title) + "</title>\n";
    out += "<rect width=\"" + number(width_) + "\" height=\"" + number(height_) + "\" fill=\"#ffffff\"/>\n";
    out += body_;
    out += "</svg>\n";
    return out;
}

} // namespace lobex
