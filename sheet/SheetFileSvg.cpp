#include "SheetFileSvg.h"

#include "LobexSettings.h"
#include "PatternSheet.h"
#include "SheetText.h"
#include "ShownText.h"
#include "Utf8Sequence.h"
#include "core/MountingNote.h"
#include "geometry/Twips.h"
#include "sheet/AngleTables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

namespace lobex {
namespace {

void appendNumber(std::string& out, double value)
{
    appendSheetFileNumber(out, value);
}

std::string number(double value)
{
    std::string out;
    appendNumber(out, value);
    return out;
}

void appendPoint(std::string& out, SheetPoint p)
{
    appendNumber(out, p.x);
    out += ',';
    appendNumber(out, p.y);
}

// #rgb where it says the same as #rrggbb.
std::string colorText(SheetColor color)
{
    std::array<char, 8> buffer{};
    const auto doubled = [](std::uint8_t c) { return c % 17 == 0; };
    if (doubled(color.red) && doubled(color.green) && doubled(color.blue))
        std::snprintf(buffer.data(), buffer.size(), "#%x%x%x", color.red / 17, color.green / 17, color.blue / 17);
    else
        std::snprintf(buffer.data(), buffer.size(), "#%02x%02x%02x", color.red, color.green, color.blue);
    return buffer.data();
}

// Path data written as short as it reads: a blank between two numbers only
// where the second would otherwise run into the first.
class PathData {
public:
    void command(char c)
    {
        text_ += c;
        afterNumber_ = false;
    }
    void number(const std::string& n)
    {
        const bool startsItself = n[0] == '-' || (n[0] == '.' && lastHasPoint_);
        if (afterNumber_ && !startsItself)
            text_ += ' ';
        text_ += n;
        afterNumber_ = true;
        lastHasPoint_ = n.find_first_of(".e") != std::string::npos;
    }
    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }

private:
    std::string text_;
    bool afterNumber_ = false;
    bool lastHasPoint_ = false;
};

// A line as path data, point after point.
void appendLine(PathData& path, const std::vector<SheetPoint>& line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i < 2)
            path.command(i == 0 ? 'M' : 'L');
        std::string x;
        std::string y;
        appendSheetFileNumber(x, line[i].x);
        appendSheetFileNumber(y, line[i].y);
        path.number(x);
        path.number(y);
    }
}

// The bytes of one character at i (an invalid byte counts as one) and the
// UTF-16 units it takes.
std::size_t characterAt(const std::string& text, std::size_t i, std::size_t& units, char32_t& codePoint)
{
    const std::size_t length = utf8SequenceAt(text, i, codePoint);
    if (length == 0) {
        codePoint = 0xFFFD;
        units = 1;
        return 1;
    }
    units = codePoint >= 0x10000 ? 2 : 1;
    return length;
}

// The end of at most `count` UTF-16 units of text from byte `from`, before
// a character that would not fit whole.
std::size_t unitsEnd(const std::string& text, std::size_t from, std::size_t count)
{
    std::size_t i = from;
    std::size_t taken = 0;
    while (i < text.size()) {
        std::size_t units = 0;
        char32_t codePoint = 0;
        const std::size_t length = characterAt(text, i, units, codePoint);
        if (taken + units > count)
            break;
        taken += units;
        i += length;
    }
    return i;
}

bool isLineBreakAt(const std::string& text, std::size_t i)
{
    return text[i] == '\n' || text.compare(i, 3, "\xE2\x80\xA8") == 0;
}

std::size_t lineBreakLength(const std::string& text, std::size_t i)
{
    return text[i] == '\n' ? 1 : 3;
}

// As the painter's box text: the start of a text that a wrapped box can
// show (at least `units` UTF-16 units and one more), cut before a
// character's first byte.
std::size_t wrappedSourceBytes(std::size_t units)
{
    return 3 * (units + 1) + 4;
}

