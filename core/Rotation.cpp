#include "Rotation.h"

#include "NumberText.h"
#include "PatternStatistics.h"
#include "Scaling.h"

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

    document.Textaz = plainNumberText(leadingNumber(document.Textaz) + r);

    turnAzimuthText(header[HeaderSlot::orientation], r);

    // The bracket angle is summed first and corrected after antitext.
    std::string& bracketAngle = header[HeaderSlot::bracketAngle];
    bracketAngle = plainNumberText(leadingNumber(bracketAngle) + r);

    // Whole turns off until it lies in 0..360: what stepping by 360 would
    // reach, without the steps (a bracket azimuth of 1E+20 from a file would
    // never get there by subtraction).
    document.antitext = plainNumberText(leadingNumber(document.antitext) + r);
    if (const double value = leadingNumber(document.antitext); value > 360) {
        const double rest = std::fmod(value, 360.0);
        document.antitext = plainNumberText(rest == 0 ? 360 : rest);
    } else if (value < 0) {
        const double rest = std::fmod(value, 360.0);
        document.antitext = plainNumberText(rest == 0 ? 0 : rest + 360);
    }

    if (const double value = leadingNumber(bracketAngle); value > 360)
        bracketAngle = blankLedNumberText(value - 360);
    if (const double value = leadingNumber(bracketAngle); value < 0)
        bracketAngle = blankLedNumberText(value + 360);

    turnAzimuthText(header[HeaderSlot::mountAzimuth], r);
    turnAzimuthText(header[HeaderSlot::legOrientation], r);

    document.justRotated = true;

    int k = r;
    for (int i = 0; i < azimuthCount; ++i) {
        const auto from = static_cast<std::size_t>(i);
        const auto to = static_cast<std::size_t>(k);
        document.scratchHorizontal[to] = document.horizontalField[from];
        document.scratchVertical[to] = document.verticalField[from];
        ++k;
        if (k > azimuthCount - 1)
            k -= azimuthCount;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(azimuthCount); ++i) {
        document.verticalField[i] = document.scratchVertical[i];
        document.horizontalField[i] = document.scratchHorizontal[i];
    }
    computeDbTexts(document);
}

} // namespace lobex
