#include "FontMetrics.h"

#include "sheet/SheetFileSvg.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace lobex {
namespace {

double fromFixed(long value)
{
    return static_cast<double>(value) / 64.0;
}

// Qt's rounding of a real to 1/64.
long roundedFixed(double value)
{
    return std::lround(value * 64.0);
}

void appendNumber(std::string& out, double value)
{
    appendSheetFileNumber(out, value);
}

struct Face {
    std::string file;
    FT_Face ft = nullptr;
    hb_face_t* hbFace = nullptr;
    std::map<int, hb_font_t*> fonts; // by pixel size
};

// HarfBuzz asks the advance of each glyph: FreeType's unhinted advance cut
// to 1/64 pixel, as Qt's FreeType engine gives it.
hb_position_t glyphAdvance(hb_font_t*, void* data, hb_codepoint_t glyph, void*)
{
    auto* face = static_cast<FT_Face>(data);
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, glyph, FT_LOAD_NO_HINTING, &advance) != 0)
        return 0;
    return static_cast<hb_position_t>(advance >> 10);
}

struct Point {
    double x;
    double y;
};

Point operator+(Point a, Point b)
{
    return {a.x + b.x, a.y + b.y};
}

Point operator*(double k, Point a)
{
    return {k * a.x, k * a.y};
}

Point operator/(Point a, double k)
{
    return {a.x / k, a.y / k};
}

void appendPoint(std::string& out, Point p)
{
    appendNumber(out, p.x);
    out += ',';
    appendNumber(out, p.y);
}

// One glyph's outline as path data, walked as Qt's FreeType engine walks it
// into a painter path (its quadratic pieces as cubic ones, midpoints between
// off-curve points in full precision), from its origin at `origin`.
void appendOutline(std::string& path, const FT_Outline& outline, Point origin)
{
    const auto at = [&](int i) {
        return origin + Point{static_cast<double>(outline.points[i].x) / 64, -static_cast<double>(outline.points[i].y) / 64};
    };
    const auto onCurve = [&](int i) { return (outline.tags[i] & 1) != 0; };
    const auto moveTo = [&](Point p) {
        path += path.empty() ? "M" : " M";
        appendPoint(path, p);
    };
    Point current{0, 0};
    // A line to where the path stands adds nothing, as in Qt's paths.
    const auto lineTo = [&](Point p) {
        if (p.x == current.x && p.y == current.y)
            return;
        path += " L";
        appendPoint(path, p);
        current = p;
    };
    const auto cubicTo = [&](Point c1, Point c2, Point p) {
        path += " C";
        appendPoint(path, c1);
        path += ' ';
        appendPoint(path, c2);
        path += ' ';
        appendPoint(path, p);
    };
    int i = 0;
    for (int contour = 0; contour < outline.n_contours; ++contour) {
        const int last = outline.contours[contour];
        Point start = at(i);
        if (!onCurve(i))
            start = onCurve(last) ? at(last) : (at(last) + start) / 2.0;
        moveTo(start);
        current = start;
        std::array<Point, 4> c{start, start, start, start};
        int n = 1;
        while (i < last) {
            ++i;
            c[static_cast<std::size_t>(n)] = at(i);
            ++n;
            const int tag = outline.tags[i] & 3;
            if (tag == 2) {
                if (n < 4)
                    continue;
                c[3] = (c[3] + c[2]) / 2;
                --i;
            } else if (tag == 0) {
                if (n < 3)
                    continue;
                c[3] = (c[1] + c[2]) / 2;
                c[2] = (2 * c[1] + c[3]) / 3;
                c[1] = (2 * c[1] + c[0]) / 3;
                --i;
            } else {
                if (n == 2) {
                    lineTo(c[1]);
                    c[0] = c[1];
                    n = 1;
                    continue;
                }
                if (n == 3) {
                    c[3] = c[2];
                    c[2] = (2 * c[1] + c[3]) / 3;
                    c[1] = (2 * c[1] + c[0]) / 3;
                }
            }
            cubicTo(c[1], c[2], c[3]);
            current = c[3];
            c[0] = c[3];
            n = 1;
        }
        if (n == 1) {
            // Closed by a line back to the start.
            if (current.x != start.x || current.y != start.y)
                lineTo(start);
        } else {
            c[3] = start;
            if (n == 2) {
                c[2] = (2 * c[1] + c[3]) / 3;
                c[1] = (2 * c[1] + c[0]) / 3;
            }
            cubicTo(c[1], c[2], c[3]);
        }
        ++i;
    }
}

} // namespace

struct FontMetrics::Impl {
    FT_Library library = nullptr;
    hb_font_funcs_t* funcs = nullptr;
    std::mutex mutex;
    std::map<std::tuple<std::string, bool, bool>, Face> faces;