std::string wrappedSource(const std::string& utf8, std::size_t units)
{
    const std::size_t enough = 3 * (units + 1);
    if (utf8.size() <= enough + 3)
        return utf8;
    std::size_t cut = enough + 3;
    while (cut > enough && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return utf8.substr(0, cut);
}

std::size_t wrappedBoxTextUnits(std::size_t lineLimit, std::size_t lines)
{
    return (lines + 2) * (2 * lineLimit + 1);
}

// What of a box text can show (see sheet/qt/ShownBoxText.h), in UTF-8.
std::string shownBoxText(const std::string& text, std::size_t lineLimit, std::size_t lines, bool wrapped)
{
    if (wrapped)
        return text.substr(0, unitsEnd(text, 0, wrappedBoxTextUnits(lineLimit, lines)));
    std::string shown;
    std::size_t start = 0;
    for (std::size_t line = 0; line < lines + 2 && start < text.size(); ++line) {
        std::size_t end = start;
        while (end < text.size() && !isLineBreakAt(text, end))
            ++end;
        shown.append(text, start, unitsEnd(text, start, lineLimit) < end ? unitsEnd(text, start, lineLimit) - start
                                                                         : end - start);
        if (end < text.size()) {
            shown.append(text, end, lineBreakLength(text, end));
            start = end + lineBreakLength(text, end);
        } else {
            start = end;
        }
    }
    return shown;
}

// One laid-out line of a box: its bytes, and the end of what it shows.
struct BoxLine {
    std::size_t start = 0;
    std::size_t end = 0;   // drawn text ends here
    std::size_t shown = 0; // without the blanks it wraps at
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The lines of a text laid out as Qt's text layout breaks them at the
// line's width: at line breaks always; when wrapping, after a run of blanks
// or after a hyphen before a letter, a word longer than the line standing
// alone on it. The blanks a line wraps at are not drawn.
std::vector<BoxLine> layoutLines(const std::string& text, double lineWidth,
                                 const std::function<double(std::size_t, std::size_t)>& widthOf)
{
    std::vector<BoxLine> lines;
    std::size_t paragraph = 0;
    while (true) {
        std::size_t paragraphEnd = paragraph;
        while (paragraphEnd < text.size() && !isLineBreakAt(text, paragraphEnd))
            ++paragraphEnd;
        std::size_t pos = paragraph;
        do {
            BoxLine line{pos, pos, pos};
            while (pos < paragraphEnd) {
                // The next piece: a word (up to and with a hyphen that may
                // break) and the blanks after it.
                std::size_t wordEnd = pos;
                while (wordEnd < paragraphEnd && !isBlank(text[wordEnd])) {
                    const bool hyphen = text[wordEnd] == '-' && wordEnd > pos;
                    ++wordEnd;
                    if (hyphen && wordEnd < paragraphEnd && !isBlank(text[wordEnd]) &&
                        !(text[wordEnd] >= '0' && text[wordEnd] <= '9'))
                        break;
                }
                std::size_t pieceEnd = wordEnd;
                while (pieceEnd < paragraphEnd && isBlank(text[pieceEnd]))
                    ++pieceEnd;
                if (line.end > line.start && widthOf(line.start, wordEnd) > lineWidth)
                    break;
                line.end = pieceEnd;
                line.shown = wordEnd;
                pos = pieceEnd;
            }
            if (pos >= paragraphEnd) {
                // The paragraph's last line keeps its blanks.
                line.end = paragraphEnd;
                line.shown = line.shown > line.start ? line.shown : line.start;
                std::size_t trimmed = paragraphEnd;
                while (trimmed > line.start && isBlank(text[trimmed - 1]))
                    --trimmed;
                line.shown = trimmed;
            } else {
                line.end = line.shown;
            }
            lines.push_back(line);
        } while (pos < paragraphEnd);
        if (paragraphEnd >= text.size())
            break;
        paragraph = paragraphEnd + lineBreakLength(text, paragraphEnd);
    }
    return lines;
}

// The rectangle far lines are cut to: the document grown by a tenth of its
// larger side (as sheet/qt/PolylineClip.h).
struct Rect {
    double left;
    double top;
    double right;
    double bottom;
    bool contains(SheetPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

bool isFinite(SheetPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool clipSegment(SheetPoint a, SheetPoint b, const Rect& rect, double& t0, double& t1)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - rect.left, rect.right - a.x, a.y - rect.top, rect.bottom - a.y};
    t0 = 0;
    t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

SheetPoint pointAt(SheetPoint a, SheetPoint b, double t)
{
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

std::vector<std::vector<SheetPoint>> clipPolyline(const std::vector<SheetPoint>& line, const Rect& rect)
{
    std::vector<std::vector<SheetPoint>> pieces;
    if (line.size() == 1) {
        if (isFinite(line.front()) && rect.contains(line.front()))
            pieces.push_back(line);
        return pieces;
    }
    std::vector<SheetPoint> current;
    const auto endPiece = [&] {
        if (current.size() >= 2)
            pieces.push_back(current);
        current.clear();
    };
    for (std::size_t i = 1; i < line.size(); ++i) {
        const SheetPoint a = line[i - 1];
        const SheetPoint b = line[i];
        double t0 = 0;
        double t1 = 1;
        if (!isFinite(a) || !isFinite(b) || !clipSegment(a, b, rect, t0, t1)) {
            endPiece();
            continue;
        }
        if (current.empty() || t0 > 0) {
            endPiece();
            current.push_back(t0 > 0 ? pointAt(a, b, t0) : a);
        }
        current.push_back(t1 < 1 ? pointAt(a, b, t1) : b);
        if (t1 < 1)
            endPiece();
    }
    endPiece();
    return pieces;
}

// Outlines cut to a rectangle, as Qt's paths intersect them: every closed
// contour of lines and cubic curves cut at each of the rectangle's four
// edges in turn, the parts outside replaced by the edge between where the
// contour leaves and where it comes back. The curves inside keep their
// shape; the pieces cut from a curve are the same curve (de Casteljau).
struct Segment {
    bool curve = false;
    SheetPoint c1;
    SheetPoint c2;
    SheetPoint end;
};

struct Contour {
    SheetPoint start;
    std::vector<Segment> segments;
};

std::vector<Contour> parsedOutline(const std::string& data)
{
    std::vector<Contour> contours;
    std::vector<double> numbers;
    char command = 0;
    const auto flush = [&] {
        if (command == 'M' && numbers.size() >= 2) {
            contours.push_back({{numbers[0], numbers[1]}, {}});
        } else if (command == 'L' && numbers.size() >= 2 && !contours.empty()) {
            contours.back().segments.push_back({false, {}, {}, {numbers[0], numbers[1]}});
        } else if (command == 'C' && numbers.size() >= 6 && !contours.empty()) {
            contours.back().segments.push_back(
                {true, {numbers[0], numbers[1]}, {numbers[2], numbers[3]}, {numbers[4], numbers[5]}});
        }
        numbers.clear();
    };
    std::size_t i = 0;
    while (i < data.size()) {
        const char c = data[i];
        if (c == 'M' || c == 'L' || c == 'C' || c == 'Z') {
            flush();
            command = c;
            ++i;
        } else if (c == '-' || c == '.' || (c >= '0' && c <= '9')) {
            std::size_t used = 0;
            numbers.push_back(std::stod(data.substr(i, 32), &used));
            i += used;
        } else {
            ++i;
        }
    }
    flush();
    return contours;
}

// Which side of an edge a point lies on: inside when not negative.
struct Edge {
    bool vertical; // x = at, else y = at
    double at;
    bool insideAbove; // inside where the coordinate is at least `at`
    double distance(SheetPoint p) const
    {
        const double v = vertical ? p.x : p.y;
        return insideAbove ? v - at : at - v;
    }
};

SheetPoint mix(SheetPoint a, SheetPoint b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The parameters in (0, 1) where a segment from `from` crosses the edge.
std::vector<double> crossings(SheetPoint from, const Segment& s, const Edge& edge)
{
    std::vector<double> ts;
    if (!s.curve) {
        const double a = edge.distance(from);
        const double b = edge.distance(s.end);
        if ((a < 0 && b > 0) || (a > 0 && b < 0))
            ts.push_back(a / (a - b));
        return ts;
    }
    const double p0 = edge.distance(from);
    const double p1 = edge.distance(s.c1);
    const double p2 = edge.distance(s.c2);
    const double p3 = edge.distance(s.end);
    const auto at = [&](double t) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    // Monotonic pieces between the extrema, each searched by bisection.
    const double a = 3 * (-p0 + 3 * p1 - 3 * p2 + p3);
    const double b = 6 * (p0 - 2 * p1 + p2);
    const double c = 3 * (p1 - p0);
    std::vector<double> bounds{0};
    if (std::fabs(a) > 1e-12) {
        const double disc = b * b - 4 * a * c;
        if (disc >= 0) {
            const double root = std::sqrt(disc);
            for (const double t : {(-b - root) / (2 * a), (-b + root) / (2 * a)})
                if (t > 0 && t < 1)
                    bounds.push_back(t);
        }
    } else if (std::fabs(b) > 1e-12) {
        const double t = -c / b;
        if (t > 0 && t < 1)
            bounds.push_back(t);
    }
    bounds.push_back(1);
    std::sort(bounds.begin(), bounds.end());
    for (std::size_t k = 1; k < bounds.size(); ++k) {
        double lo = bounds[k - 1];
        double hi = bounds[k];
        double flo = at(lo);
        const double fhi = at(hi);
        if (!((flo < 0 && fhi > 0) || (flo > 0 && fhi < 0)))
            continue;
        for (int step = 0; step < 60; ++step) {
            const double mid = (lo + hi) / 2;
            const double fmid = at(mid);
            if ((fmid < 0) == (flo < 0)) {
                lo = mid;
                flo = fmid;
            } else {
                hi = mid;
            }
        }
        ts.push_back((lo + hi) / 2);
    }
    return ts;
}

// The part of a segment from `from` between parameters t0 and t1.
Segment part(SheetPoint from, const Segment& s, double t0, double t1, SheetPoint& partStart)
{
    if (!s.curve) {
        partStart = mix(from, s.end, t0);
        return {false, {}, {}, t1 >= 1 ? s.end : mix(from, s.end, t1)};
    }
    // de Casteljau at t1, then at t0 / t1 of the first piece.
    const auto split = [](SheetPoint p0, SheetPoint p1, SheetPoint p2, SheetPoint p3, double t,
                          std::array<SheetPoint, 4>& left, std::array<SheetPoint, 4>& right) {
        const SheetPoint a = mix(p0, p1, t);
        const SheetPoint b = mix(p1, p2, t);
        const SheetPoint c = mix(p2, p3, t);
        const SheetPoint d = mix(a, b, t);
        const SheetPoint e = mix(b, c, t);
        const SheetPoint f = mix(d, e, t);
        left = {p0, a, d, f};
        right = {f, e, c, p3};
    };
    std::array<SheetPoint, 4> first{from, s.c1, s.c2, s.end};
    std::array<SheetPoint, 4> rest{};
    if (t1 < 1) {
        split(from, s.c1, s.c2, s.end, t1, first, rest);
        if (t1 >= 1)
            first[3] = s.end;
    }
    std::array<SheetPoint, 4> piece = first;
    if (t0 > 0) {
        std::array<SheetPoint, 4> before{};
        split(first[0], first[1], first[2], first[3], t0 / t1, before, piece);
    }
    partStart = piece[0];
    return {true, piece[1], piece[2], piece[3]};
}

std::vector<Contour> clippedToEdge(const std::vector<Contour>& contours, const Edge& edge)
{
    std::vector<Contour> out;
    for (const Contour& contour : contours) {
        Contour result;
        bool started = false;
        SheetPoint last{};
        const auto lineTo = [&](SheetPoint p) {
            if (!(p == last))
                result.segments.push_back({false, {}, {}, p});
            last = p;
        };
        SheetPoint from = contour.start;
        std::vector<Segment> segments = contour.segments;
        if (!(segments.empty() || segments.back().end == contour.start))
            segments.push_back({false, {}, {}, contour.start});
        for (const Segment& s : segments) {
            std::vector<double> ts = crossings(from, s, edge);
            ts.insert(ts.begin(), 0.0);
            ts.push_back(1.0);
            for (std::size_t k = 1; k < ts.size(); ++k) {
                SheetPoint pieceStart{};
                Segment piece = part(from, s, ts[k - 1], ts[k], pieceStart);
                // A piece lies wholly on one side: its middle tells which.
                SheetPoint middleStart{};
                const Segment middle = part(from, s, ts[k - 1], (ts[k - 1] + ts[k]) / 2, middleStart);
                if (edge.distance(middle.end) < 0)
                    continue;
                if (!started) {
                    result.start = pieceStart;
                    last = pieceStart;
                    started = true;
                } else {
                    lineTo(pieceStart);
                }
                result.segments.push_back(piece);
                last = piece.end;
            }
            from = s.end;
        }
        if (started) {
            lineTo(result.start);
            out.push_back(result);
        }
    }
    return out;
}

// The outline's path data cut to the rectangle; empty when nothing is left.
std::string clippedOutline(const std::string& data, double left, double top, double right, double bottom)
{
    std::vector<Contour> contours = parsedOutline(data);
    for (const Edge& edge : {Edge{true, left, true}, Edge{true, right, false}, Edge{false, top, true},
                             Edge{false, bottom, false}})
        contours = clippedToEdge(contours, edge);
    std::string out;
    for (const Contour& contour : contours) {
        out += out.empty() ? "M" : " M";
        appendPoint(out, contour.start);
        for (const Segment& s : contour.segments) {
            if (s.curve) {
                out += " C";
                appendPoint(out, s.c1);
                out += ' ';
                appendPoint(out, s.c2);
                out += ' ';
            } else {
                out += " L";
            }
            appendPoint(out, s.end);
        }
    }
    return out;
}

} // namespace

namespace {

// Whether a value lies exactly halfway between two numbers of six
// significant digits, given its digits in scientific notation.
bool exactTieAtTheSeventhDigit(double value)
{
    std::array<char, 48> exact{};
    std::snprintf(exact.data(), exact.size(), "%.30e", value);
    const std::string_view all(exact.data());
    const std::size_t e = all.find('e');
    const std::size_t point = all.find('.');
    return point != std::string_view::npos && e != std::string_view::npos && e > point + 7 &&
           all[point + 6] == '5' &&
           all.substr(point + 7, e - point - 7).find_first_not_of('0') == std::string_view::npos;
}

} // namespace

// Six significant digits of a value from 1e-4 up to 1e6 by integer
// arithmetic, as %.6g writes them; false, writing nothing, where the value
// lies too near halfway between two such numbers to be sure of the
// rounding (the slow path decides those).
bool appendPlainNumber(std::string& out, double value)
{
    static constexpr std::array<double, 10> powers{1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-4 && magnitude < 1e6))
        return false;
    // Digits before the point: 1 to 6, or 0 to -3 for values below 1.
    int whole = 6;
    while (whole > -3 && magnitude < powers[static_cast<std::size_t>(whole + 2)] / 1e3)
        --whole;
    const int decimals = 6 - whole;
    const double scaled = magnitude * powers[static_cast<std::size_t>(decimals)];
    const double fraction = scaled - std::floor(scaled);
    if (std::fabs(fraction - 0.5) < 1e-6)
        return false;
    const auto rounded = static_cast<long long>(std::floor(scaled + 0.5));
    if (rounded >= 1000000)
        return false;
    std::string digits = std::to_string(rounded);
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    while (digits.back() == '0')
        digits.pop_back();
    if (digits.back() == '.')
        digits.pop_back();
    if (value < 0 && digits != "0")
        out += '-';
    out += digits;
    return true;
}

void appendSheetFileNumber(std::string& out, double value)
{
    if (value == 0) {
        out += '0';
        return;
    }
    if (appendPlainNumber(out, value))
        return;
    std::array<char, 64> buffer{};
    // A value that lies exactly halfway at the seventh digit is rounded away
    // from zero, as Qt rounds it (printf rounds such a tie to even). Only a
    // value whose shortest digits end in a 5 at the seventh can be one.
#if defined(__cpp_lib_to_chars)
    const auto shortest =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    const std::string_view digits(buffer.data(), static_cast<std::size_t>(shortest.ptr - buffer.data()));
    const std::size_t exponent = digits.find('e');
    const std::size_t first = digits[0] == '-' ? 1 : 0;
    const bool candidate = exponent == first + 8 && digits[exponent - 1] == '5';
#else
    std::snprintf(buffer.data(), buffer.size(), "%.7e", value);
    const std::string_view digits(buffer.data());
    const std::size_t point = digits.find('.');
    const bool candidate = point != std::string_view::npos && digits[point + 6] == '5' && digits[point + 7] == '0';
#endif
    if (candidate && exactTieAtTheSeventhDigit(value))
        value = std::nextafter(value, value > 0 ? std::numeric_limits<double>::infinity()
                                                : -std::numeric_limits<double>::infinity());
#if defined(__cpp_lib_to_chars)
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 6);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
#else
    std::snprintf(buffer.data(), buffer.size(), "%.6g", value);
    const std::string_view text(buffer.data());
#endif
    out += text == "-0" ? std::string_view("0") : text;
}

std::string sheetFileXmlText(const std::string& utf8)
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
        const bool dropped = (codePoint < 0x20 && codePoint != '\t' && codePoint != '\n' && codePoint != '\r') ||
                             (codePoint >= 0x7F && codePoint <= 0x9F) || codePoint == 0xFFFE || codePoint == 0xFFFF;
        if (dropped) {
        } else if (codePoint == '&') {
            out += "&amp;";
        } else if (codePoint == '<') {
            out += "&lt;";
        } else if (codePoint == '>') {
            out += "&gt;";
        } else if (codePoint == '"') {
            out += "&quot;";
        } else {
            out.append(utf8, i, length);
        }
        i += length;
    }
    return out;
}

SheetFileSvgSurface::SheetFileSvgSurface(const SheetDevice& device, int width, int height, int resolution,
                                         const SheetFontMetrics& fonts)
    : device_(device), width_(width), height_(height), resolution_(resolution), fonts_(fonts)
{
}

int SheetFileSvgSurface::pixelSize(const SheetFont& font) const
{
    // Qt draws text in whole pixels of the device (8.5 points at 96 dpi are
    // 11 pixels); the file declares the size the text was measured with.
    const double pixels = font.sizePoints * resolution_ / 72.0;
    return std::max(1, static_cast<int>(std::lround(pixels)));
}

TextSize SheetFileSvgSurface::measureText(const std::string& utf8, const SheetFont& font) const
{
    const int pixels = pixelSize(font);
    return {fonts_.advance(utf8, font, pixels) / device_.scaleX,
            fonts_.lineMetrics(font, pixels).height() / device_.scaleY};
}

void SheetFileSvgSurface::openGroup(const std::string& attributes)
{
    if (attributes == group_)
        return;
    if (!group_.empty()) {
        // A group left empty is taken back.
        if (body_.size() == groupStart_)
            body_.resize(groupStart_ - (group_.size() + 4));
        else
            body_ += "</g>\n";
    }
    group_ = attributes;
    if (!group_.empty()) {
        body_ += "<g" + group_ + ">\n";
        groupStart_ = body_.size();
    }
}

void SheetFileSvgSurface::strokeGroup(double width, SheetLineStyle style)
{
    std::string attributes = " fill=\"none\" stroke-width=\"" + number(width) + "\" stroke-linejoin=\"bevel\"";
    if (style == SheetLineStyle::dashDot) {
        // Dash, gap, dot, gap in 1/96 inch, flat caps keeping the gaps open.
        // The lengths are those Qt's SVG writer gave: it scales the pen's
        // pattern (in pen widths) by the pen's width, but by 1 for a pen that
        // rounds to no whole unit.
        const double unit = width > 0 && std::lround(width) == 0 ? device_.dashUnit / width : device_.dashUnit;
        attributes += " stroke-linecap=\"butt\" stroke-dasharray=\"" + number(6 * unit) + "," + number(3 * unit) +
                      "," + number(unit) + "," + number(3 * unit) + "\"";
    } else {
        attributes += " stroke-linecap=\"round\"";
    }
    openGroup(attributes);
}

void SheetFileSvgSurface::textGroup(const SheetFont& font, SheetColor color)
{
    std::string attributes = " font-family=\"" + sheetFileXmlText(font.name) + "\" font-size=\"" +
                             std::to_string(pixelSize(font)) + "\"";
    if (font.bold)
        attributes += " font-weight=\"bold\"";
    if (font.italic)
        attributes += " font-style=\"italic\"";
    attributes += " fill=\"" + colorText(color) + "\"";
    openGroup(attributes);
}

void SheetFileSvgSurface::drawSegment(SheetPoint a, SheetPoint b, SheetColor color, int widthPixels,
                                      SheetLineStyle style)
{
    const SheetPoint from = device_.toDevice(a);
    const SheetPoint to = device_.toDevice(b);
    if (!pending_.empty() && color == pendingColor_ && widthPixels == pendingWidth_ && style == pendingStyle_ &&
        pending_.back() == from) {
        if (a != b)
            pending_.push_back(to);
        return;
    }
    flush();
    pending_.push_back(from);
    if (a != b)
        pending_.push_back(to);
    pendingColor_ = color;
    pendingWidth_ = widthPixels;
    pendingStyle_ = style;
}

void SheetFileSvgSurface::strokeLine(const std::vector<SheetPoint>& line)
{
    const double width = pendingWidth_ * device_.drawWidthPixel;
    strokeGroup(width, pendingStyle_);
    if (line.size() == 1) {
        // A lone point is a zero-length line: the pen's round dot.
        body_ += "<circle cx=\"" + number(line.front().x) + "\" cy=\"" + number(line.front().y) + "\" r=\"" +
                 number(width / 2) + "\" fill=\"" + colorText(pendingColor_) + "\"/>\n";
        return;
    }
    // A polyline, as Qt's writer gave it: renderers stroke one as a path
    // of the same points, yet not always to the same pixels.
    body_ += "<polyline stroke=\"" + colorText(pendingColor_) + "\" points=\"";
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0)
            body_ += ' ';
        appendPoint(body_, line[i]);
    }
    body_ += "\"/>\n";
}

