// The FCC tabulation file: every 10 degrees and every maximum and minimum of
// the composite, 1.0 at the maximum, three decimals, CR LF, and the
// spread sheet's separators in a comma locale.
#include "export/FccTableExport.h"
#include "tests/support/FieldPatterns.h"

#include <gtest/gtest.h>

#include <string>

namespace lobex {
namespace {

using test::constant;

TEST(FccTable, StepsAndExtremaInAzimuthOrder)
{
    FieldArray horizontal = constant(0.4);
    horizontal[10] = 0.8;
    horizontal[123] = 0.1;
    const std::string content = fccTableContent(checkPattern(horizontal, constant(1e-9)));
    EXPECT_EQ(content.rfind("Azimuth, Relative Field, Extremum\r\n0, 0.500, \r\n10, 1.000, maximum\r\n20, 0.500, \r\n", 0), 0u);
    EXPECT_NE(content.find("\r\n120, 0.500, \r\n123, 0.125, minimum\r\n130, 0.500, \r\n"), std::string::npos);
    EXPECT_EQ(content.substr(content.size() - 16), "\r\n350, 0.500, \r\n");
    std::size_t lines = 0;
    for (char c : content)
        lines += c == '\n';
    EXPECT_EQ(lines, 1u + 36u + 1u);
}

TEST(FccTable, CommaLocaleSeparatesBySemicolons)
{
    FieldArray horizontal = constant(0.4);
    horizontal[10] = 0.8;
    const std::string content = fccTableContent(checkPattern(horizontal, constant(1e-9)), ',');
    EXPECT_EQ(content.rfind("Azimuth; Relative Field; Extremum\r\n0; 0,500; \r\n10; 1,000; maximum\r\n", 0), 0u);
}

TEST(FccTable, NoValueAboveZeroGivesTheHeadingOnly)
{
    EXPECT_EQ(fccTableContent(checkPattern(constant(0), constant(0))), "Azimuth, Relative Field, Extremum\r\n");
}

} // namespace
} // namespace lobex
