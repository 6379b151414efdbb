// How sheet units and draw widths map onto each output: the screen sheet's
// anisotropic user scale at a DPI, twips on a printer, and the 1/600-inch
// draw-width pixel of PDF.

#include "sheet/SheetDevice.h"

#include "tests/support/TestCaseNames.h"

#include <gtest/gtest.h>

#include <string>

namespace lobex {
namespace {

struct ScreenCase {
    double dpi;
    double widthPixels;  // 6285 twips
    double heightPixels; // 6855 twips
    double drawWidthPixel;
};

class ScreenSheetDeviceTest : public testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenSheetDeviceTest, SheetSpansTheArea)
{
    const SheetDevice device = SheetDevice::screenSheet(GetParam().dpi);
    const SheetPoint corner = device.toDevice({14867.3, 16965.2});
    EXPECT_NEAR(corner.x, GetParam().widthPixels, 1e-9);
    EXPECT_NEAR(corner.y, GetParam().heightPixels, 1e-9);
    EXPECT_EQ(device.drawWidthPixel, GetParam().drawWidthPixel);
    // One sheet unit is 0.4227398 twip across and 0.4040624 twip down.
    EXPECT_NEAR(device.scaleX * 1440 / GetParam().dpi, 0.4227398, 1e-7);
    EXPECT_NEAR(device.scaleY * 1440 / GetParam().dpi, 0.4040624, 1e-7);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ScreenSheetDeviceTest,
                         testing::Values(ScreenCase{96, 419, 457, 1}, ScreenCase{192, 838, 914, 2},
                                         ScreenCase{144, 628.5, 685.5, 1.5}),
                         [](const testing::TestParamInfo<ScreenCase>& testCase) {
                             return "Dpi" + testName::number(testCase.param.dpi);
                         });

TEST(SheetDeviceTest, PrinterPageIsInTwips)
{
    const SheetDevice device = SheetDevice::printerPage(600);
    const SheetPoint p = device.toDevice({1440, 2880});
    EXPECT_DOUBLE_EQ(p.x, 600);
    EXPECT_DOUBLE_EQ(p.y, 1200);
    EXPECT_EQ(device.drawWidthPixel, 1);
}

TEST(SheetDeviceTest, PdfDrawWidthPixelIsA600thInch)
{
    const SheetDevice device = SheetDevice::pdfPage(1200);
    EXPECT_DOUBLE_EQ(device.drawWidthPixel, 2);
    EXPECT_DOUBLE_EQ(device.toDevice({6000, 6500}).x, 5000);
}

} // namespace
} // namespace lobex