void SheetFileSvgSurface::flush()
{
    if (pending_.empty())
        return;
    // A zero-width pen draws nothing a file shows.
    if (pendingWidth_ > 0) {
        // What lies far outside the sheet is cut off first.
        const double margin = 0.1 * std::max(width_, height_);
        const Rect limits{-margin, -margin, width_ + margin, height_ + margin};
        if (std::all_of(pending_.begin(), pending_.end(), [&](SheetPoint p) { return limits.contains(p); })) {
            strokeLine(pending_);
        } else {
            const double width = pendingWidth_ * device_.drawWidthPixel;
            PathData path;
            for (const std::vector<SheetPoint>& piece : clipPolyline(pending_, limits)) {
                if (piece.size() == 1)
                    strokeLine(piece);
                else
                    appendLine(path, piece);
            }
            if (!path.empty()) {
                strokeGroup(width, pendingStyle_);
                body_ += "<path stroke=\"" + colorText(pendingColor_) + "\" d=\"" + path.text() + "\"/>\n";
            }
        }
    }
    pending_.clear();
}

void SheetFileSvgSurface::appendText(double x, double baseline, const std::string& utf8, const SheetFont& font,
                                     SheetColor color)
{
    const std::string text = sheetFileXmlText(utf8);
    if (text.empty())
        return;
    textGroup(font, color);
    // xml:space on every text: the sheet's texts hold runs of blanks that
    // must not collapse.
    body_ += "<text xml:space=\"preserve\" x=\"" + number(x) + "\" y=\"" + number(baseline) + "\">" + text +
             "</text>\n";
}

