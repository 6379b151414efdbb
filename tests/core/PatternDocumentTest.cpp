// The pattern document: its closed traces and its state before any load.
#include "core/PatternDocument.h"

#include <gtest/gtest.h>

namespace lobex {
namespace {

TEST(PatternDocument, CloseTracesCopiesElementZero)
{
    PatternDocument document;
    document.horizontalField[0] = 0.9;
    document.verticalField[0] = 0.8;
    document.verticalDb[0] = "-1.938";
    closeTraces(document);
    EXPECT_EQ(document.horizontalField[360], 0.9);
    EXPECT_EQ(document.verticalField[360], 0.8);
    EXPECT_EQ(document.verticalDb[360], "-1.938");
    EXPECT_EQ(document.horizontalField[361], 0);
}

// Before any load nothing has turned, and there is no bracket azimuth.
TEST(PatternDocument, StartsUnturnedWithoutABracketAzimuth)
{
    const PatternDocument document;
    EXPECT_EQ(document.totalRotation, 0);
    EXPECT_FALSE(document.bracketAzimuth.has_value());
    EXPECT_EQ(document.header.flags, MountingFlags{});
}

} // namespace
} // namespace lobex
