#pragma once
// Documents and lookups shared by the sheet tests.

#include "core/PatternDocument.h"
#include "sheet/RecordingSheetSurface.h"
#include "tests/support/TestCaseNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace lobex::test {

// A text a sheet must show: its text cell's top-left corner, size and colour.
struct PlacedText {
    const char* text;
    SheetPoint topLeft;
    double points;
    SheetColor color;
};

// Checks that the surface shows the text at its place, in its size and
// colour, upright and not underlined, bold or regular as given.
inline void expectPlacedText(const RecordingSheetSurface& surface, const PlacedText& expected, bool bold)
{
    const auto* text = surface.findText(expected.text);
    ASSERT_NE(text, nullptr) << expected.text;
    EXPECT_NEAR(text->topLeft.x, expected.topLeft.x, 1e-9) << expected.text;
    EXPECT_NEAR(text->topLeft.y, expected.topLeft.y, 1e-9) << expected.text;
    EXPECT_EQ(text->font.sizePoints, expected.points) << expected.text;
    EXPECT_EQ(text->color, expected.color) << expected.text;
    EXPECT_EQ(text->font.bold, bold) << expected.text;
    EXPECT_FALSE(text->font.italic) << expected.text;
    EXPECT_FALSE(text->font.underline) << expected.text;
}

// The recorder's text width: 10 units a point for each code point.
inline double recordedWidth(const std::string& text, double points)
{
    std::size_t codePoints = 0;
    for (char c : text)
        codePoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return static_cast<double>(codePoints) * 10 * points;
}

// The station and antenna texts the legend tests look for, the tower given.
inline PatternHeader harborHeader(const std::string& tower)
{
    PatternHeader h;
    h[HeaderSlot::city] = "Harbor City, ME";
    h[HeaderSlot::callSign] = "WXYZ";
    h[HeaderSlot::figureNumber] = "1234";
    h[HeaderSlot::date] = "May 1, 2024";
    h[HeaderSlot::frequency] = "98.5";
    h[HeaderSlot::antenna] = "HX-4";
    h[HeaderSlot::orientation] = "30";
    h[HeaderSlot::mounting] = "Leg";
    h[HeaderSlot::tower] = tower;
    return h;
}

// A table case named after its text.
inline std::string placedTextName(const testing::TestParamInfo<PlacedText>& testCase)
{
    return testName::text(testCase.param.text);
}

// A pattern with every horizontal value h and every vertical value v.
inline PatternDocument flatDocument(double h, double v)
{
    PatternDocument document;
    for (int i = 0; i < 360; ++i) {
        document.horizontalField[static_cast<std::size_t>(i)] = h;
        document.verticalField[static_cast<std::size_t>(i)] = v;
    }
    return document;
}

// A piece of text `times` times over.
inline std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

inline void expectNear(SheetPoint actual, SheetPoint expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline double distance(SheetPoint a, SheetPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

using Segment = RecordingSheetSurface::Segment;

inline std::vector<Segment> segmentsWhere(const RecordingSheetSurface& surface,
                                          const std::function<bool(const Segment&)>& keep)
{
    std::vector<Segment> result;
    for (const Segment& s : surface.segments())
        if (keep(s))
            result.push_back(s);
    return result;
}

} // namespace lobex::test
