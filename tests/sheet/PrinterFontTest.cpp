// The printer's face search: "Arial" from the index where it was last found,
// kept between prints, and the Liberation Sans fallback on a printer that
// offers no "Arial".

#include "sheet/PrinterFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lobex {
namespace {

struct FontCase {
    const char* name;
    std::vector<std::string> faces;
    int startIndex;
    std::string face;
    bool fallback;
    int indexAfter;
};

class PrinterFontTest : public testing::TestWithParam<FontCase> {};

TEST_P(PrinterFontTest, SearchFromTheKeptIndex)
{
    int index = GetParam().startIndex;
    const PrinterFontChoice choice = choosePrinterFont(GetParam().faces, index);
    EXPECT_EQ(choice.face, GetParam().face);
    EXPECT_EQ(choice.fallback, GetParam().fallback);
    EXPECT_EQ(index, GetParam().indexAfter);
}

const std::vector<std::string> withArial{"Courier", "Helvetica", "arial", "Liberation Sans", "Arial", "Times"};
const std::vector<std::string> withoutArial{"Courier", "DejaVu Sans", "Liberation Sans", "Times"};

INSTANTIATE_TEST_SUITE_P(
    Faces, PrinterFontTest,
    testing::Values(FontCase{"FirstSearchWalksTheList", withArial, 0, "Arial", false, 4},
                    FontCase{"FoundAtOnceWhenKept", withArial, 4, "Arial", false, 4},
                    FontCase{"FallbackFace", withoutArial, 0, "Liberation Sans", true, 0},
                    FontCase{"NoFallbackFaceEither", {"Courier", "Times"}, 0, "Arial", true, 0},
                    FontCase{"EmptyList", {}, 0, "Arial", true, 0},
                    FontCase{"IndexPastTheEnd", withArial, 9, "Liberation Sans", true, 9}),
    [](const testing::TestParamInfo<FontCase>& param) { return param.param.name; });

TEST(PrinterFontTest, SecondPrintStartsWhereTheFirstFoundIt)
{
    int index = 0;
    choosePrinterFont(withArial, index);
    ASSERT_EQ(index, 4);
    // Faces before the kept index are not looked at again.
    std::vector<std::string> changed = withArial;
    changed[0] = "Arial";
    EXPECT_EQ(choosePrinterFont(changed, index).face, "Arial");
    EXPECT_EQ(index, 4);
}

} // namespace
} // namespace lobex
