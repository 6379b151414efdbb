#include "SheetDevice.h"

#include "PatternSheet.h"
#include "geometry/Twips.h"

namespace lobex {
namespace {
constexpr double screenPixelDpi = 96;
constexpr double pdfPixelsPerInch = 600;
} // namespace

SheetDevice SheetDevice::screenSheet(double dpi)
{
    SheetDevice device;
    device.scaleX = screenSheet::pixelsPerUnitX(dpi);
    device.scaleY = screenSheet::pixelsPerUnitY(dpi);
    device.drawWidthPixel = dpi / screenPixelDpi;
    device.dashUnit = dpi / screenPixelDpi;
    return device;
}

SheetDevice SheetDevice::printerPage(double resolution)
{
    SheetDevice device;
    device.scaleX = resolution / twipsPerInch;
    device.scaleY = device.scaleX;
    device.drawWidthPixel = 1;
    device.dashUnit = resolution / screenPixelDpi;
    return device;
}

SheetDevice SheetDevice::pdfPage(double resolution)
{
    SheetDevice device = printerPage(resolution);
    device.drawWidthPixel = resolution / pdfPixelsPerInch;
    return device;
}

} // namespace lobex
