// Reading the chart: the whole-degree azimuth under a point (the angle from
// the centre, north up, clockwise, the 0/360 seam read as 0), nothing outside
// the full-scale ring or inside the centre cross, and the values at that
// azimuth in the values window's forms, with the reference's as the chart
// draws it when there is one.

#include "sheet/ChartReadout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace lobex {
namespace {

// The sheet point at a compass bearing (degrees, may be fractional) and a
// distance in sheet units from the screen chart's centre.
SheetPoint at(double bearing, double distance)
{
    const double radians = bearing * std::numbers::pi / 180.0;
    return {7000 + distance * std::sin(radians), 6500 - distance * std::cos(radians)};
}

struct AzimuthCase {
    const char* name;
    SheetPoint point;
    std::optional<int> azimuth;
};

class ChartAzimuthTest : public testing::TestWithParam<AzimuthCase> {};

TEST_P(ChartAzimuthTest, AngleFromTheCentre)
{
    EXPECT_EQ(chartAzimuthAt(GetParam().point, screenChartArea), GetParam().azimuth);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenChart, ChartAzimuthTest,
    testing::Values(AzimuthCase{"NorthEastQuadrant", at(37.2, 3000), 37}, AzimuthCase{"SouthEastQuadrant", at(128.7, 2000), 129},
                    AzimuthCase{"SouthWestQuadrant", at(200, 4999), 200}, AzimuthCase{"NorthWestQuadrant", at(301.4, 800), 301},
                    AzimuthCase{"NorthAxis", {7000, 4000}, 0}, AzimuthCase{"EastAxis", {9000, 6500}, 90},
                    AzimuthCase{"SouthAxis", {7000, 9000}, 180}, AzimuthCase{"WestAxis", {3000, 6500}, 270},
                    AzimuthCase{"SeamJustWestOfNorth", at(359.4, 3000), 359},
                    AzimuthCase{"SeamRoundsUpToZero", at(359.6, 3000), 0},
                    AzimuthCase{"SeamJustEastOfNorth", at(0.4, 3000), 0}, AzimuthCase{"PastTheSeam", at(0.6, 3000), 1},
                    AzimuthCase{"OnTheFullScaleRing", at(90, 5000), 90},
                    AzimuthCase{"JustOutsideTheRing", at(90, 5001), std::nullopt},
                    AzimuthCase{"DegreeLabels", at(10, 5440), std::nullopt},
                    AzimuthCase{"SheetCorner", {0, 0}, std::nullopt}, AzimuthCase{"Centre", {7000, 6500}, std::nullopt},
                    AzimuthCase{"InsideTheCentreCross", at(45, 99), std::nullopt},
                    AzimuthCase{"EdgeOfTheCentreCross", at(45, 100), 45}),
    [](const testing::TestParamInfo<AzimuthCase>& testCase) { return std::string(testCase.param.name); });

// A document whose values at 45 degrees and at the seam are known, with
// element 360 left unclosed so that the seam shows which element is read.
PatternDocument readoutDocument()
{
    PatternDocument document;
    document.horizontalField[45] = 0.707;
    document.verticalField[45] = 0.5;
    document.horizontalField[0] = 0.9;
    document.verticalField[0] = 0;
    document.horizontalField[359] = 0.3;
    document.verticalField[359] = 0.25;
    document.horizontalField[360] = 0.123;
    return document;
}

struct ReadoutCase {
    const char* name;
    SheetPoint point;
    bool withReference;
    char decimalPoint;
    std::optional<ChartReadout> expected;
};

class ChartReadoutTest : public testing::TestWithParam<ReadoutCase> {};

TEST_P(ChartReadoutTest, ValuesAtTheAzimuth)
{
    const PatternDocument document = readoutDocument();
    FieldArray reference{};
    reference[45] = 1.0;
    reference[0] = 0.95;
    const ReadoutCase& c = GetParam();
    EXPECT_EQ(readChart(c.point, screenChartArea, document, c.withReference ? &reference : nullptr, c.decimalPoint),
              c.expected);
}

const ReadoutValue h45{"0.707", "-3.012", "0.500"};
const ReadoutValue v45{"0.500", "-6.021", "0.250"};
const ReadoutValue h0{"0.900", "-0.915", "0.810"};
const ReadoutValue v0{"0.000", "-480.000", "0.000"};

INSTANTIATE_TEST_SUITE_P(
    ScreenChart, ChartReadoutTest,
    testing::Values(
        ReadoutCase{"WithoutReference", at(45, 2500), false, '.', ChartReadout{45, h45, v45, std::nullopt}},
        // The reference as drawn: its maximum (1.0 at 45) at the pattern's
        // (0.9 at 0).
        ReadoutCase{"WithReference", at(45.3, 2500), true, '.',
                    ChartReadout{45, h45, v45, ReadoutValue{"0.900", "-0.915", "0.810"}}},
        ReadoutCase{"CommaSeparator", at(45, 2500), false, ',',
                    ChartReadout{45, {"0,707", "-3,012", "0,500"}, {"0,500", "-6,021", "0,250"}, std::nullopt}},
        ReadoutCase{"SeamReadsElementZero", at(359.7, 4000), true, '.',
                    ChartReadout{0, h0, v0, ReadoutValue{"0.855", "-1.361", "0.731"}}},
        ReadoutCase{"WestOfTheSeam", at(359.2, 4000), false, '.',
                    ChartReadout{359, {"0.300", "-10.458", "0.090"}, {"0.250", "-12.041", "0.063"}, std::nullopt}},
        ReadoutCase{"OutsideTheChart", at(45, 6000), true, '.', std::nullopt},
        ReadoutCase{"AtTheCentre", {7000, 6500}, true, '.', std::nullopt}),
    [](const testing::TestParamInfo<ReadoutCase>& testCase) { return std::string(testCase.param.name); });

TEST(ChartReadoutTextTest, OneLineEachAndTheReferenceOnlyWhenGiven)
{
    ChartReadout readout{45, h45, v45, std::nullopt};
    EXPECT_EQ(readoutText(readout), "Azimuth: 45\u00B0\n"
                                    "H: 0.707  -3.012 dB  Power Factor: 0.500\n"
                                    "V: 0.500  -6.021 dB  Power Factor: 0.250");
    readout.reference = ReadoutValue{"1.000", "0.000", "1.000"};
    EXPECT_EQ(readoutText(readout), "Azimuth: 45\u00B0\n"
                                    "H: 0.707  -3.012 dB  Power Factor: 0.500\n"
                                    "V: 0.500  -6.021 dB  Power Factor: 0.250\n"
                                    "Reference: 1.000  0.000 dB  Power Factor: 1.000");
}

} // namespace
} // namespace lobex