// Where the painter draws a text's underline: half a unit below the whole
// units of the font's underline position, but above the font's descent,
// from whole x to whole x.
double underlineOffset(const FontLineMetrics& metrics)
{
    const double offset = std::ceil(metrics.underlinePosition) + 0.5;
    return metrics.underlinePosition <= metrics.descent ? std::min(offset, metrics.descent - 0.5) : offset;
}

void SheetFileSvgSurface::appendUnderline(double x, double baseline, double width, const SheetFont& font,
                                          SheetColor color)
{
    const FontLineMetrics metrics = fonts_.lineMetrics(font, pixelSize(font));
    const double y = baseline + underlineOffset(metrics);
    openGroup(" fill=\"none\" stroke-width=\"" + number(metrics.lineWidth) +
              "\" stroke-linejoin=\"bevel\" stroke-linecap=\"butt\"");
    body_ += "<polyline stroke=\"" + colorText(color) + "\" points=\"";
    appendPoint(body_, {std::floor(x), y});
    body_ += ' ';
    appendPoint(body_, {std::floor(x + width), y});
    body_ += "\"/>\n";
}

void SheetFileSvgSurface::drawText(SheetPoint topLeft, const std::string& utf8, const SheetFont& font,
                                   SheetColor color)
{
    flush();
    if (utf8.empty())
        return;
    const SheetPoint at = device_.toDevice(topLeft);
    const int pixels = pixelSize(font);
    const double baseline = at.y + fonts_.lineMetrics(font, pixels).ascent;
    // The painter sets a text's glyphs from a whole 1/64 pixel.
    const double x = std::floor(at.x * 64) / 64;
    appendText(x, baseline, utf8, font, color);
    if (font.underline)
        appendUnderline(x, baseline, fonts_.advance(utf8, font, pixels), font, color);
}

