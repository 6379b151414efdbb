// Rotation by whole degrees: the typed amount, the values moving to new
// azimuths and the mounting azimuth texts turning with them.
#include "core/Rotation.h"

#include "tests/support/TestCaseNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace lobex {
namespace {

struct InputCase {
    const char* typed;
    std::optional<int> amount;
};

void PrintTo(const InputCase& c, std::ostream* out)
{
    *out << "[" << c.typed << "]";
}

class RotationInputTest : public testing::TestWithParam<InputCase> {};

TEST_P(RotationInputTest, AcceptsWholeDegreesFromMinus359To359)
{
    EXPECT_EQ(parseRotationInput(GetParam().typed), GetParam().amount) << "[" << GetParam().typed << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Typed, RotationInputTest,
    testing::Values(InputCase{"90", 90}, InputCase{"-359", -359}, InputCase{"359", 359}, InputCase{"1", 1},
                    InputCase{"360", std::nullopt}, InputCase{"-360", std::nullopt}, InputCase{"1000", std::nullopt},
                    InputCase{"", 0}, InputCase{"abc", 0}, InputCase{" 45 degrees", 45},
                    InputCase{"10.5", std::nullopt}, InputCase{"-0.5", std::nullopt}, InputCase{"10.0", 10}),
    [](const testing::TestParamInfo<InputCase>& testCase) {
        return "Typed_" + testName::spelled(testCase.param.typed);
    });

// Horizontal value at azimuth i is i, vertical 1000 + i, so every move shows.
PatternDocument numberedDocument()
{
    PatternDocument document;
    for (std::size_t i = 0; i < 360; ++i) {
        document.horizontalField[i] = static_cast<double>(i) / 1000.0;
        document.verticalField[i] = 1.0 + static_cast<double>(i) / 1000.0;
    }
    return document;
}

struct MoveCase {
    int amount;
    int from;
    int to;
};

void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << c.amount << ": " << c.from << " to " << c.to;
}

class RotationMoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(RotationMoveTest, ValueMovesToItsNewAzimuth)
{
    PatternDocument document = numberedDocument();
    const MoveCase& c = GetParam();
    rotatePattern(document, c.amount);
    EXPECT_DOUBLE_EQ(document.horizontalField[static_cast<std::size_t>(c.to)], c.from / 1000.0);
    EXPECT_DOUBLE_EQ(document.verticalField[static_cast<std::size_t>(c.to)], 1.0 + c.from / 1000.0);
}

INSTANTIATE_TEST_SUITE_P(Amounts, RotationMoveTest,
                         testing::Values(MoveCase{90, 0, 90}, MoveCase{90, 270, 0}, MoveCase{-90, 0, 270},
                                         MoveCase{-90, 90, 0}, MoveCase{359, 1, 0}, MoveCase{-359, 0, 1},
                                         MoveCase{0, 17, 17}, MoveCase{1, 359, 0}),
                         [](const testing::TestParamInfo<MoveCase>& testCase) {
                             return "Amount" + testName::number(testCase.param.amount) + "_From" +
                                    testName::number(testCase.param.from) + "_To" + testName::number(testCase.param.to);
                         });

TEST(Rotation, RecomputesTheDbTextsAndSetsTheRotatedFlag)
{
    PatternDocument document = numberedDocument();
    document.horizontalField[0] = 0.5;
    document.horizontalField[361] = 7; // beyond 359: never moved
    rotatePattern(document, 10);
    EXPECT_EQ(document.horizontalDb[10], "-6.021");
    EXPECT_EQ(document.horizontalDb[0], "-9.119"); // the value 0.35 from azimuth 350
    EXPECT_EQ(document.verticalDb[10], "0.000");
    EXPECT_TRUE(document.justRotated);
    EXPECT_EQ(document.horizontalField[361], 7);
}

