#include "Rotation.h"

#include "NumberText.h"
#include "PatternStatistics.h"
#include "Scaling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace lobex {

namespace {

constexpr int azimuthCount = 360;

// A sum written back, then the single corrections by a turn: above 360 once
// down, below 0 once up, each written blank-led. Exactly 360 stays.
void turnAzimuthText(std::string& text, int amount)
{
    text = plainNumberText(leadingNumber(text) + amount);
    if (const double value = leadingNumber(text); value > 360)
        text = blankLedNumberText(value - 360);
    if (const double value = leadingNumber(text); value < 0)
        text = blankLedNumberText(value + 360);
}

// Whole turns off until the azimuth lies in 0..360: what stepping by 360
// would reach, without the steps (a bracket azimuth of 1E+20 from a file
// would never get there by subtraction).
double withinOneTurn(double azimuth)
{
    if (azimuth > 360) {
        const double rest = std::fmod(azimuth, 360.0);
        return rest == 0 ? 360 : rest;
    }
    if (azimuth < 0) {
        const double rest = std::fmod(azimuth, 360.0);
        return rest == 0 ? 0 : rest + 360;
    }
    return azimuth;
}

} // namespace

std::optional<int> parseRotationInput(std::string_view typed)
{
    const double value = leadingNumber(typed);
    if (value < -359 || value > 359)
        return std::nullopt;
    // The values sit at whole degrees only, so a fractional amount is asked
    // again rather than rounded behind the user's back.
    if (value != std::trunc(value))
        return std::nullopt;
    return static_cast<int>(value);
}

void rotatePattern(PatternDocument& document, int amount)
{
    const int r = ((amount % azimuthCount) + azimuthCount) % azimuthCount;
    PatternHeader& header = document.header;

    document.totalRotation += r;

    turnAzimuthText(header[HeaderSlot::orientation], r);

    // The bracket angle is summed first and corrected after the bracket
    // azimuth.
    std::string& bracketAngle = header[HeaderSlot::bracketAngle];
    bracketAngle = plainNumberText(leadingNumber(bracketAngle) + r);

    document.bracketAzimuth = withinOneTurn(document.bracketAzimuth.value_or(0) + r);

    if (const double value = leadingNumber(bracketAngle); value > 360)
        bracketAngle = blankLedNumberText(value - 360);
    if (const double value = leadingNumber(bracketAngle); value < 0)
        bracketAngle = blankLedNumberText(value + 360);

    turnAzimuthText(header[HeaderSlot::mountAzimuth], r);
    turnAzimuthText(header[HeaderSlot::legOrientation], r);

    document.justRotated = true;

    // The value at azimuth i moves to (i + r) mod 360.
    std::array<double, patternAzimuths> turnedHorizontal{};
    std::array<double, patternAzimuths> turnedVertical{};
    for (std::size_t i = 0; i < patternAzimuths; ++i) {
        const std::size_t to = (i + static_cast<std::size_t>(r)) % patternAzimuths;
        turnedHorizontal[to] = document.horizontalField[i];
        turnedVertical[to] = document.verticalField[i];
    }
    std::copy(turnedHorizontal.begin(), turnedHorizontal.end(), document.horizontalField.begin());
    std::copy(turnedVertical.begin(), turnedVertical.end(), document.verticalField.begin());
    computeDbTexts(document);
}

} // namespace lobex