void SheetFileSvgSurface::drawBox(SheetPoint a, SheetPoint b, SheetColor color, int width, bool filled)
{
    flush();
    const SheetPoint p = device_.toDevice(a);
    const SheetPoint q = device_.toDevice(b);
    openGroup({});
    body_ += "<rect x=\"" + number(std::min(p.x, q.x)) + "\" y=\"" + number(std::min(p.y, q.y)) + "\" width=\"" +
             number(std::fabs(q.x - p.x)) + "\" height=\"" + number(std::fabs(q.y - p.y)) + "\" fill=\"" +
             (filled ? colorText(color) : std::string("none")) + "\"";
    if (width > 0)
        body_ += " stroke=\"" + colorText(color) + "\" stroke-width=\"" + number(width * device_.drawWidthPixel) +
                 "\" stroke-linejoin=\"bevel\"";
    body_ += "/>\n";
}

void SheetFileSvgSurface::drawPicture(const std::string&, SheetPoint, double, double)
{
    flush();
}

void SheetFileSvgSurface::clear()
{
    body_.clear();
    group_.clear();
    pending_.clear();
    body_ += "<rect width=\"" + std::to_string(width_) + "\" height=\"" + std::to_string(height_) +
             "\" fill=\"#fff\"/>\n";
}

std::size_t SheetFileSvgSurface::textBoxReach(double width, double height, const SheetFont& font, Wrap wrap) const
{
    if (wrap == Wrap::none)
        return std::string::npos;
    const int pixels = pixelSize(font);
    const double limit = std::ceil(width * device_.scaleX / (pixels * narrowestAdvanceEm));
    const std::size_t lineLimit = !(limit >= 1) ? 1
                                  : limit < static_cast<double>(shownLineLimit) ? static_cast<std::size_t>(limit)
                                                                                : shownLineLimit;
    const double lines = std::ceil(height * device_.scaleY / fonts_.lineMetrics(font, pixels).lineSpacing());
    const std::size_t lineCount = !(lines >= 1) ? 1 : lines < 1000 ? static_cast<std::size_t>(lines) : 1000;
    return wrappedSourceBytes(wrappedBoxTextUnits(lineLimit, lineCount));
}

