// A pattern held against a reference: per-degree differences in dB, the RMS
// ratios, the largest excess and its azimuth, and whether either
// polarization rises above the reference anywhere.
#include "core/PatternComparison.h"
#include "tests/support/FieldPatterns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace lobex {
namespace {

using test::constant;
using test::fromDb;

struct ExcessCase {
    const char* name;
    int azimuth;                // where one polarization is raised
    Polarization polarization;  // which
    double excessDb;            // by how much over the reference
    bool exceeds;
};

class ComparisonExcess : public ::testing::TestWithParam<ExcessCase> {};

TEST_P(ComparisonExcess, LargestExcessIsFoundWithItsAzimuthAndPolarization)
{
    const ExcessCase& c = GetParam();
    const FieldArray reference = constant(0.8);
    FieldArray horizontal = constant(0.5);
    FieldArray vertical = constant(0.4);
    FieldArray& raised = c.polarization == Polarization::horizontal ? horizontal : vertical;
    raised[c.azimuth] = 0.8 * fromDb(c.excessDb);

    const PatternComparison comparison = comparePatterns(horizontal, vertical, reference);
    EXPECT_NEAR(comparison.largestExcessDb, c.excessDb, 1e-9);
    EXPECT_EQ(comparison.largestExcessAzimuth, c.azimuth);
    EXPECT_EQ(comparison.largestExcessPolarization, c.polarization);
    EXPECT_EQ(comparison.exceedsReference, c.exceeds);
    const ComparisonRow& row = comparison.rows[c.azimuth];
    EXPECT_EQ(row.azimuth, c.azimuth);
    EXPECT_DOUBLE_EQ(row.reference, 0.8);
    const double rowDifference =
        c.polarization == Polarization::horizontal ? row.horizontalDifferenceDb : row.verticalDifferenceDb;
    EXPECT_NEAR(rowDifference, c.excessDb, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComparisonExcess,
    ::testing::Values(ExcessCase{"HorizontalOneAndAHalfDbAt123", 123, Polarization::horizontal, 1.5, true},
                      ExcessCase{"VerticalThreeDbAt359", 359, Polarization::vertical, 3.0, true},
                      ExcessCase{"HorizontalTouchingAt0", 0, Polarization::horizontal, 0.0, false},
                      ExcessCase{"HorizontalJustAboveAt200", 200, Polarization::horizontal, 0.001, true}),
    [](const ::testing::TestParamInfo<ExcessCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Comparison, BelowTheReferenceEverywhereGivesANegativeLargestExcess)
{
    const PatternComparison comparison = comparePatterns(constant(0.5), constant(0.4), constant(0.8));
    EXPECT_FALSE(comparison.exceedsReference);
    EXPECT_NEAR(comparison.largestExcessDb, 20 * std::log10(0.5 / 0.8), 1e-12);
    EXPECT_EQ(comparison.largestExcessAzimuth, 0);
    EXPECT_EQ(comparison.largestExcessPolarization, Polarization::horizontal);
    EXPECT_NEAR(comparison.rows[90].verticalDifferenceDb, 20 * std::log10(0.4 / 0.8), 1e-12);
}

TEST(Comparison, RmsRatiosOfEachPolarizationToTheReference)
{
    FieldArray horizontal = constant(0.5);
    horizontal[400] = 100; // beyond 359: never counted
    const PatternComparison comparison = comparePatterns(horizontal, constant(0.2), constant(0.8));
    ASSERT_TRUE(comparison.horizontalRmsRatio.has_value());
    ASSERT_TRUE(comparison.verticalRmsRatio.has_value());
    EXPECT_NEAR(*comparison.horizontalRmsRatio, 0.5 / 0.8, 1e-12);
    EXPECT_NEAR(*comparison.verticalRmsRatio, 0.2 / 0.8, 1e-12);
    EXPECT_NEAR(comparison.referenceRms, 0.8, 1e-12);
}

TEST(Comparison, AReferenceOfZerosHasNoRmsRatio)
{
    const PatternComparison comparison = comparePatterns(constant(0.5), constant(0.2), constant(0.0));
    EXPECT_FALSE(comparison.horizontalRmsRatio.has_value());
    EXPECT_FALSE(comparison.verticalRmsRatio.has_value());
    EXPECT_TRUE(comparison.exceedsReference);
}

TEST(Comparison, ANegativeValueCountsByItsMagnitude)
{
    FieldArray horizontal = constant(0.5);
    horizontal[45] = -0.9; // phase-inverted, above the reference of 0.8
    const PatternComparison comparison = comparePatterns(horizontal, constant(0.2), constant(0.8));
    EXPECT_TRUE(comparison.exceedsReference);
    EXPECT_EQ(comparison.largestExcessAzimuth, 45);
}

TEST(Comparison, TheReferenceIsTheLargerMagnitudeOfItsTwoPolarizations)
{
    PatternDocument reference;
    reference.horizontalField = constant(0.6);
    reference.verticalField = constant(1e-9); // as a .pat file leaves it
    reference.verticalField[10] = -0.9;
    reference.horizontalField[400] = 7; // beyond 359: stays out
    const FieldArray field = referenceField(reference);
    EXPECT_DOUBLE_EQ(field[0], 0.6);
    EXPECT_DOUBLE_EQ(field[10], 0.9);
    EXPECT_DOUBLE_EQ(field[359], 0.6);
    EXPECT_EQ(field[400], 0.0);
}

} // namespace
} // namespace lobex
