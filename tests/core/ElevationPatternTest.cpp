// An elevation cut as the Elevation Pattern window reads it: the angles
// brought into -180..180 and sorted, the field over the cut's maximum, the
// beam tilt and the nulls below the beam with their fill (the first one the
// same as the beam figures'), the table's rows, the figures' texts with
// "none" where a figure does not exist, and the names of the cut choice.
#include "core/ElevationPattern.h"

#include "core/BeamFigures.h"
#include "core/PatternLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace lobex {
namespace {

ElevationCut cutOf(std::vector<ElevationPoint> points, bool vertical = false, double azimuth = 0)
{
    ElevationCut cut;
    cut.points = std::move(points);
    cut.vertical = vertical;
    cut.azimuth = azimuth;
    return cut;
}

struct NullCase {
    const char* name;
    ElevationCut cut;
    std::optional<double> tilt;
    std::vector<ElevationNull> nulls;
};

// MSI counts 0..359 with the angles above 180 above the horizon; the maximum
// of 2.0 makes every fill a half of the field written.
const NullCase nullCases[] = {
    {"TwoFilledNullsBelowATiltedBeam",
     cutOf({{358, 0.5}, {359, 1.2}, {0, 1.8}, {1, 2.0}, {2, 1.6}, {3, 0.6}, {4, 0.3}, {5, 0.9}, {6, 1.0},
            {7, 0.4}, {8, 0.2}, {9, 0.5}, {90, 0.4}}),
     1.0,
     {{4, 15.0}, {8, 10.0}}},
    // A flat bottom counts where it is first reached.
    {"FlatBottomAtItsFirstPoint", cutOf({{0, 2.0}, {1, 1.0}, {2, 0.2}, {3, 0.2}, {4, 0.2}, {5, 0.8}}), 0.0,
     {{2, 10.0}}},
    // An unfilled null is 0 %.
    {"UnfilledNull", cutOf({{-2, 0.5}, {0, 1.0}, {2, 0.0}, {4, 0.5}}), 0.0, {{2, 0.0}}},
    // A field that only rises below the beam's maximum has no null there.
    {"BeamAtNadirHasNoNullBelowIt", cutOf({{0, 0.1}, {45, 0.5}, {90, 1.0}}), 90.0, {}},
    // Minima past 90 degrees lie behind the antenna, not below the beam.
    {"MinimaPastNadirDoNotCount", cutOf({{0, 1.0}, {45, 0.8}, {90, 0.9}, {120, 0.1}, {150, 0.6}}), 0.0,
     {{45, 80.0}}},
    // Where the cut ends still falling, only the first null counts there.
    {"EndStillFallingAfterASecondTop", cutOf({{0, 1.0}, {5, 0.2}, {10, 0.6}, {15, 0.3}}), 0.0, {{5, 20.0}}},
    {"NoValueAboveZero", cutOf({{0, 0.0}, {1, 0.0}}), std::nullopt, {}},
    {"NoPoint", cutOf({}), std::nullopt, {}},
};

void PrintTo(const NullCase& c, std::ostream* out)
{
    *out << c.name;
}

class ElevationNulls : public testing::TestWithParam<NullCase> {};

TEST_P(ElevationNulls, TiltAndNullsBelowTheBeam)
{
    const NullCase& c = GetParam();
    const ElevationPattern pattern = elevationPattern(c.cut);
    EXPECT_EQ(pattern.tilt, c.tilt);
    ASSERT_EQ(pattern.nullsBelowBeam.size(), c.nulls.size());
    for (std::size_t i = 0; i < c.nulls.size(); ++i) {
        EXPECT_DOUBLE_EQ(pattern.nullsBelowBeam[i].angle, c.nulls[i].angle) << i;
        EXPECT_NEAR(pattern.nullsBelowBeam[i].fillPercent, c.nulls[i].fillPercent, 1e-9) << i;
    }
    // The first null is the one the Pattern Information window reports.
    const ElevationFigures figures = elevationFigures(c.cut);
    if (!c.nulls.empty()) {
        ASSERT_TRUE(figures.firstNull.has_value());
        EXPECT_DOUBLE_EQ(*figures.firstNull, pattern.nullsBelowBeam[0].angle);
        EXPECT_NEAR(*figures.nullFillPercent, pattern.nullsBelowBeam[0].fillPercent, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Cuts, ElevationNulls, testing::ValuesIn(nullCases),
                         [](const testing::TestParamInfo<NullCase>& testCase) { return std::string(testCase.param.name); });

TEST(ElevationPattern, AnglesInDepressionOrderAndFieldOverTheMaximum)
{
    const ElevationPattern pattern = elevationPattern(cutOf({{0, 1.0}, {359, 0.5}, {181, 0.25}, {2, 2.0}, {-1, 0.1}}));
    std::vector<double> angles;
    std::vector<double> fields;
    for (const ElevationPoint& point : pattern.points) {
        angles.push_back(point.angle);
        fields.push_back(point.field);
    }
    EXPECT_EQ(angles, (std::vector<double>{-179, -1, -1, 0, 2}));
    EXPECT_EQ(fields, (std::vector<double>{0.125, 0.25, 0.05, 0.5, 1.0}));
    EXPECT_EQ(pattern.maximum, 2.0);
}

TEST(ElevationPattern, TableRows)
{
    const std::vector<ElevationRow> rows = elevationRows(elevationPattern(cutOf({{0, 0.5}, {1.5, 1.0}, {3, 0}})));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].angle, "0");
    EXPECT_EQ(rows[0].field, "0.500");
    EXPECT_EQ(rows[0].decibels, "-6.02");
    EXPECT_EQ(rows[1].angle, "1.5");
    EXPECT_EQ(rows[1].field, "1.000");
    EXPECT_EQ(rows[1].decibels, "0.00");
    EXPECT_EQ(rows[2].field, "0.000");
    EXPECT_EQ(rows[2].decibels, "zero field");
}

struct FigureTextCase {
    const char* name;
    ElevationCut cut;
    const char* tilt;
    const char* nullFill;
};

const FigureTextCase figureTextCases[] = {
    {"BelowTheHorizonWithTwoNulls", nullCases[0].cut, "1.0\u00B0 below the horizon",
     "first null 15.0 % at 4.0\u00B0, second null 10.0 % at 8.0\u00B0"},
    {"AtTheHorizonWithOneNull", nullCases[1].cut, "at the horizon", "first null 10.0 % at 2.0\u00B0"},
    {"AboveTheHorizon", cutOf({{-3, 1.0}, {0, 0.5}, {5, 0.8}}), "3.0\u00B0 above the horizon",
     "first null 50.0 % at 0.0\u00B0"},
    {"NoNull", nullCases[3].cut, "90.0\u00B0 below the horizon", "none"},
    {"NothingAboveZero", nullCases[6].cut, "none", "none"},
};

void PrintTo(const FigureTextCase& c, std::ostream* out)
{
    *out << c.name;
}

class ElevationFigureTexts : public testing::TestWithParam<FigureTextCase> {};

TEST_P(ElevationFigureTexts, ValueAndMeaning)
{
    const FigureTextCase& c = GetParam();
    const ElevationPattern pattern = elevationPattern(c.cut);
    const ElevationFigureText tilt = beamTiltText(pattern);
    const ElevationFigureText fill = nullFillText(pattern);
    EXPECT_EQ(tilt.value, c.tilt);
    EXPECT_EQ(fill.value, c.nullFill);
    EXPECT_FALSE(tilt.meaning.empty());
    EXPECT_FALSE(fill.meaning.empty());
}

INSTANTIATE_TEST_SUITE_P(Cuts, ElevationFigureTexts, testing::ValuesIn(figureTextCases),
                         [](const testing::TestParamInfo<FigureTextCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

TEST(ElevationPattern, MeaningsSayWhatTheFiguresAre)
{
    const ElevationPattern pattern = elevationPattern(nullCases[0].cut);
    EXPECT_EQ(beamTiltText(pattern).meaning, "the depression angle of the maximum field, where the main beam points");
    EXPECT_EQ(nullFillText(pattern).meaning,
              "the field left in the minima below the main beam, in percent of the maximum field: filled nulls keep "
              "the coverage close to the antenna");
    EXPECT_EQ(nullFillText(elevationPattern(nullCases[3].cut)).meaning,
              "the field has no minimum below the main beam down to 90\u00B0");
}

TEST(ElevationCutNames, PolarizationAndAzimuthNumberedWhenTheyRepeat)
{
    EXPECT_EQ(elevationCutNames({cutOf({}, false, 0), cutOf({}, true, 0), cutOf({}, false, 90), cutOf({}, false, 0)}),
              (std::vector<std::string>{"Horizontal polarization, azimuth 0\u00B0 (1 of 2)",
                                        "Vertical polarization, azimuth 0\u00B0",
                                        "Horizontal polarization, azimuth 90\u00B0",
                                        "Horizontal polarization, azimuth 0\u00B0 (2 of 2)"}));
}

// The fixtures the viewer's window is tested on: an eight-bay array tilted
// 1 degree down with filled nulls, as an MSI file and as an NSMA file.
TEST(ElevationPattern, FixtureFilesTiltAndNullFill)
{
    const struct {
        const char* file;
        std::size_t cut;
        double tilt;
        double firstNull;
        double firstFillDb; // the attenuation the file writes there
        double secondNull;
        double secondFillDb;
    } cases[] = {
        {"/app/fm-array.msi", 0, 1, 9, 21.15, 16, 25.12},
        {"/app/two-band.adf", 0, 1, 9, 21.15, 16, 25.12},
    };
    for (const auto& c : cases) {
        LoadResult result = loadPatternFile(std::string(LOBEX_TEST_DATA) + c.file, PatternDocument());
        ASSERT_TRUE(std::holds_alternative<LoadSuccess>(result)) << std::get<LoadError>(result).message;
        const std::vector<ElevationCut>& cuts = std::get<LoadSuccess>(result).document.antennaFacts.elevationCuts;
        ASSERT_GT(cuts.size(), c.cut) << c.file;
        const ElevationPattern pattern = elevationPattern(cuts[c.cut]);
        EXPECT_EQ(pattern.tilt, c.tilt) << c.file;
        ASSERT_GE(pattern.nullsBelowBeam.size(), 2u) << c.file;
        EXPECT_EQ(pattern.nullsBelowBeam[0].angle, c.firstNull) << c.file;
        EXPECT_NEAR(pattern.nullsBelowBeam[0].fillPercent, 100 * std::pow(10.0, -c.firstFillDb / 20), 1e-9) << c.file;
        EXPECT_EQ(pattern.nullsBelowBeam[1].angle, c.secondNull) << c.file;
        EXPECT_NEAR(pattern.nullsBelowBeam[1].fillPercent, 100 * std::pow(10.0, -c.secondFillDb / 20), 1e-9)
            << c.file;
    }
}

} // namespace
} // namespace lobex
