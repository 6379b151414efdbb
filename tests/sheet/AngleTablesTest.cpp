// The angle tables: 721 entries built from pi' = 3.14159 by repeated addition.
#include "sheet/AngleTables.h"

#include <gtest/gtest.h>

#include <cmath>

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

TEST(AngleTables, CarriesTheDriftOfTheShortPi)
{
    const AngleTables tables = AngleTables::build();
    // sin(k * 3.14159 / 180) differs from sin(k degrees) by the missing 2.65e-6.
    EXPECT_NEAR(tables.sineTable[180], 2.65e-6, 0.01e-6);
    EXPECT_NEAR(tables.sineTable[360], -5.31e-6, 0.01e-6);
    EXPECT_NEAR(tables.sineTable[720], -1.06e-5, 0.01e-5);
    // The entries follow the accumulated angle, not k * step.
    double angle = 0;
    for (int k = 0; k < 721; ++k) {
        EXPECT_EQ(tables.sineTable[static_cast<std::size_t>(k)], std::sin(angle)) << k;
        angle += 3.14159 / 180.0;
    }
}

} // namespace
} // namespace lobex