// The slots whose texts turn with the pattern, by name.
std::string slotName(HeaderSlot slot)
{
    switch (slot) {
    case HeaderSlot::orientation:
        return "Orientation";
    case HeaderSlot::mountAzimuth:
        return "MountAzimuth";
    case HeaderSlot::legOrientation:
        return "LegOrientation";
    case HeaderSlot::bracketAngle:
        return "BracketAngle";
    case HeaderSlot::faceOrientation:
        return "FaceOrientation";
    default:
        return "Slot" + std::to_string(static_cast<std::size_t>(slot));
    }
}

struct TextCase {
    HeaderSlot slot;
    const char* before;
    int amount;
    const char* after;
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << "[" << c.before << "] + " << c.amount;
}

class RotationTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(RotationTextTest, SumsAndSingleCorrections)
{
    PatternDocument document;
    const TextCase& c = GetParam();
    document.header[c.slot] = c.before;
    rotatePattern(document, c.amount);
    EXPECT_EQ(document.header[c.slot], c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, RotationTextTest,
    testing::Values(TextCase{HeaderSlot::orientation, "300", 90, " 30"},
                    TextCase{HeaderSlot::orientation, "100", 260, "360"},
                    TextCase{HeaderSlot::orientation, "700", 10, " 350"},
                    TextCase{HeaderSlot::orientation, "-400", 10, "-30"},
                    TextCase{HeaderSlot::orientation, "12.5", 1, "13.5"},
                    TextCase{HeaderSlot::mountAzimuth, " 45", -90, "315"},
                    TextCase{HeaderSlot::mountAzimuth, " 120", 300, " 60"},
                    TextCase{HeaderSlot::legOrientation, " 0", 359, "359"},
                    TextCase{HeaderSlot::legOrientation, "", 30, "30"},
                    TextCase{HeaderSlot::bracketAngle, " 241", 180, " 61"},
                    TextCase{HeaderSlot::bracketAngle, "-30", 10, " 340"},
                    TextCase{HeaderSlot::bracketAngle, " 1", 5, "6"},
                    TextCase{HeaderSlot::faceOrientation, " 45", 90, " 45"}),
    [](const testing::TestParamInfo<TextCase>& testCase) {
        return slotName(testCase.param.slot) + "_" + testName::spelled(testCase.param.before) + "_Rotated" +
               testName::number(testCase.param.amount);
    });

struct BracketAzimuthCase {
    std::optional<double> before;
    int amount;
    double after;
};

// The bracket azimuth is brought into 0..360 by whole turns; none counts as
// 0, so a rotation gives it a value.
TEST(Rotation, BracketAzimuthIsBroughtIntoRangeRepeatedly)
{
    const BracketAzimuthCase cases[] = {
        {std::nullopt, 30, 30}, {0, 30, 30},     {350, 30, 20},  {700, 30, 10},
        {-500, 1, 221},         {330, 30, 360}, {-30, -359, 331}, {45.5, 90, 135.5},
    };
    for (const BracketAzimuthCase& c : cases) {
        PatternDocument document;
        document.bracketAzimuth = c.before;
        rotatePattern(document, c.amount);
        EXPECT_EQ(document.bracketAzimuth, c.after) << c.before.value_or(-1) << " + " << c.amount;
    }
}

TEST(Rotation, TotalRotationIsNeverBroughtIntoRange)
{
    PatternDocument document;
    rotatePattern(document, 10);
    EXPECT_EQ(document.totalRotation, 10);
    rotatePattern(document, -10);
    EXPECT_EQ(document.totalRotation, 360);
    rotatePattern(document, -359);
    EXPECT_EQ(document.totalRotation, 361);
}

TEST(Rotation, FullTurnInStepsRestoresTheValues)
{
    PatternDocument document = numberedDocument();
    const PatternDocument original = document;
    rotatePattern(document, 100);
    rotatePattern(document, 200);
    rotatePattern(document, 60);
    EXPECT_EQ(document.horizontalField, original.horizontalField);
    EXPECT_EQ(document.verticalField, original.verticalField);
}

} // namespace
} // namespace lobex
