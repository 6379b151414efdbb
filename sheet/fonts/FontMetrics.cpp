/*
 * Text is measured and turned into SVG path data by matching a font with fontconfig, shaping the
 * text with HarfBuzz and reading metrics and outlines from FreeType. Each measuring or drawing
 * call locks the mutex, fetches or creates the cached face, sets its pixel size, and then either
 * sums the shaped glyphs' advances or walks their outlines. The order matters, because a FreeType
 * face holds one current size and HarfBuzz calls back into that same face for advances. All
 * library calls go through a table of function pointers filled once per process; if filling it
 * fails, faces stay empty and the public methods return empty or zero results.
 */
#include "FontMetrics.h"

#include "sheet/SheetFileSvg.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <dlfcn.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace lobex {
namespace {

// The font libraries are opened when the first font is measured, not when
// the program starts: lobex-export's other formats never map them.
#define LOBEX_FONT_FUNCTIONS(X)                                                                                    \
    X(fontconfig, FcInit)                                                                                          \
    X(fontconfig, FcPatternCreate)                                                                                 \
    X(fontconfig, FcPatternAddString)                                                                              \
    X(fontconfig, FcPatternAddInteger)                                                                             \
    X(fontconfig, FcPatternAddBool)                                                                                \
    X(fontconfig, FcConfigSubstitute)                                                                              \
    X(fontconfig, FcDefaultSubstitute)                                                                             \
    X(fontconfig, FcFontMatch)                                                                                     \
    X(fontconfig, FcPatternDestroy)                                                                                \
    X(fontconfig, FcPatternGetString)                                                                              \
    X(fontconfig, FcPatternGetInteger)                                                                             \
    X(freetype, FT_Init_FreeType)                                                                                  \
    X(freetype, FT_Done_FreeType)                                                                                  \
    X(freetype, FT_New_Face)                                                                                       \
    X(freetype, FT_Done_Face)                                                                                      \
    X(freetype, FT_Set_Pixel_Sizes)                                                                                \
    X(freetype, FT_Get_Advance)                                                                                    \
    X(freetype, FT_Load_Glyph)                                                                                     \
    X(freetype, FT_Get_Sfnt_Table)                                                                                 \
    X(freetype, FT_MulFix)                                                                                         \
    X(harfbuzz, hb_blob_create_from_file)                                                                          \
    X(harfbuzz, hb_blob_destroy)                                                                                   \
    X(harfbuzz, hb_buffer_create)                                                                                  \
    X(harfbuzz, hb_buffer_destroy)                                                                                 \
    X(harfbuzz, hb_buffer_add_utf8)                                                                                \
    X(harfbuzz, hb_buffer_get_glyph_infos)                                                                         \
    X(harfbuzz, hb_buffer_get_glyph_positions)                                                                     \
    X(harfbuzz, hb_buffer_guess_segment_properties)                                                                \
    X(harfbuzz, hb_face_create)                                                                                    \
    X(harfbuzz, hb_face_destroy)                                                                                   \
    X(harfbuzz, hb_font_create)                                                                                    \
    X(harfbuzz, hb_font_create_sub_font)                                                                           \
    X(harfbuzz, hb_font_destroy)                                                                                   \
    X(harfbuzz, hb_font_funcs_create)                                                                              \
    X(harfbuzz, hb_font_funcs_destroy)                                                                             \
    X(harfbuzz, hb_font_funcs_make_immutable)                                                                      \
    X(harfbuzz, hb_font_funcs_set_glyph_h_advance_func)                                                            \
    X(harfbuzz, hb_font_set_funcs)                                                                                 \
    X(harfbuzz, hb_font_set_scale)                                                                                 \
    X(harfbuzz, hb_shape)

// The list above expands to one pointer per function, typed from the library's own header: FcInit
// becomes a member FcInit of type decltype(&::FcInit). Since decltype evaluates nothing, this
// creates no link-time need for the library. A new entry in the list is both declared here and
// looked up in lib().
struct FontLibraries {
#define LOBEX_FONT_MEMBER(library, name) decltype(&::name) name = nullptr;
    LOBEX_FONT_FUNCTIONS(LOBEX_FONT_MEMBER)
#undef LOBEX_FONT_MEMBER
    std::string error; // empty when all of them were found
};

const FontLibraries& lib()
{
    // The static is initialised once, even when threads race to it, and the outcome stays for the
    // life of the process: a failed load is not tried again. The handles are not closed, so the
    // pointers remain valid.
    static const FontLibraries libraries = [] {
        FontLibraries loaded;
        const auto open = [&loaded](const char* file) -> void* {
            // RTLD_NOW makes a library with unresolved symbols fail here rather than at some later
            // call, and RTLD_LOCAL keeps its symbols out of the global scope.
            void* handle = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
            // The first failure is the one reported; later libraries are still tried but do not
            // overwrite it.
            if (handle == nullptr && loaded.error.empty()) {
                const char* why = ::dlerror();
                loaded.error = std::string("the SVG sheet's fonts need ") + file + ", which could not be loaded: " +
                               (why != nullptr ? why : "no reason given");
            }
            return handle;
        };
        void* fontconfig = open("libfontconfig.so.1");
        void* freetype = open("libfreetype.so.6");
        void* harfbuzz = open("libharfbuzz.so.0");
        // A null handle must not reach dlsym, which on Linux would take it as a request for the
        // default search order.
        if (!loaded.error.empty())
            return loaded;
// The list's first column is used twice: as the name of the local handle above and, stringised, in
// the error text. The handle variables must therefore keep the names used in the list.
#define LOBEX_FONT_LOAD(library, name)                                                                             \
    loaded.name = reinterpret_cast<decltype(loaded.name)>(::dlsym(library, #name));                                \
    if (loaded.name == nullptr && loaded.error.empty())                                                            \
        loaded.error = std::string("the SVG sheet's fonts need ") + #name + ", which " #library " does not hold";
        LOBEX_FONT_FUNCTIONS(LOBEX_FONT_LOAD)
#undef LOBEX_FONT_LOAD
        return loaded;
    }();
    return libraries;
}

// Turns 1/64 pixel units into pixels: 96 becomes 1.5.
double fromFixed(long value)
{
    return static_cast<double>(value) / 64.0;
}

// Qt's rounding of a real to 1/64.
long roundedFixed(double value)
{
    // Halves go away from zero, so 950.5 becomes 951. Glyph advances are cut instead, so the two
    // conversions are not interchangeable.
    return std::lround(value * 64.0);
}

void appendNumber(std::string& out, double value)
{
    appendSheetFileNumber(out, value);
}

// A cached match. A null ft marks a font without a usable face, and then file, hbFace and fonts
// are empty too. The struct frees nothing itself; Impl's destructor releases the handles.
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
    // The pointer is the one sized() registers with the font. The answer depends on the size the
    // face is set to at this moment, not on the HarfBuzz font that asks.
    auto* face = static_cast<FT_Face>(data);
    FT_Fixed advance = 0;
    if (lib().FT_Get_Advance(face, glyph, FT_LOAD_NO_HINTING, &advance) != 0)
        return 0;
    // FreeType gives 16.16 fixed point, and dropping ten bits leaves 1/64 pixel: 492175 (about
    // 7.51 pixels) becomes 480, which is 7.5.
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
        // FreeType's y grows upwards and the path's downwards, hence the minus sign. With the
        // origin at (100, 50), the outline point (640, 320) lands at (110, 45).
        return origin + Point{static_cast<double>(outline.points[i].x) / 64, -static_cast<double>(outline.points[i].y) / 64};
    };
    // Bit 0 of a tag marks a point on the curve. For points off it, the low two bits tell a cubic
    // control point (2) from a quadratic one (0).
    const auto onCurve = [&](int i) { return (outline.tags[i] & 1) != 0; };
    const auto moveTo = [&](Point p) {
        // The path gathers several contours and glyphs, so every move but the first needs a
        // separating space.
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
    // Unlike lineTo, this leaves `current` alone; the loop below updates it after each curve.
    const auto cubicTo = [&](Point c1, Point c2, Point p) {
        path += " C";
        appendPoint(path, c1);
        path += ' ';
        appendPoint(path, c2);
        path += ' ';
        appendPoint(path, p);
    };
    // The index runs on through all contours, as FreeType stores their points in one array and
    // gives just the last index of each. A glyph without contours, such as a space, adds nothing.
    int i = 0;
    for (int contour = 0; contour < outline.n_contours; ++contour) {
        const int last = outline.contours[contour];
        Point start = at(i);
        if (!onCurve(i))
            start = onCurve(last) ? at(last) : (at(last) + start) / 2.0;
        moveTo(start);
        current = start;
        // c[0] is where the pending piece starts and n counts the filled entries. At the top of
        // each pass n is between 1 and 3, so the store below stays within the array; every
        // finished piece resets n to 1.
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
                // A third cubic control point in a row implies a curve point halfway between the
                // last two. Stepping i back makes the same point the first control of the next
                // piece.
                c[3] = (c[3] + c[2]) / 2;
                --i;
            } else if (tag == 0) {
                if (n < 3)
                    continue;
                // Two quadratic controls in a row imply a curve point midway between them. The
                // piece is then raised to a cubic, and the order of assignments matters because
                // each reads entries that the next one overwrites. From c[0]=(0,0), c[1]=(3,3),
                // c[2]=(9,3) come c[3]=(6,3), c[2]=(4,3) and c[1]=(2,2). The second control is
                // then read again for the next piece.
                c[3] = (c[1] + c[2]) / 2;
                c[2] = (2 * c[1] + c[3]) / 3;
                c[1] = (2 * c[1] + c[0]) / 3;
                --i;
            } else {
                // A curve point directly after another is a straight line. With n at 3 it ends a
                // quadratic piece, and with n at 4 the cubic is already complete and goes out
                // unchanged.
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
        // What is left over decides how the contour closes: nothing pending gives a line, one
        // quadratic control gives a curve raised to cubic, and two cubic controls are used as they
        // are. No closing command is written, since the last piece ends at the start point.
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
        // Steps from this contour's last point to the first point of the next.
        ++i;
    }
}

} // namespace

struct FontMetrics::Impl {
    FT_Library library = nullptr;
    hb_font_funcs_t* funcs = nullptr;
    // Held by the measuring methods although they are const: they add to the caches and change the
    // size of shared faces.
    std::mutex mutex;
    // Keyed by name, bold and italic; size and underline do not affect the match. A std::map keeps
    // its elements in place, so the references face() returns survive later insertions.
    std::map<std::tuple<std::string, bool, bool>, Face> faces;

