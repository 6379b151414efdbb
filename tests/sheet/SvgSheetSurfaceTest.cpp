// The sheet as SVG without Qt: connected lines in one polyline, dash-dot
// lines with their pattern in 1/96 inch, a lone point as a zero-length line,
// texts on their baseline one ascent below the cell's corner with blanks
// kept (xml:space on every text), outside text escaped, box texts wrapped
// and cut to their box, and both sheets as whole documents.
#include "sheet/SheetSvg.h"
#include "sheet/SvgSheetSurface.h"
#include "sheet/SheetText.h"

#include "tests/sheet/SheetTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace lobex {
namespace {

// One pixel per unit; every character 0.5 px per px of font size, ascent
// 0.75 and descent 0.25 of it. A point is 2 px, so Arial 10 is 20 px high.
SvgSheetSurface plainSurface()
{
    SheetDevice device;
    return SvgSheetSurface(device, 200, 100, 2, SvgSheetSurface::fixedPitch(0.5, 0.75, 0.25));
}

std::size_t count(const std::string& text, const std::string& piece)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

struct DrawingCase {
    const char* name;
    void (*draw)(SvgSheetSurface&);
    std::vector<std::string> expected; // pieces the document holds, in order
    std::vector<std::string> absent;
};

const DrawingCase drawingCases[] = {
    {"ConnectedSegmentsAreOnePolyline",
     [](SvgSheetSurface& s) {
         s.line({1, 2}, {3, 4});
         s.lineTo({5.5, 6});
         s.lineTo({7, 8.25});
     },
     {"<polyline points=\"1,2 3,4 5.5,6 7,8.25\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" "
      "stroke-linecap=\"round\" stroke-linejoin=\"bevel\"/>"},
     {}},
    {"AColourChangeStartsANewLine",
     [](SvgSheetSurface& s) {
         s.line({0, 0}, {10, 0});
         s.lineTo({10, 10}, sheetColors::red);
     },
     {"points=\"0,0 10,0\"", "points=\"10,0 10,10\" fill=\"none\" stroke=\"#ff0000\""},
     {}},
    {"DashDotLinesHaveTheirPatternAndFlatCaps",
     [](SvgSheetSurface& s) {
         s.setLineStyle(SheetLineStyle::dashDot);
         s.setDrawWidth(2);
         s.line({0, 0}, {50, 0});
     },
     {"stroke-width=\"2\" stroke-dasharray=\"6 3 1 3\" stroke-linecap=\"butt\""},
     {}},
    {"ALonePointIsAZeroLengthLine",
     [](SvgSheetSurface& s) { s.line({4, 5}, {4, 5}); },
     {"points=\"4,5 4,5\""},
     {}},
    {"ALineWithoutWidthIsNotDrawn",
     [](SvgSheetSurface& s) {
         s.setDrawWidth(0);
         s.line({4, 5}, {6, 5});
     },
     {},
     {"<polyline"}},
    {"TextStandsOnItsBaselineWithItsBlanks",
     [](SvgSheetSurface& s) {
         s.setFontSize(10);
         s.setBold(false);
         printAt(s, {10, 20}, "A  B");
     },
     {"<text xml:space=\"preserve\" x=\"10\" y=\"35\" font-family=\"Arial\" font-size=\"20\" fill=\"#000000\">A  "
      "B</text>"},
     {}},
    {"FontStyleIsWritten",
     [](SvgSheetSurface& s) {
         s.setItalic(true);
         s.setUnderline(true);
         s.setForeColor(sheetColors::navy);
         printAt(s, {0, 0}, "N");
     },
     {"font-weight=\"bold\" font-style=\"italic\" text-decoration=\"underline\" fill=\"#000080\">N</text>"},
     {}},
    {"OutsideTextIsEscaped",
     [](SvgSheetSurface& s) { printAt(s, {0, 0}, "A&B <C> \"D\"\x01\xff"); },
     {">A&amp;B &lt;C&gt; &quot;D&quot;\xEF\xBF\xBD\xEF\xBF\xBD</text>"},
     {}},
    {"BoxesAreFilledOrOutlined",
     [](SvgSheetSurface& s) {
         s.drawBox({10, 20}, {4, 2}, sheetColors::green, 1, false);
         s.drawBox({0, 0}, {1, 1}, sheetColors::red, 0, true);
     },
     {"<rect x=\"4\" y=\"2\" width=\"6\" height=\"18\" fill=\"none\" stroke=\"#008000\" stroke-width=\"1\"/>",
      "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"#ff0000\"/>"},
     {}},
    {"ABoxTextIsWrappedAtBlanksAndCutToItsBox",
     [](SvgSheetSurface& s) {
         // 10 px per character at Arial 10: four characters a line, two lines.
         const SheetFont font{"Arial", 10, false, false, false};
         s.drawTextBox({5, 5}, 40, 40, "ab cd efghij klm nop", font, sheetColors::navy, sheetColors::white,
                       SvgSheetSurface::Wrap::words);
     },
     {"<clipPath id=\"box1\"><rect x=\"5\" y=\"5\" width=\"40\" height=\"40\"/></clipPath>",
      "<g clip-path=\"url(#box1)\">", "y=\"20\"", ">ab</text>", "y=\"40\"", ">cd</text>"},
     {">efgh</text>", ">ab cd</text>"}},
    {"AnUnwrappedBoxTextStaysOnOneLine",
     [](SvgSheetSurface& s) {
         const SheetFont font{"Arial", 10, false, false, true};
         s.drawTextBox({0, 0}, 20, 20, " WWW.HOST", font, SheetColor{0, 0, 255}, sheetColors::white,
                       SvgSheetSurface::Wrap::none);
     },
     {"fill=\"#0000ff\"> WWW.HOST</text>"},
     {}},
    {"ClearDiscardsTheDrawing",
     [](SvgSheetSurface& s) {
         s.line({1, 1}, {2, 2});
         printAt(s, {0, 0}, "gone");
         s.clear();
         s.line({3, 3}, {4, 4});
     },
     {"points=\"3,3 4,4\""},
     {"gone", "points=\"1,1"}},
};

class SvgDrawingTest : public testing::TestWithParam<DrawingCase> {};

TEST_P(SvgDrawingTest, WritesWhatWasDrawn)
{
    SvgSheetSurface surface = plainSurface();
    GetParam().draw(surface);
    const std::string svg = surface.svg("T");
    std::size_t at = 0;
    for (const std::string& piece : GetParam().expected) {
        const std::size_t found = svg.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << "\nin\n" << svg;
        at = found + piece.size();
    }
    for (const std::string& piece : GetParam().absent)
        EXPECT_EQ(svg.find(piece), std::string::npos) << piece << "\nin\n" << svg;
}

INSTANTIATE_TEST_SUITE_P(Cases, SvgDrawingTest, testing::ValuesIn(drawingCases),
                         [](const testing::TestParamInfo<DrawingCase>& param) { return param.param.name; });

TEST(SvgSheetSurfaceTest, TheDocumentHasItsSizeTitleAndWhiteGround)
{
    SvgSheetSurface surface = plainSurface();
    const std::string svg = surface.svg("A & B");
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                        "version=\"1.1\" width=\"200\" height=\"100\" viewBox=\"0 0 200 100\">\n<title>A &amp; "
                        "B</title>\n<rect width=\"200\" height=\"100\" fill=\"#ffffff\"/>\n",
                        0),
              0u)
        << svg;
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(SvgSheetSurfaceTest, MeasuresInUserUnits)
{
    SheetDevice device;
    device.scaleX = 2;
    device.scaleY = 4;
    SvgSheetSurface surface(device, 10, 10, 1, SvgSheetSurface::fixedPitch(0.5, 0.75, 0.25));
    surface.setFontSize(8);
    EXPECT_DOUBLE_EQ(surface.textWidth("abcd"), 4 * 4 / 2.0);
    EXPECT_DOUBLE_EQ(surface.textHeight("abcd"), 8 / 4.0);
}

TEST(SheetSvgTest, BothSheetsAreWholeDocumentsWithEveryTextKeepingItsBlanks)
{
    const auto measure = SvgSheetSurface::fixedPitch(0.55, 0.9, 0.21);
    PatternDocument screenDocument = test::flatDocument(0.8, 0.3);
    screenDocument.header[HeaderSlot::city] = "Two  blanks";
    const std::string screen = screenSheetSvg(screenDocument, 96, ',', nullptr, measure);
    PatternDocument printedDocument = test::flatDocument(0.8, 0.3);
    const std::string printed = printedPageSvg(printedDocument, PaperSize::a4, '.', nullptr, measure);
    for (const std::string* svg : {&screen, &printed}) {
        EXPECT_GT(count(*svg, "<text "), 20u);
        EXPECT_EQ(count(*svg, "<text "), count(*svg, "<text xml:space=\"preserve\" "));
        EXPECT_GT(count(*svg, "<polyline "), 10u);
        EXPECT_NE(svg->find(std::string(">") + sheetTitle + "</text>"), std::string::npos);
        EXPECT_EQ(svg->substr(svg->size() - 7), "</svg>\n");
    }
    EXPECT_NE(screen.find("width=\"419\" height=\"457\""), std::string::npos);
    EXPECT_NE(printed.find("width=\"793.701\" height=\"1122.52\""), std::string::npos);
}

} // namespace
} // namespace lobex
