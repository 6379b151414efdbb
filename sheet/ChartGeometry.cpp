#include "ChartGeometry.h"

#include <cassert>
#include <cmath>

namespace lobex {

SheetPoint ChartGeometry::point(int azimuth, double radius) const
{
    assert(azimuth >= 0 && azimuth + 270 < AngleTables::size);
    const auto index = static_cast<std::size_t>(azimuth + 270);
    return {centre_.x + radius * tables_.cosineTable[index], centre_.y + radius * tables_.sineTable[index]};
}

SheetPoint compassPoint(SheetPoint from, double azimuthDegrees, double distance)
{
    constexpr double pi = 3.141592654;
    const double radians = azimuthDegrees * pi / 180.0;
    return {from.x + distance * std::sin(radians), from.y - distance * std::cos(radians)};
}

SheetStatistics sheetStatistics(const PatternDocument& document, char decimalPoint)
{
    SheetStatistics result;
    result.decimalPoint = decimalPoint;
    result.horizontal = computeStatistics(document.horizontalField);
    result.vertical = computeStatistics(document.verticalField);
    if (result.horizontal.maximumValue > 1.0 || result.vertical.maximumValue > 1.0)
        result.k = 0.5;
    return result;
}

} // namespace lobex