void SheetFileSvgSurface::drawTextBox(SheetPoint topLeft, double width, double height, const std::string& utf8,
                                      const SheetFont& font, SheetColor color, SheetColor background, Wrap wrap)
{
    flush();
    const SheetPoint at = device_.toDevice(topLeft);
    const double boxWidth = width * device_.scaleX;
    const double boxHeight = height * device_.scaleY;
    openGroup({});
    body_ += "<rect x=\"" + number(at.x) + "\" y=\"" + number(at.y) + "\" width=\"" + number(boxWidth) +
             "\" height=\"" + number(boxHeight) + "\" fill=\"" + colorText(background) + "\"/>\n";

    const int pixels = pixelSize(font);
    const FontLineMetrics metrics = fonts_.lineMetrics(font, pixels);
    // What of the text can show, as the painter's box cuts it.
    const double limit = std::ceil(boxWidth / (pixels * narrowestAdvanceEm));
    const std::size_t lineLimit = !(limit >= 1) ? 1
                                  : limit < static_cast<double>(shownLineLimit) ? static_cast<std::size_t>(limit)
                                                                                : shownLineLimit;
    const double boxLines = std::ceil(boxHeight / metrics.lineSpacing());
    const std::size_t lineCount = !(boxLines >= 1) ? 1 : boxLines < 1000 ? static_cast<std::size_t>(boxLines) : 1000;
    const std::string shown =
        shownBoxText(wrap == Wrap::words ? wrappedSource(utf8, wrappedBoxTextUnits(lineLimit, lineCount)) : utf8,
                     lineLimit, lineCount, wrap == Wrap::words);

    // Laid out as the painter lays it out: each line after the font's
    // leading, on whole units; the lines wholly inside are texts, the first
    // one that the box cuts its glyph outlines cut to the box (a file's
    // renderer may not clip), the rest left out.
    const double lineWidth = wrap == Wrap::words ? std::max(0.0, boxWidth) : double{0x01000000};
    const auto widthOf = [&](std::size_t from, std::size_t to) {
        return fonts_.advance(shown.substr(from, to - from), font, pixels);
    };
    // Two layouts, as the painter makes them: its box text puts each line
    // after the last one's unrounded height and the leading, on whole units;
    // the check of which lines the box holds whole takes line heights
    // rounded up to whole units.
    const std::vector<BoxLine> lines = layoutLines(shown, lineWidth, widthOf);
    double drawnBottom = -metrics.leading;
    double checkedBottom = -metrics.leading;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const BoxLine& line = lines[k];
        const double drawnY = std::ceil(drawnBottom + metrics.leading);
        drawnBottom = drawnY + metrics.height();
        const double checkedY = std::ceil(checkedBottom + metrics.leading);
        checkedBottom = checkedY + std::ceil(metrics.height());
        const double naturalWidth = widthOf(line.start, line.shown);
        const bool cut = checkedBottom > boxHeight || naturalWidth > boxWidth;
        if (!cut) {
            // The lines before a cut are drawn as a text of their own, whose
            // last line keeps the blanks it ends in.
            std::size_t end = line.end;
            if (k + 1 < lines.size()) {
                const BoxLine& next = lines[k + 1];
                const double nextY = std::ceil(checkedBottom + metrics.leading);
                const bool nextCut = nextY + std::ceil(metrics.height()) > boxHeight ||
                                     widthOf(next.start, next.shown) > boxWidth;
                if (nextCut && next.start > line.end && shown.compare(line.end, 1, "\n") != 0)
                    end = next.start;
            }
            const std::string text = shown.substr(line.start, end - line.start);
            // The painter sets a box's lines from whole 1/64 pixels.
            const double x = std::floor(at.x * 64) / 64;
            const double baseline = std::floor((at.y + drawnY + metrics.ascent) * 64) / 64;
            appendText(x, baseline, text, font, color);
            if (font.underline && !text.empty())
                appendUnderline(x, baseline, fonts_.advance(text, font, pixels), font, color);
            continue;
        }
        if (checkedY >= boxHeight)
            break;
        const std::string text = shown.substr(line.start, line.end - line.start);
        const double baseline = at.y + checkedY + metrics.ascent;
        std::string path = fonts_.outline(text, font, pixels, at.x, baseline, at.x + boxWidth);
        if (font.underline) {
            const double middle = baseline + std::ceil(metrics.underlinePosition) + 0.5;
            const double left = std::floor(at.x);
            const double right = std::floor(at.x + naturalWidth);
            const double top = middle - metrics.lineWidth / 2;
            const double low = middle + metrics.lineWidth / 2;
            path += path.empty() ? "M" : " M";
            appendPoint(path, {left, top});
            path += " L";
            appendPoint(path, {left, low});
            path += " L";
            appendPoint(path, {right, low});
            path += " L";
            appendPoint(path, {right, top});
            path += " Z";
        }
        path = clippedOutline(path, at.x, at.y, at.x + boxWidth, at.y + boxHeight);
        if (!path.empty()) {
            openGroup({});
            body_ += "<path fill=\"" + colorText(color) + "\" d=\"" + path + "\"/>\n";
        }
        break;
    }
}

