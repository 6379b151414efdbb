// The angle tables: 721 entries built from pi' = 3.14159 by repeated addition.
#include "sheet/AngleTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace lobex {
namespace {

TEST(AngleTables, HoldsTwoTurnsOfWholeDegrees)
{
    const AngleTables tables = AngleTables::build();
    ASSERT_EQ(tables.sineTable.size(), 721u);
    ASSERT_EQ(tables.cosineTable.size(), 721u);
    EXPECT_EQ(tables.sineTable[0], 0.0);
    EXPECT_EQ(tables.cosineTable[0], 1.0);
    EXPECT_NEAR(tables.sineTable[90], 1.0, 1e-10);
    EXPECT_NEAR(tables.cosineTable[270], 0.0, 1e-4);
    EXPECT_NEAR(tables.sineTable[30], 0.5, 1e-5);
}

// Entry k holds the sine and cosine of k (pi - d) / 180, d = pi - 3.14159
// being the short pi's shortfall. The expected values follow from the
// trigonometric identities by hand (sin(pi - x) = sin x, and so on), not
// from the tables' own loop; the repeated addition may drift from the exact
// angle by at most 2e-13 over two turns.
struct ShortPiCase {
    const char* name;
    int k;
    bool sine;
    double expected;
};

TEST(AngleTables, CarriesTheDriftOfTheShortPi)
{
    const double d = std::numbers::pi - 3.14159;
    ASSERT_NEAR(d, 2.65358979e-6, 1e-14);
    const ShortPiCase cases[] = {
        {"sin 30 = sin(pi/6 - d/6)", 30, true, 0.5 * std::cos(d / 6) - std::sqrt(3.0) / 2 * std::sin(d / 6)},
        {"sin 90 = cos(d/2)", 90, true, std::cos(d / 2)},
        {"cos 90 = sin(d/2)", 90, false, std::sin(d / 2)},
        {"sin 180 = sin d", 180, true, std::sin(d)},
        {"cos 180 = -cos d", 180, false, -std::cos(d)},
        {"cos 270 = -sin(3d/2)", 270, false, -std::sin(1.5 * d)},
        {"sin 360 = -sin 2d", 360, true, -std::sin(2 * d)},
        {"cos 360 = cos 2d", 360, false, std::cos(2 * d)},
        {"sin 720 = -sin 4d", 720, true, -std::sin(4 * d)},
    };
    const AngleTables tables = AngleTables::build();
    for (const ShortPiCase& c : cases) {
        const auto k = static_cast<std::size_t>(c.k);
        EXPECT_NEAR(c.sine ? tables.sineTable[k] : tables.cosineTable[k], c.expected, 2e-13) << c.name;
    }
    // The drift the sheets carry, in round figures.
    EXPECT_NEAR(tables.sineTable[180], 2.65e-6, 0.01e-6);
    EXPECT_NEAR(tables.sineTable[360], -5.31e-6, 0.01e-6);
    EXPECT_NEAR(tables.sineTable[720], -1.06e-5, 0.01e-5);
}

} // namespace
} // namespace lobex