    Impl()
    {
        FcInit();
        FT_Init_FreeType(&library);
        funcs = hb_font_funcs_create();
        hb_font_funcs_set_glyph_h_advance_func(funcs, glyphAdvance, nullptr, nullptr);
        hb_font_funcs_make_immutable(funcs);
    }
    ~Impl()
    {
        for (auto& [key, face] : faces) {
            for (auto& [size, font] : face.fonts)
                hb_font_destroy(font);
            if (face.hbFace != nullptr)
                hb_face_destroy(face.hbFace);
            if (face.ft != nullptr)
                FT_Done_Face(face.ft);
        }
        hb_font_funcs_destroy(funcs);
        FT_Done_FreeType(library);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The face fontconfig matches for the family, weight and slant, as Qt's
    // fontconfig database falls back for a family it does not hold.
    Face& face(const SheetFont& font)
    {
        const auto key = std::make_tuple(font.name, font.bold, font.italic);
        const auto found = faces.find(key);
        if (found != faces.end())
            return found->second;
        Face& face = faces[key];
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.name.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (match == nullptr)
            return face;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FT_Face ft = nullptr;
            if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &ft) == 0) {
                if (FT_IS_SCALABLE(ft)) {
                    face.file = reinterpret_cast<const char*>(file);
                    face.ft = ft;
                    hb_blob_t* blob = hb_blob_create_from_file(face.file.c_str());
                    face.hbFace = hb_face_create(blob, static_cast<unsigned>(index));
                    hb_blob_destroy(blob);
                } else {
                    FT_Done_Face(ft);
                }
            }
        }
        FcPatternDestroy(match);
        return face;
    }

    // The face set to the pixel size, and its shaper at 1/64 pixel.
    hb_font_t* sized(Face& face, int pixelSize)
    {
        FT_Set_Pixel_Sizes(face.ft, 0, static_cast<FT_UInt>(pixelSize));
        const auto found = face.fonts.find(pixelSize);
        if (found != face.fonts.end())
            return found->second;
        hb_font_t* parent = hb_font_create(face.hbFace);
        hb_font_set_scale(parent, pixelSize * 64, pixelSize * 64);
        hb_font_t* font = hb_font_create_sub_font(parent);
        hb_font_destroy(parent);
        hb_font_set_funcs(font, funcs, face.ft, nullptr);
        face.fonts[pixelSize] = font;
        return font;
    }

    struct Glyph {
        unsigned index;
        long x; // 1/64 pixel from the run's origin
    };

    // The shaped run; its whole advance in 1/64 pixel in `advance`.
    std::vector<Glyph> shape(Face& face, const std::string& utf8, int pixelSize, long& advance)
    {
        hb_font_t* font = sized(face, pixelSize);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
        std::vector<Glyph> glyphs;
        glyphs.reserve(count);
        advance = 0;
        for (unsigned i = 0; i < count; ++i) {
            glyphs.push_back({info[i].codepoint, advance + position[i].x_offset});
            advance += position[i].x_advance;
        }
        hb_buffer_destroy(buffer);
        return glyphs;
    }
};

FontMetrics::FontMetrics() : impl_(std::make_unique<Impl>()) {}

FontMetrics::~FontMetrics() = default;

std::string FontMetrics::faceFile(const SheetFont& font) const
{
    const std::lock_guard lock(impl_->mutex);
    return impl_->face(font).file;
}

FontLineMetrics FontMetrics::lineMetrics(const SheetFont& font, int pixelSize) const
{
    const std::lock_guard lock(impl_->mutex);
    Face& face = impl_->face(font);
    FontLineMetrics metrics;
    if (face.ft == nullptr || pixelSize <= 0)
        return metrics;
    impl_->sized(face, pixelSize);
    FT_Face ft = face.ft;
    const double scale = static_cast<double>(pixelSize) / ft->units_per_EM;
    // The horizontal header, as Qt reads it: ascender, descender, line gap.
    double ascender = ft->ascender;
    double descender = -ft->descender;
    double lineGap = ft->height - ft->ascender + ft->descender;
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    if (hhea != nullptr && !(hhea->Ascender == 0 && hhea->Descender == 0)) {
        ascender = hhea->Ascender;
        descender = -hhea->Descender;
        lineGap = hhea->Line_Gap;
    }
    metrics.ascent = fromFixed(roundedFixed(ascender * scale));
    metrics.descent = fromFixed(roundedFixed(descender * scale));
    metrics.leading = fromFixed(roundedFixed(lineGap * scale));
    // The underline as Qt's FreeType engine places it: FreeType's position
    // of the line's top, less half the thickness; at least a pixel thick.
    const FT_Fixed yScale = ft->size->metrics.y_scale;
    const long thickness = FT_MulFix(ft->underline_thickness, yScale);
    const long position = -FT_MulFix(ft->underline_position, yScale);
    metrics.underlinePosition = fromFixed(position - thickness / 2);
    metrics.lineWidth = fromFixed(thickness < 64 ? 64 : thickness);
    return metrics;
}

double FontMetrics::advance(const std::string& utf8, const SheetFont& font, int pixelSize) const
{
    const std::lock_guard lock(impl_->mutex);
    Face& face = impl_->face(font);
    if (face.ft == nullptr || pixelSize <= 0 || utf8.empty())
        return 0;
    long advance = 0;
    impl_->shape(face, utf8, pixelSize, advance);
    return fromFixed(advance);
}

std::string FontMetrics::outline(const std::string& utf8, const SheetFont& font, int pixelSize, double x,
                                 double baseline) const
{
    const std::lock_guard lock(impl_->mutex);
    Face& face = impl_->face(font);
    std::string path;
    if (face.ft == nullptr || pixelSize <= 0 || utf8.empty())
        return path;
    long advance = 0;
    const std::vector<Impl::Glyph> glyphs = impl_->shape(face, utf8, pixelSize, advance);
    FT_Face ft = face.ft;
    // Outlines unhinted at the pixel size, in 1/64 pixel, as Qt takes them.
    for (const Impl::Glyph& glyph : glyphs) {
        if (FT_Load_Glyph(ft, glyph.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            continue;
        appendOutline(path, ft->glyph->outline, {x + fromFixed(glyph.x), baseline});
    }
    return path;
}

} // namespace lobex