std::string SheetFileSvgSurface::svg(const std::string& title)
{
    flush();
    openGroup({});
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The size in millimetres, so that a renderer at another resolution
    // draws the sheet as large as the screen shows it.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           number(width_ * 25.4 / resolution_) + "mm\" height=\"" + number(height_ * 25.4 / resolution_) +
           "mm\" viewBox=\"0 0 " + std::to_string(width_) + " " + std::to_string(height_) + "\">\n";
    out += "<title>" + sheetFileXmlText(title) + "</title>\n";
    out += body_;
    out += "</svg>\n";
    return out;
}

RenderedSheet screenSheetFileSvg(const PatternDocument& document, const SheetRenderOptions& options,
                                 const FieldArray* reference, const SheetFontMetrics& fonts)
{
    const double dpi = options.dpi;
    if (!(dpi >= minimumSheetDpi && dpi <= maximumSheetDpi))
        return {false, {}, "The resolution must be from " + std::to_string(static_cast<int>(minimumSheetDpi)) +
                               " to " + std::to_string(static_cast<int>(maximumSheetDpi)) + " dpi."};
    const AngleTables tables = AngleTables::build();
    SheetFileSvgSurface surface(SheetDevice::screenSheet(dpi), twipsToPixels(screenSheet::widthTwips, dpi),
                                twipsToPixels(screenSheet::heightTwips, dpi), static_cast<int>(std::lround(dpi)),
                                fonts);
    surface.clear();
    drawPatternSheetContent(surface, document, tables, options.decimalPoint, reference);

    // The two labels that stand on the screen sheet, as the window shows
    // them after a load: the mounting note, built with only as much of the
    // comment as its box can show, and the underlined web address, whose
    // box widens to show a long host name, up to the sheet's edge.
    using screenSheet::unitsPerTwipX, screenSheet::unitsPerTwipY;
    const screenSheet::TwipsRect& note = screenSheet::mountingNoteLabel;
    const SheetFont noteFont{"Arial", screenSheet::mountingNoteFontPoints, true, false, false};
    const std::string mountingNote =
        buildMountingNote(document, surface.textBoxReach(note.width * unitsPerTwipX, note.height * unitsPerTwipY,
                                                         noteFont, SheetFileSvgSurface::Wrap::words));
    surface.drawTextBox({note.x * unitsPerTwipX, note.y * unitsPerTwipY}, note.width * unitsPerTwipX,
                        note.height * unitsPerTwipY, mountingNote, noteFont, sheetColors::navy, sheetColors::white,
                        SheetFileSvgSurface::Wrap::words);

    const screenSheet::TwipsRect& link = screenSheet::webAddressLabel;
    const SheetFont linkFont{"Arial", screenSheet::webAddressFontPoints, false, false, true};
    surface.setFontName(linkFont.name);
    surface.setFontSize(linkFont.sizePoints);
    surface.setBold(linkFont.bold);
    surface.setItalic(linkFont.italic);
    surface.setUnderline(linkFont.underline);
    const double textWidth = surface.textWidth(settings::hostLabel);
    const double linkWidth = screenSheet::webLabelWidth(link.width * unitsPerTwipX, textWidth,
                                                        link.x * unitsPerTwipX, screenSheet::widthUnits);
    surface.drawTextBox({link.x * unitsPerTwipX, link.y * unitsPerTwipY}, linkWidth, link.height * unitsPerTwipY,
                        settings::hostLabel, linkFont, SheetColor{0, 0, 255}, sheetColors::white,
                        SheetFileSvgSurface::Wrap::none);
    return {true, surface.svg(sheetTitle), {}};
}

} // namespace lobex
