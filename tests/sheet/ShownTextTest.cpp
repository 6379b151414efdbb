// A one-line text on a sheet is cut to a number of characters wider than any
// page before it is laid out.

#include "sheet/ShownText.h"

#include "SheetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lobex {
namespace {

using test::repeated;

const std::string zeroWidthSpace = "\xE2\x80\x8B";

struct LineCase {
    const char* name;
    std::string text;
    std::string drawn;
};

TEST(ShownText, printTextDrawsAtMostTheLineLimit)
{
    const std::string atLimit = repeated("a", shownLineLimit);
    const std::vector<LineCase> cases{
        {"ordinary", "City: Springfield, IL", "City: Springfield, IL"},
        {"empty", "", ""},
        {"exactly at the limit", atLimit, atLimit},
        {"one past the limit", atLimit + "b", atLimit},
        {"far beyond", repeated("lorem ipsum ", 400000), repeated("lorem ipsum ", 400000).substr(0, shownLineLimit)},
        {"two-byte characters", repeated("\xC3\xA9", shownLineLimit + 7), repeated("\xC3\xA9", shownLineLimit)},
        {"zero-width characters", repeated(zeroWidthSpace, 100000) + "Visible", repeated(zeroWidthSpace, shownLineLimit)},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSheetSurface surface;
        surface.setFontSize(8);
        surface.setCurrentPoint({100, 1100});
        surface.printText(c.text);
        ASSERT_EQ(surface.texts().size(), 1U);
        EXPECT_EQ(surface.texts().front().text, c.drawn);
        // The next line starts one line height lower, long text or not.
        EXPECT_EQ(surface.currentPoint(), (SheetPoint{100, 1100 + 20 * 8}));
    }
}

} // namespace
} // namespace lobex