    // This call to lib() opens the libraries, so constructing a FontMetrics is enough to load
    // them. When it is false the function pointers may be null and must not be called.
    bool ready = lib().error.empty();

    Impl()
    {
        if (!ready)
            return;
        lib().FcInit();
        lib().FT_Init_FreeType(&library);
        funcs = lib().hb_font_funcs_create();
        // Just the horizontal advance is replaced; the other callbacks are left to the parent font
        // that sized() sets up.
        lib().hb_font_funcs_set_glyph_h_advance_func(funcs, glyphAdvance, nullptr, nullptr);
        lib().hb_font_funcs_make_immutable(funcs);
    }
    ~Impl()
    {
        if (!ready)
            return;
        // HarfBuzz fonts go first because they carry the FreeType face as callback data. The faces
        // must be closed before FT_Done_FreeType, which itself discards any still open and would
        // leave their pointers dangling.
        for (auto& [key, face] : faces) {
            for (auto& [size, font] : face.fonts)
                lib().hb_font_destroy(font);
            if (face.hbFace != nullptr)
                lib().hb_face_destroy(face.hbFace);
            if (face.ft != nullptr)
                lib().FT_Done_Face(face.ft);
        }
        lib().hb_font_funcs_destroy(funcs);
        lib().FT_Done_FreeType(library);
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
        // The empty entry is stored before the search, so a font that cannot be matched or opened
        // is remembered as such and not looked up again.
        Face& face = faces[key];
        if (!ready)
            return face;
        FcPattern* pattern = lib().FcPatternCreate();
        lib().FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.name.c_str()));
        lib().FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        lib().FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        lib().FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Fontconfig expects both substitutions, configuration first and defaults second, before a
        // match. FcFontMatch returns the closest font rather than an exact one, so asking for a
        // scalable font is a preference and is checked again once the file is open.
        lib().FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        lib().FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = lib().FcFontMatch(nullptr, pattern, &result);
        lib().FcPatternDestroy(pattern);
        if (match == nullptr)
            return face;
        // The string belongs to `match`, so the path is copied into the face before the pattern is
        // destroyed.
        FcChar8* file = nullptr;
        int index = 0;
        if (lib().FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // A font collection holds several faces in one file. The same index goes to FreeType
            // and HarfBuzz so that both read the same one; it stays 0 if the pattern has none.
            lib().FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FT_Face ft = nullptr;
            if (lib().FT_New_Face(library, reinterpret_cast<const char*>(file), index, &ft) == 0) {
                if (FT_IS_SCALABLE(ft)) {
                    face.file = reinterpret_cast<const char*>(file);
                    face.ft = ft;
                    hb_blob_t* blob = lib().hb_blob_create_from_file(face.file.c_str());
                    face.hbFace = lib().hb_face_create(blob, static_cast<unsigned>(index));
                    // The HarfBuzz face holds its own reference to the blob, so this one can be
                    // dropped.
                    lib().hb_blob_destroy(blob);
                } else {
                    lib().FT_Done_Face(ft);
                }
            }
        }
        lib().FcPatternDestroy(match);
        return face;
    }

    // The face set to the pixel size, and its shaper at 1/64 pixel.
    hb_font_t* sized(Face& face, int pixelSize)
    {
        // Needed on every call, even when the shaper is cached: after measuring at 12 pixels, then
        // 20, then 12 again, the cached shaper would otherwise receive advances for 20. The caller
        // must have checked that face.ft is set and the size is positive.
        lib().FT_Set_Pixel_Sizes(face.ft, 0, static_cast<FT_UInt>(pixelSize));
        const auto found = face.fonts.find(pixelSize);
        if (found != face.fonts.end())
            return found->second;
        // The scale makes one em pixelSize * 64 units, so 16 pixels give 1024. It is set before
        // the sub-font is made, which takes it over. The sub-font overrides the advance and
        // inherits everything else, such as character lookup, from the parent, which it keeps
        // alive by its own reference.
        hb_font_t* parent = lib().hb_font_create(face.hbFace);
        lib().hb_font_set_scale(parent, pixelSize * 64, pixelSize * 64);
        hb_font_t* font = lib().hb_font_create_sub_font(parent);
        lib().hb_font_destroy(parent);
        lib().hb_font_set_funcs(font, funcs, face.ft, nullptr);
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
        hb_buffer_t* buffer = lib().hb_buffer_create();
        const auto length = static_cast<int>(utf8.size());
        lib().hb_buffer_add_utf8(buffer, utf8.data(), length, 0, length);
        // Sets script and direction from the text itself; hb_shape needs a direction. The whole
        // string is treated as one run.
        lib().hb_buffer_guess_segment_properties(buffer);
        lib().hb_shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        // Both arrays belong to the buffer, so the values are copied out before it is destroyed.
        // Ligatures and marks can make the count differ from the number of characters.
        const hb_glyph_info_t* info = lib().hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* position = lib().hb_buffer_get_glyph_positions(buffer, &count);
        std::vector<Glyph> glyphs;
        glyphs.reserve(count);
        advance = 0;
        for (unsigned i = 0; i < count; ++i) {
            // After shaping, `codepoint` holds a glyph index. An offset shifts its own glyph but
            // not those after it: advances 448 and 512 with offsets 0 and 16 give positions 0 and
            // 464 and a total of 960, or 15 pixels.
            glyphs.push_back({info[i].codepoint, advance + position[i].x_offset});
            advance += position[i].x_advance;
        }
        lib().hb_buffer_destroy(buffer);
        return glyphs;
    }
};

