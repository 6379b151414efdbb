// The chart's point function (north up, azimuths clockwise, from the angle
// tables), the tower diagram's compass steps, the scale factor k and the
// closing copies at element 360.

#include "sheet/ChartGeometry.h"

#include "SheetTestSupport.h"
#include "tests/support/TestCaseNames.h"

#include <gtest/gtest.h>

namespace lobex {
namespace {

struct PointCase {
    int azimuth;
    double radius;
    SheetPoint expected;
};

class ChartPointTest : public testing::TestWithParam<PointCase> {};

TEST_P(ChartPointTest, NorthUpClockwise)
{
    const AngleTables tables = AngleTables::build();
    const ChartGeometry chart({7000, 6500}, tables);
    // The tables are built with pi = 3.14159, so points miss by a few
    // hundredths of a unit.
    test::expectNear(chart.point(GetParam().azimuth, GetParam().radius), GetParam().expected, 0.05);
}

INSTANTIATE_TEST_SUITE_P(ScreenChart, ChartPointTest,
                         testing::Values(PointCase{0, 5000, {7000, 1500}}, PointCase{90, 5000, {12000, 6500}},
                                         PointCase{180, 5000, {7000, 11500}}, PointCase{270, 5000, {2000, 6500}},
                                         PointCase{360, 5000, {7000, 1500}},
                                         PointCase{45, 1000, {7707.107, 5792.893}},
                                         PointCase{10, 5440, {7944.646, 1142.646}}, PointCase{0, 0, {7000, 6500}}),
                         [](const testing::TestParamInfo<PointCase>& testCase) {
                             return "Azimuth" + testName::number(testCase.param.azimuth) + "_Radius" +
                                    testName::number(testCase.param.radius);
                         });

TEST(ChartGeometryTest, NegativeRadiusGoesThroughTheCentre)
{
    const AngleTables tables = AngleTables::build();
    const ChartGeometry chart({6000, 6500}, tables);
    test::expectNear(chart.point(0, -1000), {6000, 7500}, 0.05);
}

struct CompassCase {
    double azimuth;
    SheetPoint expected;
};

class CompassPointTest : public testing::TestWithParam<CompassCase> {};

TEST_P(CompassPointTest, TrueSineAndCosine)
{
    test::expectNear(compassPoint({6000, 6500}, GetParam().azimuth, 500), GetParam().expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Bearings, CompassPointTest,
                         testing::Values(CompassCase{0, {6000, 6000}}, CompassCase{90, {6500, 6500}},
                                         CompassCase{180, {6000, 7000}}, CompassCase{-90, {5500, 6500}},
                                         CompassCase{60, {6433.01270, 6250}}, CompassCase{-22.5, {5808.65828, 6038.06023}}),
                         [](const testing::TestParamInfo<CompassCase>& testCase) {
                             return "Azimuth" + testName::number(testCase.param.azimuth);
                         });

struct ScaleCase {
    double horizontalMaximum;
    double verticalMaximum;
    double k;
};

class ScaleFactorTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleFactorTest, HalfScaleOnlyAboveOne)
{
    PatternDocument document = test::flatDocument(0.3, 0.3);
    document.horizontalField[77] = GetParam().horizontalMaximum;
    document.verticalField[200] = GetParam().verticalMaximum;
    const SheetStatistics statistics = sheetStatistics(document);
    EXPECT_EQ(statistics.k, GetParam().k);
    EXPECT_EQ(statistics.horizontal.maximumValue, GetParam().horizontalMaximum);
    EXPECT_EQ(statistics.vertical.maximumValue, GetParam().verticalMaximum);
}

INSTANTIATE_TEST_SUITE_P(Maxima, ScaleFactorTest,
                         testing::Values(ScaleCase{1.0, 1.0, 1}, ScaleCase{1.001, 0.5, 0.5}, ScaleCase{0.5, 1.001, 0.5},
                                         ScaleCase{0.9, 0.8, 1}, ScaleCase{2.5, 3.0, 0.5}),
                         [](const testing::TestParamInfo<ScaleCase>& testCase) {
                             return "Horizontal" + testName::number(testCase.param.horizontalMaximum) + "_Vertical" +
                                    testName::number(testCase.param.verticalMaximum);
                         });

TEST(ChartGeometryTest, StatisticsIgnoreElement360)
{
    PatternDocument document = test::flatDocument(0.5, 0.5);
    document.horizontalField[360] = 5;
    EXPECT_EQ(sheetStatistics(document).k, 1);
}

} // namespace
} // namespace lobex
