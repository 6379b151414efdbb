// Azimuth/value pairs of any step become the 360 whole degrees by linear
// interpolation of relative field across the 0/360 seam; a step coarser than
// 10 degrees, an azimuth out of range or repeated with another value, no
// value at 0 degrees or fewer than 4 points is an error naming the line.
#include "core/formats/AzimuthResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lobex {
namespace {

std::vector<AzimuthSample> samples(const std::vector<std::pair<double, double>>& pairs)
{
    std::vector<AzimuthSample> out;
    int line = 1;
    for (const auto& [azimuth, value] : pairs)
        out.push_back({azimuth, value, line++});
    return out;
}

struct InterpolationCase {
    const char* name;
    std::vector<std::pair<double, double>> pairs;
    std::vector<std::pair<int, double>> expected; // whole degree, value
    double step;
    bool interpolated;
};

class Interpolation : public testing::TestWithParam<InterpolationCase> {};

TEST_P(Interpolation, GivesTheWholeDegrees)
{
    const InterpolationCase& c = GetParam();
    auto result = resampleToWholeDegrees(samples(c.pairs), "horizontal");
    ASSERT_TRUE(std::holds_alternative<ResampledCut>(result)) << std::get<std::string>(result);
    const ResampledCut& cut = std::get<ResampledCut>(result);
    for (const auto& [degree, value] : c.expected)
        EXPECT_NEAR(cut.values[static_cast<std::size_t>(degree)], value, 1e-12) << "degree " << degree;
    EXPECT_DOUBLE_EQ(cut.step, c.step);
    EXPECT_EQ(cut.interpolated, c.interpolated);
}

std::vector<std::pair<double, double>> everyDegree()
{
    std::vector<std::pair<double, double>> pairs;
    for (int a = 0; a < 360; ++a)
        pairs.emplace_back(a, a / 360.0);
    return pairs;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Interpolation,
    testing::Values(
        InterpolationCase{"EveryDegreeTakenAsItIs", everyDegree(), {{0, 0}, {1, 1 / 360.0}, {359, 359 / 360.0}}, 1,
                          false},
        // 10-degree step: the middle of a step is the mean, and the seam
        // runs from 350 back to the value at 0.
        InterpolationCase{"TenDegreesAcrossTheSeam",
                          {{0, 1}, {90, 0}, {180, 1}, {270, 0}, {10, 1}, {20, 1}, {30, 1}, {40, 1}, {50, 1},
                           {60, 1}, {70, 1}, {80, 0.5}, {100, 0}, {110, 0}, {120, 0}, {130, 0}, {140, 0}, {150, 0},
                           {160, 0}, {170, 0}, {190, 1}, {200, 1}, {210, 1}, {220, 1}, {230, 1}, {240, 1}, {250, 1},
                           {260, 1}, {280, 0}, {290, 0}, {300, 0}, {310, 0}, {320, 0}, {330, 0}, {340, 0}, {350, 0.5}},
                          {{75, 0.75}, {85, 0.25}, {355, 0.75}, {359, 0.95}, {0, 1}},
                          10,
                          true},
        // Fractional azimuths: the whole degrees lie between them.
        InterpolationCase{"HalfDegrees",
                          {{0, 1}, {2.5, 0.5}, {5, 0}, {7.5, 0.5}, {10, 1}, {12.5, 0.5}, {15, 0}, {17.5, 0.5},
                           {20, 1}, {30, 1}, {40, 1}, {50, 1}, {60, 1}, {70, 1}, {80, 1}, {90, 1}, {100, 1},
                           {110, 1}, {120, 1}, {130, 1}, {140, 1}, {150, 1}, {160, 1}, {170, 1}, {180, 1}, {190, 1},
                           {200, 1}, {210, 1}, {220, 1}, {230, 1}, {240, 1}, {250, 1}, {260, 1}, {270, 1}, {280, 1},
                           {290, 1}, {300, 1}, {310, 1}, {320, 1}, {330, 1}, {340, 1}, {350, 1}},
                          {{1, 0.8}, {2, 0.6}, {3, 0.4}, {6, 0.2}, {25, 1}},
                          10,
                          true},
        // -180..180 as NSMA gives it: -180 and 180 are one point.
        InterpolationCase{"MinusOneEightyToOneEighty",
                          [] {
                              std::vector<std::pair<double, double>> pairs;
                              for (int a = -180; a <= 180; a += 10)
                                  pairs.emplace_back(a, a < 0 || a == 180 ? 0.5 : 1.0);
                              return pairs;
                          }(),
                          {{180, 0.5}, {185, 0.5}, {355, 0.75}, {0, 1}, {5, 1}},
                          10,
                          true}),
    [](const testing::TestParamInfo<InterpolationCase>& param) { return std::string(param.param.name); });

struct ErrorCase {
    const char* name;
    std::vector<std::pair<double, double>> pairs;
    const char* expected; // a part of the message
};

class Refusal : public testing::TestWithParam<ErrorCase> {};

TEST_P(Refusal, NamesTheLine)
{
    const ErrorCase& c = GetParam();
    auto result = resampleToWholeDegrees(samples(c.pairs), "horizontal");
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_NE(std::get<std::string>(result).find(c.expected), std::string::npos) << std::get<std::string>(result);
}

std::vector<std::pair<double, double>> tenDegreeSteps()
{
    std::vector<std::pair<double, double>> pairs;
    for (int a = 0; a < 360; a += 10)
        pairs.emplace_back(a, 1);
    return pairs;
}

std::vector<std::pair<double, double>> with(std::vector<std::pair<double, double>> pairs,
                                            std::pair<double, double> extra)
{
    pairs.push_back(extra);
    return pairs;
}

std::vector<std::pair<double, double>> without(std::vector<std::pair<double, double>> pairs, std::size_t index)
{
    pairs.erase(pairs.begin() + static_cast<long>(index));
    return pairs;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, Refusal,
    testing::Values(
        // Removing 50 leaves 20 degrees between 40 (line 5) and 60 (line 6).
        ErrorCase{"StepCoarserThanTen", without(tenDegreeSteps(), 5), "line 6: 20 degrees lie between azimuth 40 and 60"},
        ErrorCase{"StepAcrossTheSeam", without(tenDegreeSteps(), 35), "line 35: 20 degrees lie between azimuth 340 and 360"},
        ErrorCase{"AzimuthOutOfRange", with(tenDegreeSteps(), {361, 1}), "line 37: azimuth 361 is out of range"},
        ErrorCase{"AzimuthBelowRange", with(tenDegreeSteps(), {-181, 1}), "line 37: azimuth -181 is out of range"},
        ErrorCase{"RepeatedWithAnotherValue", with(tenDegreeSteps(), {30, 0.5}),
                  "line 37: azimuth 30 is given again with another value (first on line 4)"},
        ErrorCase{"ThreeSixtyDiffersFromZero", with(tenDegreeSteps(), {360, 0.5}),
                  "line 37: azimuth 0 is given again with another value (first on line 1)"},
        ErrorCase{"NoZeroDegree", {{1, 1}, {5, 1}, {10, 1}, {15, 1}}, "no value at azimuth 0"},
        ErrorCase{"FewerThanFourPoints", {{0, 1}, {5, 1}, {10, 1}}, "line 3: the horizontal values hold 3 points"}),
    [](const testing::TestParamInfo<ErrorCase>& param) { return std::string(param.param.name); });

TEST(RelativeField, FromDbAndAttenuation)
{
    std::vector<AzimuthSample> db = {{0, 3, 1}, {90, -3, 2}, {180, -17, 3}};
    convertToRelativeField(db, SourceUnits::dB);
    EXPECT_DOUBLE_EQ(db[0].value, 1);
    EXPECT_NEAR(db[1].value, std::pow(10.0, -6 / 20.0), 1e-15);
    EXPECT_NEAR(db[2].value, 0.1, 1e-15);

    std::vector<AzimuthSample> attenuation = {{0, 0, 1}, {90, 20, 2}, {180, 6, 3}};
    convertToRelativeField(attenuation, SourceUnits::attenuation);
    EXPECT_DOUBLE_EQ(attenuation[0].value, 1);
    EXPECT_NEAR(attenuation[1].value, 0.1, 1e-15);
    EXPECT_NEAR(attenuation[2].value, std::pow(10.0, -6 / 20.0), 1e-15);
}

} // namespace
} // namespace lobex