FontMetrics::FontMetrics() : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs in order to delete it.
FontMetrics::~FontMetrics() = default;

std::string FontMetrics::error() const
{
    return lib().error;
}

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
    // Called for its effect on the FreeType face: the y_scale read below belongs to the size set
    // here.
    impl_->sized(face, pixelSize);
    FT_Face ft = face.ft;
    // Pixels per font unit. With 2048 units per em at 16 pixels, an ascender of 1901 gives
    // 14.8515625, which rounds to 951/64 = 14.859375.
    const double scale = static_cast<double>(pixelSize) / ft->units_per_EM;
    // The horizontal header, as Qt reads it: ascender, descender, line gap.
    double ascender = ft->ascender;
    double descender = -ft->descender;
    // FreeType's height spans ascent, descent and gap, and its descender is negative below the
    // baseline: 2400 - 1900 - 400 leaves a gap of 100.
    double lineGap = ft->height - ft->ascender + ft->descender;
    const auto* hhea = static_cast<const TT_HoriHeader*>(lib().FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    // A font without this table, or with both values zero, keeps FreeType's own figures.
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
    // The scale takes font units to 1/64 pixel. At 16 pixels and 2048 units per em it is one half,
    // so a thickness of 150 and a position of -150 both give 75; the underline's top is then 75 -
    // 37 = 38, or 0.59375 pixels below the baseline.
    const long thickness = lib().FT_MulFix(ft->underline_thickness, yScale);
    const long position = -lib().FT_MulFix(ft->underline_position, yScale);
    metrics.underlinePosition = fromFixed(position - thickness / 2);
    // The one-pixel minimum applies to the width alone; the position above uses the unraised
    // thickness.
    metrics.lineWidth = fromFixed(thickness < 64 ? 64 : thickness);
    return metrics;
}

