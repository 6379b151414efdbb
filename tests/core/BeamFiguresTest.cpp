// Beam figures on patterns with known answers: half-power beamwidth with its
// edges (across the 0/360 seam too), front-to-back ratio, nulls and the
// horizontal-plane directivity; tilt, width, first null and null fill of an
// elevation cut; nothing where a figure does not exist.
#include "core/BeamFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace lobex {
namespace {

const double pi = 3.14159265358979323846;

FieldArray pattern(const std::function<double(double)>& field)
{
    FieldArray values{};
    for (int a = 0; a < 360; ++a)
        values[static_cast<std::size_t>(a)] = field(a * pi / 180);
    return values;
}

// cos^2 falls to 1/sqrt(2) at acos(2^-1/4) on either side of its maximum.
const double cosSquaredHalfWidth = std::acos(std::pow(2.0, -0.25)) * 180 / pi;

TEST(BeamFigures, CardioidFrontToBackAndDirectivity)
{
    const AzimuthFigures floored = azimuthFigures(pattern([](double a) { return std::max(0.05, 0.5 + 0.5 * std::cos(a)); }));
    ASSERT_TRUE(floored.frontToBackDb.has_value());
    EXPECT_NEAR(*floored.frontToBackDb, 20 * std::log10(1 / 0.05), 1e-9);

    // The true cardioid reaches zero behind: no finite ratio, a null of no
    // finite depth at 180, and a directivity of 1 / mean(field^2) = 8/3.
    const AzimuthFigures pure = azimuthFigures(pattern([](double a) { return 0.5 + 0.5 * std::cos(a); }));
    EXPECT_FALSE(pure.frontToBackDb.has_value());
    ASSERT_EQ(pure.nulls.size(), 1u);
    EXPECT_DOUBLE_EQ(pure.nulls[0].azimuth, 180);
    EXPECT_FALSE(pure.nulls[0].depthDb.has_value());
    ASSERT_TRUE(pure.horizontalDirectivityDb.has_value());
    EXPECT_NEAR(*pure.horizontalDirectivityDb, 10 * std::log10(8.0 / 3), 1e-9);
    ASSERT_TRUE(pure.halfPower.has_value());
    // 0.5 + 0.5 cos a = 1/sqrt(2) at a = acos(sqrt(2) - 1).
    EXPECT_NEAR(pure.halfPower->width, 2 * std::acos(std::sqrt(2.0) - 1) * 180 / pi, 0.05);
}

struct BeamCase {
    const char* name;
    double peak; // azimuth of the cos^2 beam's maximum
};

class CosSquaredBeam : public testing::TestWithParam<BeamCase> {};

TEST_P(CosSquaredBeam, HalfPowerWidthAndEdges)
{
    const double peak = GetParam().peak;
    const AzimuthFigures figures = azimuthFigures(pattern([peak](double a) {
        const double c = std::cos(a - peak * pi / 180);
        return c > 0 ? std::max(0.01, c * c) : 0.01;
    }));
    ASSERT_TRUE(figures.halfPower.has_value());
    EXPECT_NEAR(figures.halfPower->width, 2 * cosSquaredHalfWidth, 0.05);
    EXPECT_NEAR(figures.halfPower->firstEdge, std::fmod(peak - cosSquaredHalfWidth + 360, 360), 0.05);
    EXPECT_NEAR(figures.halfPower->secondEdge, std::fmod(peak + cosSquaredHalfWidth, 360), 0.05);
    ASSERT_TRUE(figures.frontToBackDb.has_value());
    EXPECT_NEAR(*figures.frontToBackDb, 40, 1e-9);
    // The floor behind is one flat null, named at its middle.
    ASSERT_EQ(figures.nulls.size(), 1u);
    EXPECT_NEAR(figures.nulls[0].azimuth, std::fmod(peak + 180, 360), 0.51);
    EXPECT_NEAR(*figures.nulls[0].depthDb, 40, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Seam, CosSquaredBeam,
                         testing::Values(BeamCase{"North", 0}, BeamCase{"East", 90}, BeamCase{"NearTheSeam", 350}),
                         [](const testing::TestParamInfo<BeamCase>& param) { return std::string(param.param.name); });

TEST(BeamFigures, OmniHasNoBeamwidthAndNoNulls)
{
    FieldArray omni{};
    omni.fill(0.8);
    const AzimuthFigures figures = azimuthFigures(omni);
    EXPECT_FALSE(figures.halfPower.has_value());
    EXPECT_TRUE(figures.nulls.empty());
    ASSERT_TRUE(figures.frontToBackDb.has_value());
    EXPECT_DOUBLE_EQ(*figures.frontToBackDb, 0);
    ASSERT_TRUE(figures.horizontalDirectivityDb.has_value());
    EXPECT_NEAR(*figures.horizontalDirectivityDb, 0, 1e-12);

    FieldArray nothing{};
    const AzimuthFigures none = azimuthFigures(nothing);
    EXPECT_FALSE(none.halfPower || none.frontToBackDb || none.horizontalDirectivityDb);
}

TEST(BeamFigures, ElevationTiltWidthFirstNullAndFill)
{
    // A beam tilted 2 degrees down, |sin(x)/x| with its first null 10
    // degrees below the maximum, filled to 8 percent there; MSI-style
    // angles (above the horizon from 350 on).
    ElevationCut cut;
    for (int angle = 0; angle < 360; ++angle) {
        const double signedAngle = angle > 180 ? angle - 360 : angle;
        const double x = (signedAngle - 2) * pi / 10;
        const double lobe = x == 0 ? 1 : std::abs(std::sin(x) / x);
        cut.points.push_back({static_cast<double>(angle), std::max(0.08, std::abs(signedAngle - 2) <= 10 ? lobe : 0.08)});
    }
    const ElevationFigures figures = elevationFigures(cut);
    ASSERT_TRUE(figures.tilt && figures.halfPowerWidth && figures.firstNull && figures.nullFillPercent);
    EXPECT_DOUBLE_EQ(*figures.tilt, 2);
    // sin(x)/x = 1/sqrt(2) at x = 1.3916, i.e. 4.43 degrees either side.
    EXPECT_NEAR(*figures.halfPowerWidth, 2 * 1.39156 * 10 / pi, 0.1);
    EXPECT_GE(*figures.firstNull, 2 + 8);
    EXPECT_LE(*figures.firstNull, 2 + 10);
    EXPECT_DOUBLE_EQ(*figures.nullFillPercent, 8);

    const ElevationFigures empty = elevationFigures(ElevationCut{});
    EXPECT_FALSE(empty.tilt || empty.halfPowerWidth || empty.firstNull || empty.nullFillPercent);
}

// The Pattern Information rows: every figure of each polarization the
// document holds, with what it means; "not defined" where it does not exist.
TEST(BeamFigureRows, NameEachFigureAndWhatItMeans)
{
    PatternDocument document;
    document.horizontalField.fill(0.8);
    document.verticalField.fill(1e-9);
    ElevationCut cut;
    for (int angle = -10; angle <= 90; ++angle)
        cut.points.push_back({static_cast<double>(angle), angle == 0 ? 1.0 : angle == 20 ? 0.05 : 0.5});
    document.antennaFacts.elevationCuts.push_back(cut);
    const auto rows = beamFigureRows(document);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Horizontal half-power beamwidth", "not defined: the field stays within 3 dB of its maximum all around"},
        {"Horizontal front-to-back ratio", "0.00 dB: the maximum over the field 180 degrees from it"},
        {"Horizontal nulls", "none: no minimum lies 3 dB or more below the maximum"},
        {"Horizontal horizontal-plane directivity", "0.00 dB: the maximum's power over the mean power around the horizon"},
        {"Horizontal elevation cut tilt", "0.0 degrees: the angle of the maximum below the horizon"},
        {"Horizontal elevation cut half-power beamwidth",
         "1.2 degrees: the width between the angles 3 dB below the maximum"},
        {"Horizontal elevation cut first null",
         "20.0 degrees below the horizon, filled to 5.0 % of the maximum field: the first minimum below the beam"},
    };
    EXPECT_EQ(rows, expected);
}

} // namespace
} // namespace lobex
