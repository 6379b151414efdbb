#include "ChartReadout.h"

#include "core/PatternComparison.h"

#include "core/NumberText.h"
#include "core/PatternStatistics.h"

#include <cmath>
#include <numbers>

namespace lobex {
namespace {

ReadoutValue readValue(double value, char decimalPoint)
{
    // The power factor squares the value as shown, rounded to thousandths,
    // as the values window does when pointing at a value.
    const double shown = leadingNumber(format0_000(value));
    return {format0_000(value, decimalPoint), format0_000(fieldToDb(value), decimalPoint),
            format0_000(shown * shown, decimalPoint)};
}

std::string valueLine(const char* name, const ReadoutValue& value)
{
    return std::string(name) + ": " + value.value + "  " + value.db + " dB  Power Factor: " + value.powerFactor;
}

} // namespace

std::optional<int> chartAzimuthAt(SheetPoint at, const ChartArea& area)
{
    // In sheet units the chart's rings are circles and its spokes run at
    // their true angles, whatever the unequal unit lengths make of them on
    // the screen.
    const double east = at.x - area.centre.x;
    const double north = area.centre.y - at.y;
    const double distance = std::hypot(east, north);
    if (distance > area.radius || distance < area.deadRadius)
        return std::nullopt;
    double degrees = std::atan2(east, north) * 180.0 / std::numbers::pi;
    if (degrees < 0)
        degrees += 360.0;
    const int azimuth = static_cast<int>(std::lround(degrees));
    return azimuth % 360;
}

std::optional<ChartReadout> readChart(SheetPoint at, const ChartArea& area, const PatternDocument& document,
                                      const FieldArray* reference, char decimalPoint)
{
    const std::optional<int> azimuth = chartAzimuthAt(at, area);
    if (!azimuth)
        return std::nullopt;
    const auto index = static_cast<std::size_t>(*azimuth);
    ChartReadout readout;
    readout.azimuth = *azimuth;
    readout.horizontal = readValue(document.horizontalField[index], decimalPoint);
    readout.vertical = readValue(document.verticalField[index], decimalPoint);
    // The reference as the chart draws it: at the pattern's scale.
    if (reference != nullptr)
        readout.reference = readValue(
            overlayReference(*reference, document.horizontalField, document.verticalField)[index], decimalPoint);
    return readout;
}

std::string readoutText(const ChartReadout& readout)
{
    std::string text = "Azimuth: " + std::to_string(readout.azimuth) + "\u00B0\n" + valueLine("H", readout.horizontal)
                       + "\n" + valueLine("V", readout.vertical);
    if (readout.reference)
        text += "\n" + valueLine("Reference", *readout.reference);
    return text;
}

} // namespace lobex
