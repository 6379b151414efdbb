// A pattern held against a reference, both normalized to 1.0 at their own
// composite maximum: per-degree differences in dB (nulls unbounded), the RMS
// ratios, the largest excess and its azimuth, whether either polarization
// rises above the reference by more than the tolerance, and the reference
// as the sheet draws it.
#include "core/PatternComparison.h"
#include "core/PatternStatistics.h"
#include "tests/support/FieldPatterns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace lobex {
namespace {

using test::constant;
using test::fromDb;

// Both patterns have their maximum, 1.0, at azimuth 300; elsewhere the
// reference is 0.5, the horizontal 0.4 and the vertical 0.3, and one
// polarization is raised at one azimuth. An excess counts only above the
// tolerance, one unit of the tabulation's third decimal.
struct ExcessCase {
    const char* name;
    int azimuth;                // where one polarization is raised
    Polarization polarization;  // which
    double raisedTo;            // its value there, against the reference's 0.5
    bool exceeds;
};

class ComparisonExcess : public ::testing::TestWithParam<ExcessCase> {};

TEST_P(ComparisonExcess, LargestExcessIsFoundWithItsAzimuthAndPolarization)
{
    const ExcessCase& c = GetParam();
    FieldArray reference = constant(0.5);
    FieldArray horizontal = constant(0.4);
    FieldArray vertical = constant(0.3);
    reference[300] = 1.0;
    horizontal[300] = 1.0;
    FieldArray& raised = c.polarization == Polarization::horizontal ? horizontal : vertical;
    raised[c.azimuth] = c.raisedTo;

    const PatternComparison comparison = comparePatterns(horizontal, vertical, reference);
    ASSERT_TRUE(comparison.comparable);
    EXPECT_NEAR(comparison.largestExcess, c.raisedTo - 0.5, 1e-12);
    EXPECT_NEAR(comparison.largestExcessDb, 20 * std::log10(c.raisedTo / 0.5), 1e-9);
    EXPECT_EQ(comparison.largestExcessAzimuth, c.azimuth);
    EXPECT_EQ(comparison.largestExcessPolarization, c.polarization);
    EXPECT_EQ(comparison.exceedsReference, c.exceeds);
    const ComparisonRow& row = comparison.rows[c.azimuth];
    EXPECT_EQ(row.azimuth, c.azimuth);
    EXPECT_DOUBLE_EQ(row.reference, 0.5);
    const double rowDifference =
        c.polarization == Polarization::horizontal ? row.horizontalDifferenceDb : row.verticalDifferenceDb;
    EXPECT_NEAR(rowDifference, 20 * std::log10(c.raisedTo / 0.5), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComparisonExcess,
    ::testing::Values(ExcessCase{"HorizontalOneAndAHalfDbAt123", 123, Polarization::horizontal, 0.5 * fromDb(1.5), true},
                      ExcessCase{"VerticalThreeDbAt359", 359, Polarization::vertical, 0.5 * fromDb(3.0), true},
                      ExcessCase{"HorizontalTouchingAt0", 0, Polarization::horizontal, 0.5, false},
                      ExcessCase{"HorizontalByExactlyTheToleranceAt200", 200, Polarization::horizontal, 0.501, false},
                      ExcessCase{"HorizontalJustAboveTheToleranceAt200", 200, Polarization::horizontal, 0.5011, true},
                      ExcessCase{"VerticalByExactlyTheToleranceAt17", 17, Polarization::vertical, 0.501, false},
                      ExcessCase{"VerticalJustAboveTheToleranceAt17", 17, Polarization::vertical, 0.5011, true}),
    [](const ::testing::TestParamInfo<ExcessCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Comparison, FloatingPointNoiseIsNoExcess)
{
    FieldArray horizontal = constant(0.7);
    FieldArray reference = constant(0.7);
    horizontal[0] = 1.0;
    reference[0] = 1.0;
    horizontal[10] = 0.7 * (1 + 4e-16);
    const PatternComparison comparison = comparePatterns(horizontal, constant(1e-9), reference);
    EXPECT_GT(comparison.largestExcess, 0.0);
    EXPECT_FALSE(comparison.exceedsReference);
}

TEST(Comparison, BelowTheReferenceEverywhereGivesANegativeLargestExcess)
{
    FieldArray horizontal = constant(0.5);
    FieldArray reference = constant(0.8);
    horizontal[5] = 1.0;
    reference[5] = 1.0;
    const PatternComparison comparison = comparePatterns(horizontal, constant(0.4), reference);
    EXPECT_FALSE(comparison.exceedsReference);
    EXPECT_NEAR(comparison.largestExcess, 0.0, 1e-12);
    EXPECT_EQ(comparison.largestExcessAzimuth, 5);
    EXPECT_EQ(comparison.largestExcessPolarization, Polarization::horizontal);
    EXPECT_NEAR(comparison.rows[90].horizontalDifferenceDb, 20 * std::log10(0.5 / 0.8), 1e-12);
    EXPECT_NEAR(comparison.rows[90].verticalDifferenceDb, 20 * std::log10(0.4 / 0.8), 1e-12);
}

TEST(Comparison, RmsRatiosOfEachNormalizedPolarizationToTheNormalizedReference)
{
    FieldArray horizontal = constant(0.5);
    horizontal[400] = 100; // beyond 359: never counted
    const PatternComparison comparison = comparePatterns(horizontal, constant(0.2), constant(0.8));
    ASSERT_TRUE(comparison.horizontalRmsRatio.has_value());
    ASSERT_TRUE(comparison.verticalRmsRatio.has_value());
    EXPECT_DOUBLE_EQ(comparison.patternMaximum, 0.5);
    EXPECT_DOUBLE_EQ(comparison.referenceMaximum, 0.8);
    EXPECT_NEAR(*comparison.horizontalRmsRatio, 1.0, 1e-12);
    EXPECT_NEAR(*comparison.verticalRmsRatio, 0.2 / 0.5, 1e-12);
    EXPECT_NEAR(comparison.referenceRms, 1.0, 1e-12);
}

// Nothing to normalize, nothing compared: no ratio, no excess, and the
// text says why.
struct NotComparableCase {
    const char* name;
    double pattern;
    double reference;
    const char* reason;
};

class NotComparable : public ::testing::TestWithParam<NotComparableCase> {};

TEST_P(NotComparable, GivesNoFiguresAndSaysWhy)
{
    const NotComparableCase& c = GetParam();
    const PatternComparison comparison =
        comparePatterns(constant(c.pattern), constant(c.pattern), constant(c.reference));
    EXPECT_FALSE(comparison.comparable);
    EXPECT_FALSE(comparison.horizontalRmsRatio.has_value());
    EXPECT_FALSE(comparison.verticalRmsRatio.has_value());
    EXPECT_FALSE(comparison.exceedsReference);
    EXPECT_EQ(comparisonNormalizationText(comparison), c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotComparable,
    ::testing::Values(NotComparableCase{"ReferenceOfZeros", 0.5, 0.0,
                                        "Not compared: no value of the reference is above 0."},
                      NotComparableCase{"PatternOfZeros", 0.0, 0.8, "Not compared: no value of the pattern is above 0."}),
    [](const ::testing::TestParamInfo<NotComparableCase>& caseInfo) { return std::string(caseInfo.param.name); });

// A null (a value of exactly 0) has no finite level: the differences at it
// are unbounded or undefined, never a made-up number such as 480 dB.
TEST(Comparison, DifferencesAtNullsAreNotFinite)
{
    FieldArray horizontal = constant(0.5);
    FieldArray reference = constant(0.5);
    horizontal[10] = 0;   // a null of the pattern
    reference[20] = 0;    // a null of the reference
    horizontal[30] = 0;
    reference[30] = 0;    // both
    const PatternComparison comparison = comparePatterns(horizontal, constant(0), reference);
    EXPECT_EQ(comparison.rows[10].horizontalDifferenceDb, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(comparison.rows[20].horizontalDifferenceDb, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(comparison.rows[30].horizontalDifferenceDb));
    EXPECT_EQ(comparison.rows[90].verticalDifferenceDb, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(levelDb(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_NEAR(levelDb(-0.1), -20.0, 1e-12);
    // Every other level is the figure the sheets and exports show, to the bit.
    for (const double value : {0.37, 0.1234567, 1.0, -0.6})
        EXPECT_EQ(levelDb(value), fieldToDb(value)) << value;
    // The excess over the reference's null is the pattern's value there.
    EXPECT_TRUE(comparison.exceedsReference);
    EXPECT_EQ(comparison.largestExcessAzimuth, 20);
    EXPECT_DOUBLE_EQ(comparison.largestExcess, 1.0);
}

// The normalization notice: a maximum that does not show as 1.000.
struct NoticeCase {
    const char* name;
    double patternMaximum;
    double referenceMaximum;
    const char* text;
};

class NormalizationNotice : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(NormalizationNotice, NamesEachMaximumThatIsNotOne)
{
    const NoticeCase& c = GetParam();
    const PatternComparison comparison =
        comparePatterns(constant(c.patternMaximum), constant(1e-9), constant(c.referenceMaximum));
    EXPECT_EQ(comparisonNormalizationText(comparison, ','), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizationNotice,
    ::testing::Values(
        NoticeCase{"BothOne", 0.99996, 1.0,
                   "Normalized: the pattern and the reference are each taken as 1.0 at their own composite maximum "
                   "for the comparison."},
        NoticeCase{"PatternNotOne", 0.95, 1.0,
                   "Normalized: the pattern and the reference are each taken as 1.0 at their own composite maximum "
                   "for the comparison. Notice: the pattern's maximum as loaded is 0,950, not 1.0."},
        NoticeCase{"BothNotOne", 1.5, 0.8,
                   "Normalized: the pattern and the reference are each taken as 1.0 at their own composite maximum "
                   "for the comparison. Notice: the pattern's maximum as loaded is 1,500, not 1.0. Notice: the "
                   "reference's maximum as loaded is 0,800, not 1.0."}),
    [](const ::testing::TestParamInfo<NoticeCase>& caseInfo) { return std::string(caseInfo.param.name); });

// The sheet draws the reference at the pattern's scale: its maximum meets
// the pattern's composite maximum.
struct OverlayCase {
    const char* name;
    double pattern;
    double expectedAtMaximum;
};

class ReferenceOverlay : public ::testing::TestWithParam<OverlayCase> {};

TEST_P(ReferenceOverlay, MeetsThePatternsMaximum)
{
    const OverlayCase& c = GetParam();
    FieldArray reference = constant(0.4);
    reference[90] = 0.8;
    const FieldArray overlay = overlayReference(reference, constant(c.pattern), constant(0));
    EXPECT_DOUBLE_EQ(overlay[90], c.expectedAtMaximum);
    EXPECT_DOUBLE_EQ(overlay[0], c.expectedAtMaximum / 2);
    EXPECT_DOUBLE_EQ(overlay[360], overlay[0]);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferenceOverlay,
                         ::testing::Values(OverlayCase{"PatternAtOne", 1.0, 1.0},
                                           OverlayCase{"PatternAtRmsOne", 1.6, 1.6},
                                           OverlayCase{"PatternOfZeros", 0.0, 1.0}),
                         [](const ::testing::TestParamInfo<OverlayCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

TEST(Comparison, ANegativeValueCountsByItsMagnitude)
{
    FieldArray horizontal = constant(0.5);
    FieldArray reference = constant(0.8);
    horizontal[0] = 1.0;
    reference[0] = 1.0;
    horizontal[45] = -0.9; // phase-inverted, above the reference of 0.8
    const PatternComparison comparison = comparePatterns(horizontal, constant(0.2), reference);
    EXPECT_TRUE(comparison.exceedsReference);
    EXPECT_EQ(comparison.largestExcessAzimuth, 45);
}

// A .pat file's placeholder (1e-9 where it has no vertical field) at a null
// of the horizontal field is no field: the composite is a null there.
TEST(Comparison, ThePlaceholderAtANullIsANull)
{
    FieldArray horizontal = constant(0.5);
    horizontal[7] = 0;
    horizontal[8] = 2e-9;
    const std::array<double, 360> composite = compositeField(horizontal, constant(placeholderField));
    EXPECT_EQ(composite[7], 0.0);
    EXPECT_EQ(composite[8], 2e-9);
    EXPECT_EQ(composite[9], 0.5);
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
