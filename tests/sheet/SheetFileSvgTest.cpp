// The screen sheet as lobex-export's SVG file, drawn without Qt, on fonts of
// a fixed pitch: each connected line one polyline, its style said once by
// the group it stands in; a lone point a dot; texts at whole 1/64 pixels on
// their baseline, their fonts in whole pixels, outside text escaped and
// control characters dropped; underlines where Qt's painter draws them; a
// box's lines laid out as Qt lays them out, the line that its edge cuts as
// glyph outlines cut to the box; lines far outside cut to the sheet.
#include "sheet/SheetFileSvg.h"
#include "sheet/PatternSheet.h"
#include "sheet/SheetText.h"

#include "tests/sheet/SheetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace lobex {
namespace {

// Every code point half a pixel wide per pixel of font size; ascent 0.75,
// descent 0.25, no leading; the underline 0.1 below the baseline, a pixel
// thick. A text's outline is its cell above the baseline.
class FixedPitchFonts final : public SheetFontMetrics {
public:
    FontLineMetrics lineMetrics(const SheetFont&, int pixelSize) const override
    {
        return {0.75 * pixelSize, 0.25 * pixelSize, 0, 0.1 * pixelSize, 1};
    }
    double advance(const std::string& utf8, const SheetFont&, int pixelSize) const override
    {
        double codePoints = 0;
        for (const char c : utf8)
            codePoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        return codePoints * 0.5 * pixelSize;
    }
    // The outline: the text's cell above the baseline, one rectangle.
    std::string outline(const std::string& utf8, const SheetFont& font, int pixelSize, double x,
                        double baseline, double) const override
    {
        const double right = x + advance(utf8, font, pixelSize);
        const double top = baseline - 0.75 * pixelSize;
        std::string path;
        const auto point = [&path](const char* command, double px, double py) {
            path += command;
            appendSheetFileNumber(path, px);
            path += ',';
            appendSheetFileNumber(path, py);
        };
        point("M", x, baseline);
        point(" L", right, baseline);
        point(" L", right, top);
        point(" L", x, top);
        return path;
    }
};

// One pixel per unit at 96 dpi: Arial 8.25 is 11 px, 7.5 is 10 px.
std::string drawn(void (*draw)(SheetFileSvgSurface&))
{
    static const FixedPitchFonts fonts;
    SheetDevice device;
    SheetFileSvgSurface surface(device, 200, 100, 96, fonts);
    surface.clear();
    draw(surface);
    return surface.svg("Title & <more>");
}

struct DrawingCase {
    const char* name;
    void (*draw)(SheetFileSvgSurface&);
    std::vector<std::string> expected; // pieces the document holds, in order
    std::vector<std::string> absent;
};

const DrawingCase drawingCases[] = {
    {"TheDocumentInMillimetres",
     [](SheetFileSvgSurface&) {},
     {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"52.9167mm\" height=\"26.4583mm\" "
      "viewBox=\"0 0 200 100\">",
      "<title>Title &amp; &lt;more&gt;</title>", "<rect width=\"200\" height=\"100\" fill=\"#fff\"/>", "</svg>\n"},
     {"<g"}},
    {"ConnectedLinesAreOnePolyline",
     [](SheetFileSvgSurface& s) {
         s.setForeColor(sheetColors::red);
         s.setDrawWidth(2);
         s.line({10, 10}, {20, 10});
         s.lineTo({20, 20.125});
         s.lineTo({10.0001, 20});
     },
     {"<g fill=\"none\" stroke-width=\"2\" stroke-linejoin=\"bevel\" stroke-linecap=\"round\">\n",
      "<polyline stroke=\"#f00\" points=\"10,10 20,10 20,20.125 10.0001,20\"/>\n", "</g>\n"},
     {"<polyline stroke=\"#f00\" points=\"20"}},
    {"AStyleIsSaidOnceForTheLinesThatShareIt",
     [](SheetFileSvgSurface& s) {
         s.setDrawWidth(2);
         s.line({10, 10}, {20, 10}, sheetColors::black);
         s.line({20, 10}, {30, 10}, sheetColors::white);
         s.line({30, 10}, {40, 10}, sheetColors::black);
     },
     {"<g fill=\"none\" stroke-width=\"2\"", "<polyline stroke=\"#000\" points=\"10,10 20,10\"/>",
      "<polyline stroke=\"#fff\" points=\"20,10 30,10\"/>", "<polyline stroke=\"#000\" points=\"30,10 40,10\"/>",
      "</g>"},
     {"</g>\n<g"}},
    {"ALonePointIsTheRoundPensDot",
     [](SheetFileSvgSurface& s) {
         s.setForeColor(sheetColors::lightGrey);
         s.setDrawWidth(2);
         s.line({50, 60}, {50, 60});
     },
     {"<circle cx=\"50\" cy=\"60\" r=\"1\" fill=\"#c0c0c0\"/>"},
     {"<polyline"}},
    {"DashDotLinesHaveFlatCapsAndTheirPattern",
     [](SheetFileSvgSurface& s) {
         s.setLineStyle(SheetLineStyle::dashDot);
         s.setForeColor(sheetColors::green);
         s.line({10, 50}, {190, 50});
     },
     {"stroke-width=\"1\" stroke-linejoin=\"bevel\" stroke-linecap=\"butt\" stroke-dasharray=\"6,3,1,3\">",
      "<polyline stroke=\"#008000\" points=\"10,50 190,50\"/>"},
     {"round"}},
    {"AZeroWidthPenDrawsNothing",
     [](SheetFileSvgSurface& s) {
         s.setDrawWidth(0);
         s.line({10, 50}, {190, 50});
     },
     {"</title>"},
     {"<polyline", "<g"}},
    {"LinesFarOutAreCutToTheSheet",
     [](SheetFileSvgSurface& s) {
         s.setDrawWidth(2);
         s.line({100, 50}, {100, 1e15});
     },
     {"<path stroke=\"#000\" d=\"M100 50L100 120\"/>"},
     {"1e+15", "<polyline"}},
    {"TextsStandOnTheirBaselineAtWhole64ths",
     [](SheetFileSvgSurface& s) {
         s.setFontName("Arial");
         s.setFontSize(8.25);
         s.setBold(false);
         s.setCurrentPoint({12.3456, 20});
         s.printText("a  b");
         s.printText("next");
         s.setBold(true);
         s.setItalic(true);
         s.setForeColor(sheetColors::navy);
         s.printText("bold");
     },
     // 12.3456 px lies between 790/64 and 791/64; 11 px: ascent 8.25.
     {"<g font-family=\"Arial\" font-size=\"11\" fill=\"#000\">\n",
      "<text xml:space=\"preserve\" x=\"12.3438\" y=\"28.25\">a  b</text>\n",
      "<text xml:space=\"preserve\" x=\"12.3438\" y=\"39.25\">next</text>\n",
      "<g font-family=\"Arial\" font-size=\"11\" font-weight=\"bold\" font-style=\"italic\" fill=\"#000080\">\n",
      "<text xml:space=\"preserve\" x=\"12.3438\" y=\"50.25\">bold</text>\n"},
     {"font-weight=\"400\"", "font-style=\"normal\""}},
    {"OutsideTextIsEscapedAndControlsDropped",
     [](SheetFileSvgSurface& s) {
         s.setCurrentPoint({0, 0});
         s.printText("A&B <C> \"D\" 'E'\x01\x1B[31m\x7F\xC2\x85 caf\xC3\xA9 120\xC2\xB0 \xFF");
     },
     {">A&amp;B &lt;C&gt; &quot;D&quot; 'E'[31m caf\xC3\xA9 120\xC2\xB0 \xEF\xBF\xBD</text>"},
     {"\x01", "\x1B", "\x7F", "\xC2\x85"}},
    {"AnUnderlineStandsWherePaintersDrawIt",
     [](SheetFileSvgSurface& s) {
         s.setFontSize(14); // 19 px: the line 1.9 below, 1.5 after rounding
         s.setBold(false);
         s.setUnderline(true);
         s.setCurrentPoint({10.5, 0});
         s.printText("Title");
     },
     {"<text xml:space=\"preserve\" x=\"10.5\" y=\"14.25\">Title</text>",
      "<g fill=\"none\" stroke-width=\"1\" stroke-linejoin=\"bevel\" stroke-linecap=\"butt\">",
      "<polyline stroke=\"#000\" points=\"10,16.75 58,16.75\"/>"},
     {}},
};

class SheetFileSvgDrawing : public testing::TestWithParam<DrawingCase> {};

TEST_P(SheetFileSvgDrawing, HoldsThePiecesInOrder)
{
    const DrawingCase& c = GetParam();
    const std::string svg = drawn(c.draw);
    std::size_t at = 0;
    for (const std::string& piece : c.expected) {
        const std::size_t found = svg.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece << "\nin\n" << svg;
        at = found + piece.size();
    }
    for (const std::string& piece : c.absent)
        EXPECT_EQ(svg.find(piece), std::string::npos) << piece << "\nin\n" << svg;
    // Every group holds something.
    for (std::size_t group = svg.find("<g "); group != std::string::npos; group = svg.find("<g ", group + 1))
        EXPECT_NE(svg.compare(svg.find('>', group) + 1, 5, "\n</g>"), 0) << svg;
}

INSTANTIATE_TEST_SUITE_P(Drawings, SheetFileSvgDrawing, testing::ValuesIn(drawingCases),
                         [](const testing::TestParamInfo<DrawingCase>& testCase) { return testCase.param.name; });

struct BoxCase {
    const char* name;
    double height;
    const char* text;
    std::vector<std::string> expected;
    std::vector<std::string> absent;
};

// A box 60 px wide at 10 px text (5 px a character, 12 characters a line):
// lines 10 px high, each at the next whole unit.
const BoxCase boxCases[] = {
    {"WrapsAtBlanksAndKeepsTheLastBlanks", 40, "aaaa bbbb cccc dddd ",
     {"<rect x=\"4\" y=\"6\" width=\"60\" height=\"40\" fill=\"#fff\"/>",
      "<g font-family=\"Arial\" font-size=\"10\" font-weight=\"bold\" fill=\"#000080\">",
      "y=\"13.5\">aaaa bbbb</text>", "y=\"23.5\">cccc dddd </text>"},
     {"<clipPath", "aaaa bbbb </text>"}},
    {"BreaksAfterAHyphen", 40, "aaaaaaa-bbbbbbb",
     {"y=\"13.5\">aaaaaaa-</text>", "y=\"23.5\">bbbbbbb</text>"},
     {}},
    // The third line stands at 20 (line heights rounded up to 10), its
    // cell from 26 to 33.5, cut at the box's bottom at 31.
    {"ALineTheEdgeCutsIsItsOutlineCutToTheBox", 25, "aaaa bbbb cccc dddd eeee ffff",
     {"y=\"13.5\">aaaa bbbb</text>", "y=\"23.5\">cccc dddd </text>",
      "<path fill=\"#000080\" d=\"M49,31 L49,26 L4,26 L4,31 L49,31\"/>"},
     {"eeee ffff</text>", "<clipPath", "33.5"}},
    {"AWordWiderThanTheBoxIsCut", 40, "abcdefghijklmnopqrstuvwxyz",
     {"<path fill=\"#000080\" d=\"M4,13.5 L64,13.5 L64,6 L4,6 L4,13.5\"/>"},
     {"</text>", "134"}},
    {"TheLinesAfterTheCutOneAreLeftOut", 9, "aaaa bbbb cccc dddd",
     {"<path fill=\"#000080\" d=\"M"},
     {"</text>", "cccc"}},
    {"LineBreaksAlwaysBreak", 40, "one\ntwo",
     {"y=\"13.5\">one</text>", "y=\"23.5\">two</text>"},
     {}},
};

class SheetFileSvgBox : public testing::TestWithParam<BoxCase> {};

TEST_P(SheetFileSvgBox, LaysOutAsThePainter)
{
    const BoxCase& c = GetParam();
    static const FixedPitchFonts fonts;
    SheetDevice device;
    SheetFileSvgSurface surface(device, 200, 100, 96, fonts);
    surface.clear();
    const SheetFont font{"Arial", 7.5, true, false, false};
    surface.drawTextBox({4, 6}, 60, c.height, c.text, font, sheetColors::navy, sheetColors::white,
                        SheetFileSvgSurface::Wrap::words);
    const std::string svg = surface.svg("t");
    std::size_t at = 0;
    for (const std::string& piece : c.expected) {
        const std::size_t found = svg.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece << "\nin\n" << svg;
        at = found + piece.size();
    }
    for (const std::string& piece : c.absent)
        EXPECT_EQ(svg.find(piece), std::string::npos) << piece << "\nin\n" << svg;
}

INSTANTIATE_TEST_SUITE_P(Boxes, SheetFileSvgBox, testing::ValuesIn(boxCases),
                         [](const testing::TestParamInfo<BoxCase>& testCase) { return testCase.param.name; });

struct NumberCase {
    double value;
    const char* written;
};

// Six significant digits as Qt's SVG writer gave them: a value exactly
// halfway rounds away from zero.
const NumberCase numberCases[] = {
    {0, "0"},
    {-0.0, "0"},
    {197.278, "197.278"},
    {44.21875, "44.2188"},
    {59.78125, "59.7813"},
    {1.390625, "1.39063"},
    {-1.390625, "-1.39063"},
    {123456.5, "123457"},
    {999999.7, "1e+06"},
    {0.1, "0.1"},
    {0.000123456789, "0.000123457"},
    {0.00001, "1e-05"},
    {1e15, "1e+15"},
    {-2.5, "-2.5"},
    {419, "419"},
    {110.86041666666667, "110.86"},
};

TEST(SheetFileSvgNumbers, SixDigitsRoundedAsQtRoundsThem)
{
    for (const NumberCase& c : numberCases) {
        std::string out;
        appendSheetFileNumber(out, c.value);
        EXPECT_EQ(out, c.written) << c.value;
    }
}

// Away from exact ties, the digits are printf's %.6g, whichever way they
// were made.
TEST(SheetFileSvgNumbers, AreThoseOfPrintfAwayFromTies)
{
    std::mt19937_64 random(20270102);
    std::uniform_real_distribution<double> exponent(-6, 8);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    for (int i = 0; i < 20000; ++i) {
        const double value = mantissa(random) * std::pow(10, exponent(random));
        std::string out;
        appendSheetFileNumber(out, value);
        std::array<char, 64> expected{};
        std::snprintf(expected.data(), expected.size(), "%.6g", value);
        EXPECT_EQ(out, std::string(expected.data()) == "-0" ? "0" : expected.data()) << value;
    }
}

// The whole sheet: the screen sheet's size at the resolution, its labels,
// a resolution out of range refused with the reason.
TEST(SheetFileSvg, TheScreenSheetAtItsResolutionOrARefusal)
{
    static const FixedPitchFonts fonts;
    const PatternDocument document = test::flatDocument(0.8, 0.4);
    for (const double dpi : {96.0, 192.0}) {
        SheetRenderOptions options;
        options.dpi = dpi;
        const RenderedSheet sheet = screenSheetFileSvg(document, options, nullptr, fonts);
        ASSERT_TRUE(sheet.ok) << sheet.error;
        EXPECT_NE(sheet.bytes.find(dpi == 96 ? "width=\"110.86mm\" height=\"120.915mm\" viewBox=\"0 0 419 457\""
                                             : "width=\"110.86mm\" height=\"120.915mm\" viewBox=\"0 0 838 914\""),
                  std::string::npos);
        EXPECT_NE(sheet.bytes.find("<title>Horizontal Plane Relative Field Pattern</title>"), std::string::npos);
        EXPECT_NE(sheet.bytes.find("fill=\"#00f\""), std::string::npos) << "no web address";
    }
    SheetRenderOptions tooFine;
    tooFine.dpi = 5000;
    const RenderedSheet refused = screenSheetFileSvg(document, tooFine, nullptr, fonts);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "The resolution must be from 24 to 1200 dpi.");
}

} // namespace
} // namespace lobex
