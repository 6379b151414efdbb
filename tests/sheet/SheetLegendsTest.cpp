// The screen sheet's legends: address and contact lines centred at the
// bottom, the header and antenna blocks, the statistics blocks with their
// number forms, and the two trace legends, each at its place, size and
// colour; an antenna-block field longer than its box (an imported maker
// and model) cut at the box's edge, before the vertical statistics.

#include "sheet/SheetLegends.h"

#include "LobexSettings.h"
#include "SheetTestSupport.h"
#include "sheet/PatternSheet.h"
#include "sheet/PrintedSheet.h"
#include "tests/support/TestCaseNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <string>

namespace lobex {
namespace {

using test::Segment;

double width(const std::string& text, double points)
{
    return test::recordedWidth(text, points);
}

PatternDocument legendDocument()
{
    PatternDocument document = test::flatDocument(0.5, 0.5);
    document.horizontalField[90] = 1.0;
    document.horizontalField[180] = 0.05;
    document.verticalField[0] = 0.70710678;
    document.header = test::harborHeader("");
    return document;
}

using test::PlacedText;

// The nine header lines and the statistics blocks stand on both sheets,
// each at its sheet's place, size and colour, with its sheet's call-sign
// caption: regular on the screen, bold on the printed page.
struct SheetLine {
    PlacedText screen;
    PlacedText printed;
};

class LegendBlocksTest : public testing::TestWithParam<SheetLine> {};

TEST_P(LegendBlocksTest, OnBothSheets)
{
    const PatternDocument document = legendDocument();
    RecordingSheetSurface screen;
    drawSheetLegends(screen, document, sheetStatistics(document));
    test::expectPlacedText(screen, GetParam().screen, false);

    RecordingSheetSurface page;
    printPatternPage(page, document, sheetStatistics(document), AngleTables::build(), "Arial", "Note.");
    test::expectPlacedText(page, GetParam().printed, true);
}

constexpr SheetColor navy = sheetColors::navy;
constexpr SheetColor black = sheetColors::black;

INSTANTIATE_TEST_SUITE_P(
    Lines, LegendBlocksTest,
    testing::Values(
        SheetLine{{"City: Harbor City, ME", {100, 1100}, 8.5, navy}, {"City: Harbor City, ME", {1000, 1700}, 12, navy}},
        SheetLine{{"Call Sign: WXYZ", {100, 1500}, 8.5, navy}, {"Call: WXYZ", {1000, 2000}, 12, navy}},
        SheetLine{{"Figure No: 1234", {11000, 1100}, 8.5, navy}, {"Figure No: 1234", {9200, 1700}, 12, navy}},
        SheetLine{{"Date: May 1, 2024", {11000, 1500}, 8.5, navy}, {"Date: May 1, 2024", {9200, 2000}, 12, navy}},
        SheetLine{{"Frequency: 98.5 MHz", {100, 12100}, 8, navy}, {"Frequency: 98.5 MHz", {1000, 11600}, 10, navy}},
        SheetLine{{"Antenna: HX-4", {100, 12500}, 8, navy}, {"Antenna: HX-4", {1000, 11900}, 10, navy}},
        SheetLine{{"Orientation: 30\u00B0 True", {100, 12900}, 8, navy},
                   {"Orientation: 30\u00B0 True", {1000, 12200}, 10, navy}},
        SheetLine{{"Mounting: Leg", {100, 13300}, 8, navy}, {"Mounting: Leg", {1000, 12500}, 10, navy}},
        SheetLine{{"Tower: ", {100, 13700}, 8, navy}, {"Tower: ", {1000, 12800}, 10, navy}},
        SheetLine{{"VERTICAL", {6500, 12100}, 8, black}, {"VERTICAL", {5730, 11700}, 12, black}},
        SheetLine{{"RMS: .501", {5700, 12500}, 8, black}, {"RMS: .501", {5500, 12200}, 10, black}},
        SheetLine{{"Maximum: .707 @ 0\u00B0", {5700, 12900}, 8, black},
                   {"Maximum: .707 @ 0\u00B0", {5500, 12500}, 10, black}},
        SheetLine{{"Minimum: .5 @ 1\u00B0", {5700, 13300}, 8, black}, {"Minimum: .5 @ 1\u00B0", {5500, 12800}, 10, black}},
        SheetLine{{"HORIZONTAL", {10400, 12100}, 8, sheetColors::red},
                   {"HORIZONTAL", {8650, 11700}, 12, sheetColors::darkRed}},
        SheetLine{{"Maximum: 1 @ 90\u00B0", {9900, 12900}, 8, sheetColors::red},
                   {"Maximum: 1 @ 90\u00B0", {8300, 12500}, 10, sheetColors::darkRed}},
        SheetLine{{"Minimum: .05 @ 180\u00B0", {9900, 13300}, 8, sheetColors::red},
                   {"Minimum: .05 @ 180\u00B0", {8300, 12800}, 10, sheetColors::darkRed}}),
    [](const testing::TestParamInfo<SheetLine>& testCase) { return testName::text(testCase.param.printed.text); });

TEST(SheetLegendsAddressTest, AddressAndContactLinesAreCentred)
{
    PatternDocument document = legendDocument();
    RecordingSheetSurface surface;
    drawSheetLegends(surface, document, sheetStatistics(document));

    const std::string address = settings::addressLine;
    const auto* addressText = surface.findText(address);
    ASSERT_NE(addressText, nullptr);
    test::expectNear(addressText->topLeft, {7250 - width(address, 8.5) / 2, 15700 - 20 * 8.5 / 2}, 1e-9);
    EXPECT_EQ(addressText->color, sheetColors::red);

    // The contact line is centred as if its first blank were not there.
    const std::string contact = settings::contactLine;
    const auto* contactText = surface.findText(contact);
    ASSERT_NE(contactText, nullptr);
    test::expectNear(contactText->topLeft, {6950 - width(contact.substr(1), 8.5) / 2, 16130 - 20 * 8.5 / 2}, 1e-9);
    EXPECT_EQ(contactText->color, sheetColors::red);
}

TEST(SheetLegendsLinesTest, TraceLegendsUnderTheHeadings)
{
    PatternDocument document = legendDocument();
    RecordingSheetSurface surface;
    drawSheetLegends(surface, document, sheetStatistics(document));
    const auto& segments = surface.segments();
    ASSERT_EQ(segments.size(), 8u);
    for (int j = 0; j < 7; ++j) {
        const Segment& dash = segments[static_cast<std::size_t>(j)];
        EXPECT_EQ(dash.from, (SheetPoint{6350.0 + 300 * j, 12500}));
        EXPECT_EQ(dash.to, (SheetPoint{6550.0 + 300 * j, 12500}));
        EXPECT_EQ(dash.color, sheetColors::black);
        EXPECT_EQ(dash.width, 1);
    }
    EXPECT_EQ(segments[7].from, (SheetPoint{10250, 12500}));
    EXPECT_EQ(segments[7].to, (SheetPoint{12700, 12500}));
    EXPECT_EQ(segments[7].color, sheetColors::red);
    // The tower diagram that follows keeps the red.
    EXPECT_EQ(surface.foreColor(), sheetColors::red);
}

struct StatisticsCase {
    double value;
    const char* rmsText;
};

class StatisticsLineTest : public testing::TestWithParam<StatisticsCase> {};

TEST_P(StatisticsLineTest, SheetNumberForm)
{
    PatternStatistics statistics;
    statistics.rmsValue = GetParam().value;
    EXPECT_EQ(rmsLine(statistics), GetParam().rmsText);
}

INSTANTIATE_TEST_SUITE_P(Values, StatisticsLineTest,
                         testing::Values(StatisticsCase{0.70710678, "RMS: .707"}, StatisticsCase{1, "RMS: 1"},
                                         StatisticsCase{0.0005, "RMS: 0"}, StatisticsCase{0.0015, "RMS: .002"},
                                         StatisticsCase{0, "RMS: 0"}),
                         [](const testing::TestParamInfo<StatisticsCase>& testCase) {
                             return "Value" + testName::number(testCase.param.value);
                         });

TEST(StatisticsLineTest, NearZeroVerticalValues)
{
    PatternDocument document = test::flatDocument(0.5, 1e-9);
    const SheetStatistics statistics = sheetStatistics(document);
    EXPECT_EQ(rmsLine(statistics.vertical), "RMS: 0");
    EXPECT_EQ(maximumLine(statistics.vertical), "Maximum: 0 @ 0\u00B0");
    EXPECT_EQ(minimumLine(statistics.vertical), "Minimum: 0 @ 0\u00B0");
}

// The screen sheet and the printed page write their figures with the
// decimal separator they are given, as the files and the values window do.
TEST(StatisticsLineTest, SheetsUseTheGivenDecimalSeparator)
{
    const struct {
        char decimalPoint;
        const char* rms;
        const char* maximum;
    } cases[] = {{'.', "RMS: .5", "Maximum: .5 @"}, {',', "RMS: ,5", "Maximum: ,5 @"}};
    const AngleTables tables = AngleTables::build();
    for (const auto& c : cases) {
        PatternDocument document = test::flatDocument(0.5, 0.25);
        RecordingSheetSurface screen;
        drawPatternSheetContent(screen, document, tables, c.decimalPoint);
        EXPECT_NE(screen.findText(c.rms), nullptr) << c.decimalPoint;
        RecordingSheetSurface page;
        printPatternPage(page, document, sheetStatistics(document, c.decimalPoint), tables, "Arial", "Note.");
        EXPECT_NE(page.findText(c.rms), nullptr) << c.decimalPoint;
        bool maximumFound = false;
        for (const auto& text : page.texts())
            maximumFound = maximumFound || text.text.rfind(c.maximum, 0) == 0;
        EXPECT_TRUE(maximumFound) << c.decimalPoint;
    }
}

struct CutCase {
    const char* name;
    std::function<void(RecordingSheetSurface&, const PatternDocument&)> draw;
    const char* label; // the field's label, which starts its text
    double left;
    double right; // the box's edge: where the vertical statistics begin
    double points;
};

void PrintTo(const CutCase& c, std::ostream* out)
{
    *out << c.name;
}

class LongAntennaField : public testing::TestWithParam<CutCase> {};

TEST_P(LongAntennaField, IsCutAtItsBoxEdge)
{
    const CutCase& c = GetParam();
    PatternDocument document = legendDocument();
    // An NSMA file's maker and model, as the importer puts them together.
    const std::string longText = "Marlo Antenna Manufacturing Company of Portland ME / CARD-10-HX-EXTENDED-MODEL";
    document.header[HeaderSlot::antenna] = longText;
    document.header[HeaderSlot::tower] = longText;
    document.header[HeaderSlot::mounting] = "Leg";
    RecordingSheetSurface surface;
    c.draw(surface, document);

    const std::string prefix = std::string(c.label) + ": ";
    const std::string whole = prefix + longText;
    const RecordingSheetSurface::Text* shown = nullptr;
    for (const auto& text : surface.texts()) {
        if (text.text.rfind(prefix, 0) == 0)
            shown = &text;
    }
    ASSERT_NE(shown, nullptr) << c.label;
    EXPECT_EQ(shown->topLeft.x, c.left);
    EXPECT_LT(shown->text.size(), whole.size()) << "not cut";
    EXPECT_EQ(whole.rfind(shown->text, 0), 0u) << "[" << shown->text << "] is not the field's start";
    EXPECT_LE(c.left + width(shown->text, c.points), c.right) << "[" << shown->text << "] runs past the box";
    // Cut after the last whole character that fits.
    EXPECT_GT(c.left + width(whole.substr(0, shown->text.size() + 1), c.points), c.right);

    // A short field stays whole.
    EXPECT_NE(surface.findText("Mounting: Leg"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, LongAntennaField,
    testing::Values(CutCase{"ScreenAntenna",
                            [](RecordingSheetSurface& surface, const PatternDocument& document) {
                                drawSheetLegends(surface, document, sheetStatistics(document));
                            },
                            "Antenna", 100, 5600, 8},
                    CutCase{"ScreenTower",
                            [](RecordingSheetSurface& surface, const PatternDocument& document) {
                                drawSheetLegends(surface, document, sheetStatistics(document));
                            },
                            "Tower", 100, 5600, 8},
                    CutCase{"PrintedAntenna",
                            [](RecordingSheetSurface& surface, const PatternDocument& document) {
                                printSheetLegends(surface, document, sheetStatistics(document), "", AngleTables::build());
                            },
                            "Antenna", 1000, 5400, 10}),
    [](const testing::TestParamInfo<CutCase>& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace lobex
