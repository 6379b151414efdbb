// Statistics of one polarization, the dB conversion and the text forms of
// the sheets, the values window and the exports.
#include "core/PatternStatistics.h"

#include "tests/support/TestCaseNames.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace lobex {
namespace {

std::vector<double> constantField(double value)
{
    return std::vector<double>(461, value);
}

TEST(Statistics, RmsMaximumAndMinimumOverTheFirst360Values)
{
    std::vector<double> values = constantField(0.5);
    values[10] = 1.0;
    values[200] = 1.0;
    values[30] = 0.2;
    values[31] = 0.2;
    values[360] = 5.0; // beyond 359: never counted
    values[400] = -5.0;
    const PatternStatistics stats = computeStatistics(values);
    EXPECT_EQ(stats.maximumValue, 1.0);
    EXPECT_EQ(stats.maximumAzimuth, 10);
    EXPECT_EQ(stats.minimumValue, 0.2);
    EXPECT_EQ(stats.minimumAzimuth, 30);
    const double expected = std::sqrt((356 * 0.25 + 2 * 1.0 + 2 * 0.04) / 360.0);
    EXPECT_DOUBLE_EQ(stats.rmsValue, expected);
    EXPECT_DOUBLE_EQ(stats.powerFactor(), 1.0 / (expected * expected));
}

TEST(Statistics, NoValueAboveZeroLeavesNoMaximumAzimuth)
{
    const PatternStatistics stats = computeStatistics(constantField(0.0));
    EXPECT_EQ(stats.maximumValue, 0.0);
    EXPECT_FALSE(stats.maximumAzimuth.has_value());
    EXPECT_EQ(stats.minimumAzimuth, 0);
    EXPECT_EQ(stats.rmsValue, 0.0);
    EXPECT_EQ(stats.powerFactor(), 0.0);
    EXPECT_EQ(sheetMaximumAzimuth(stats), " 0\u00B0");
}

// The RMS of any finite values is finite and right: squares that would
// overflow or vanish are taken of values scaled by the largest magnitude.
struct ExtremeRmsCase {
    const char* name;
    double value;        // values 0..179
    double otherValue;   // values 180..359
    double expectedRms;
};

class ExtremeRms : public testing::TestWithParam<ExtremeRmsCase> {};

TEST_P(ExtremeRms, IsFiniteAndRight)
{
    std::vector<double> values = constantField(GetParam().value);
    for (std::size_t i = 180; i < 360; ++i)
        values[i] = GetParam().otherValue;
    const PatternStatistics stats = computeStatistics(values);
    ASSERT_TRUE(std::isfinite(stats.rmsValue));
    EXPECT_NEAR(stats.rmsValue / GetParam().expectedRms, 1.0, 1e-15);
    EXPECT_TRUE(std::isfinite(stats.powerFactor()));
    EXPECT_GT(stats.powerFactor(), 0.0);
}

const ExtremeRmsCase extremeRmsCases[] = {
    {"Huge", 1e200, 1e200, 1e200},
    {"LargestDouble", 1.7976931348623157e308, 1.7976931348623157e308, 1.7976931348623157e308},
    {"HugeAndZero", 1e300, 0, 1e300 * std::sqrt(0.5)},
    {"HugeNegative", -1e250, 1e250, 1e250},
    {"HugeAndOrdinary", 1e160, 1, 1e160 * std::sqrt(0.5)},
    {"Tiny", 1e-200, 1e-200, 1e-200},
    {"SmallestNormal", 2.2250738585072014e-308, 0, 2.2250738585072014e-308 * std::sqrt(0.5)},
};

INSTANTIATE_TEST_SUITE_P(Values, ExtremeRms, testing::ValuesIn(extremeRmsCases),
                         [](const testing::TestParamInfo<ExtremeRmsCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(Statistics, OrdinaryRmsIsThePlainSumOfSquaresToTheLastBit)
{
    std::vector<double> values = constantField(0.0);
    double sum = 0;
    for (std::size_t i = 0; i < 360; ++i) {
        values[i] = 0.0316 + 0.9684 * std::fabs(std::sin(static_cast<double>(i) * 0.7));
        sum += values[i] * values[i];
    }
    EXPECT_EQ(computeStatistics(values).rmsValue, std::sqrt(sum / 360.0));
}

TEST(Statistics, CardioidPowerFactor)
{
    std::vector<double> values(461, 0.0);
    for (int a = 0; a < 360; ++a)
        values[static_cast<std::size_t>(a)] = 0.5 + 0.5 * std::cos(a * std::numbers::pi / 180.0);
    const PatternStatistics stats = computeStatistics(values);
    EXPECT_NEAR(stats.rmsValue, std::sqrt(0.375), 1e-12);
    EXPECT_NEAR(stats.powerFactor(), 8.0 / 3.0, 1e-12);
    EXPECT_EQ(stats.minimumAzimuth, 180);
}

struct DbCase {
    double value;
    double db;
};

TEST(FieldToDb, TwentyTimesTheCommonLogarithm)
{
    const DbCase cases[] = {{1, 0}, {0.5, -6.0205999132796}, {0.1, -20}, {0, -480}, {1e-9, -180}, {2, 6.0205999132796}};
    for (const DbCase& c : cases)
        EXPECT_NEAR(fieldToDb(c.value), c.db, 1e-9) << c.value;
}

TEST(FieldToDb, NegativeValueCountsByItsMagnitude)
{
    EXPECT_DOUBLE_EQ(fieldToDb(-0.5), fieldToDb(0.5));
    EXPECT_DOUBLE_EQ(fieldToDb(-1), 0.0);
    EXPECT_DOUBLE_EQ(fieldToDb(-0.0), -480.0);
}

struct SheetCase {
    double value;
    const char* text;
};

void PrintTo(const SheetCase& c, std::ostream* out)
{
    *out << c.value;
}

class SheetNumberTest : public testing::TestWithParam<SheetCase> {};

TEST_P(SheetNumberTest, RoundsHalvesToEvenAndLeadsWithABlank)
{
    EXPECT_EQ(sheetNumber(GetParam().value), GetParam().text) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, SheetNumberTest,
    testing::Values(SheetCase{0.70710, " .707"}, SheetCase{0.70710678, " .707"}, SheetCase{1, " 1"},
                    SheetCase{1.23456, " 1.235"}, SheetCase{0.0005, " 0"}, SheetCase{0.0004, " 0"},
                    SheetCase{0.5, " .5"}, SheetCase{0.0625, " .062"}, SheetCase{0.0015, " .002"},
                    SheetCase{0.0025, " .002"}, SheetCase{-0.25, "-.25"}, SheetCase{1e-9, " 0"},
                    SheetCase{2147483.6475, " 2147483.648"}, SheetCase{5e9, " 5000000000"}),
    [](const testing::TestParamInfo<SheetCase>& testCase) { return "Value" + testName::number(testCase.param.value); });

TEST(SheetForms, RoundTo3GivesThousandths)
{
    EXPECT_DOUBLE_EQ(roundTo3(0.0625), 0.062);
    EXPECT_DOUBLE_EQ(roundTo3(0.70710678), 0.707);
    EXPECT_DOUBLE_EQ(roundTo3(-1.2345), -1.234);
}

TEST(SheetForms, AzimuthWithDegreeSign)
{
    EXPECT_EQ(sheetAzimuth(45), " 45\u00B0");
    EXPECT_EQ(sheetAzimuth(0), " 0\u00B0");
    PatternStatistics stats;
    stats.maximumAzimuth = 120;
    EXPECT_EQ(sheetMaximumAzimuth(stats), " 120\u00B0");
}

struct FileFormCase {
    double value;
    const char* threeDecimals;
    const char* sixDecimals;
    const char* hash3;
};

void PrintTo(const FileFormCase& c, std::ostream* out)
{
    *out << c.value;
}

class FileFormsTest : public testing::TestWithParam<FileFormCase> {};

TEST_P(FileFormsTest, FixedAndHashForms)
{
    const FileFormCase& c = GetParam();
    EXPECT_EQ(format0_000(c.value), c.threeDecimals) << c.value;
    EXPECT_EQ(format0_000000(c.value), c.sixDecimals) << c.value;
    EXPECT_EQ(formatHash3(c.value), c.hash3) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, FileFormsTest,
    testing::Values(FileFormCase{0.70712, "0.707", "0.707120", ".707"},
                    FileFormCase{-3.0103, "-3.010", "-3.010300", "-3.01"},
                    FileFormCase{1, "1.000", "1.000000", "1."}, FileFormCase{2, "2.000", "2.000000", "2."},
                    FileFormCase{1.5, "1.500", "1.500000", "1.5"}, FileFormCase{1.25, "1.250", "1.250000", "1.25"},
                    FileFormCase{0.6124, "0.612", "0.612400", ".612"},
                    FileFormCase{2.6667, "2.667", "2.666700", "2.667"},
                    FileFormCase{0.0625, "0.063", "0.062500", ".063"},
                    FileFormCase{1.0005, "1.001", "1.000500", "1.001"},
                    FileFormCase{-0.0000868588, "0.000", "-0.000087", "."},
                    FileFormCase{0, "0.000", "0.000000", "."}),
    [](const testing::TestParamInfo<FileFormCase>& testCase) {
        return "Value" + testName::number(testCase.param.value);
    });

TEST(FileForms, DecimalSeparatorIsAParameter)
{
    EXPECT_EQ(format0_000(0.5, ','), "0,500");
    EXPECT_EQ(format0_000000(-6.0206, ','), "-6,020600");
    EXPECT_EQ(formatHash3(2, ','), "2,");
    EXPECT_EQ(sheetNumber(0.5, ','), " ,5");
}

} // namespace
} // namespace lobex
