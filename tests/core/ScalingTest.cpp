// The Scale menu's rescaling of both polarizations to an RMS or a maximum of
// 1, and the dB texts recomputed after it.
#include "core/Scaling.h"

#include "core/PatternStatistics.h"

#include <gtest/gtest.h>

#include <string>

namespace lobex {
namespace {

PatternDocument documentWith(double horizontal, double vertical)
{
    PatternDocument document;
    for (std::size_t i = 0; i < 360; ++i) {
        document.horizontalField[i] = horizontal;
        document.verticalField[i] = vertical;
    }
    return document;
}

class ScaleModeTest : public testing::TestWithParam<ScaleMode> {};

TEST_P(ScaleModeTest, ConstantHalfBecomesOne)
{
    PatternDocument document = documentWith(0.5, 0.25);
    scalePattern(document, GetParam());
    for (std::size_t i = 0; i < 360; ++i) {
        EXPECT_DOUBLE_EQ(document.horizontalField[i], 1.0) << i;
        EXPECT_DOUBLE_EQ(document.verticalField[i], 1.0) << i;
    }
    EXPECT_EQ(document.horizontalDb[0], "0.000");
    EXPECT_EQ(document.verticalDb[359], "0.000");
}

TEST_P(ScaleModeTest, TinyPolarizationIsLeftAlone)
{
    // The placeholder vertical values of a .pat load.
    PatternDocument document = documentWith(0.5, 1e-9);
    document.verticalField[7] = 0.01; // a maximum of exactly 0.01 is still too small
    scalePattern(document, GetParam());
    EXPECT_EQ(document.verticalField[0], 1e-9);
    EXPECT_EQ(document.verticalField[7], 0.01);
    EXPECT_DOUBLE_EQ(document.horizontalField[0], 1.0);
    EXPECT_EQ(document.verticalDb[0], "-180.000");
}

TEST_P(ScaleModeTest, ValuesBeyond359AreNotTouched)
{
    PatternDocument document = documentWith(0.5, 0.5);
    document.horizontalField[360] = 0.5;
    document.verticalField[400] = 3;
    scalePattern(document, GetParam());
    EXPECT_EQ(document.horizontalField[360], 0.5);
    EXPECT_EQ(document.verticalField[400], 3);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScaleModeTest, testing::Values(ScaleMode::rms, ScaleMode::maximum),
                         [](const testing::TestParamInfo<ScaleMode>& testCase) {
                             switch (testCase.param) {
                             case ScaleMode::rms:
                                 return std::string("Rms");
                             case ScaleMode::maximum:
                                 return std::string("Maximum");
                             }
                             return "Mode" + std::to_string(static_cast<int>(testCase.param));
                         });

TEST(Scaling, RmsAndMaximumDivideByTheirOwnFigure)
{
    PatternDocument document = documentWith(0.5, 0.5);
    document.horizontalField[90] = 1.0;
    document.verticalField[0] = 2.0;
    const PatternStatistics before = computeStatistics(document.horizontalField);

    PatternDocument byRms = document;
    scalePattern(byRms, ScaleMode::rms);
    EXPECT_DOUBLE_EQ(byRms.horizontalField[90], 1.0 / before.rmsValue);
    EXPECT_NEAR(computeStatistics(byRms.horizontalField).rmsValue, 1.0, 1e-12);
    // Positive dB texts where the field exceeds 1 after RMS scaling.
    EXPECT_EQ(byRms.horizontalDb[90], format0_000(fieldToDb(1.0 / before.rmsValue)));

    PatternDocument byMaximum = document;
    scalePattern(byMaximum, ScaleMode::maximum);
    EXPECT_DOUBLE_EQ(byMaximum.horizontalField[90], 1.0);
    EXPECT_DOUBLE_EQ(byMaximum.horizontalField[0], 0.5);
    EXPECT_DOUBLE_EQ(byMaximum.verticalField[0], 1.0);
    EXPECT_DOUBLE_EQ(byMaximum.verticalField[1], 0.25);
    EXPECT_EQ(byMaximum.verticalDb[1], "-12.041");
}

TEST(Scaling, RmsTwiceGivesTheSameValues)
{
    PatternDocument document = documentWith(0.5, 0.5);
    document.horizontalField[45] = 0.9;
    scalePattern(document, ScaleMode::rms);
    const PatternDocument once = document;
    scalePattern(document, ScaleMode::rms);
    for (std::size_t i = 0; i < 360; ++i)
        EXPECT_NEAR(document.horizontalField[i], once.horizontalField[i], 1e-12) << i;
}

TEST(DbTexts, ZeroAndNegativeValues)
{
    PatternDocument document = documentWith(0.5, 0);
    document.horizontalField[3] = -0.5;
    computeDbTexts(document);
    EXPECT_EQ(document.verticalDb[0], "-480.000");
    EXPECT_EQ(document.horizontalDb[0], "-6.021");
    EXPECT_EQ(document.horizontalDb[3], "-6.021");
    computeDbTexts(document, ',');
    EXPECT_EQ(document.horizontalDb[0], "-6,021");
}

} // namespace
} // namespace lobex