double FontMetrics::advance(const std::string& utf8, const SheetFont& font, int pixelSize) const
{
    const std::lock_guard lock(impl_->mutex);
    Face& face = impl_->face(font);
    // The shaper must not be reached without a face or with a size of zero or less.
    if (face.ft == nullptr || pixelSize <= 0 || utf8.empty())
        return 0;
    long advance = 0;
    impl_->shape(face, utf8, pixelSize, advance);
    return fromFixed(advance);
}

std::string FontMetrics::outline(const std::string& utf8, const SheetFont& font, int pixelSize, double x,
                                 double baseline, double right) const
{
    const std::lock_guard lock(impl_->mutex);
    Face& face = impl_->face(font);
    std::string path;
    if (face.ft == nullptr || pixelSize <= 0 || utf8.empty())
        return path;
    long advance = 0;
    const std::vector<Impl::Glyph> glyphs = impl_->shape(face, utf8, pixelSize, advance);
    // shape() has left the face at the requested size, so the glyphs load at that size.
    FT_Face ft = face.ft;
    // Outlines unhinted at the pixel size, in 1/64 pixel, as Qt takes them.
    for (const Impl::Glyph& glyph : glyphs) {
        const double origin = x + fromFixed(glyph.x);
        // Glyphs starting more than one em past `right` are skipped: at 16 pixels with a limit of
        // 200, an origin of 216 is kept and 216.5 is not. The em of slack keeps glyphs that reach
        // left of their origin.
        if (origin - pixelSize > right)
            continue;
        // A glyph that fails to load or has no outline is left out without moving the others,
        // whose positions are already fixed. Each load replaces the contents of the face's single
        // glyph slot, so the outline is written out before the next one.
        if (lib().FT_Load_Glyph(ft, glyph.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            continue;
        appendOutline(path, ft->glyph->outline, {origin, baseline});
    }
    return path;
}

} // namespace lobex
