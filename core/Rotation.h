#pragma once
// Turning the pattern and its mounting azimuths by whole degrees.

#include "PatternDocument.h"

#include <optional>
#include <string_view>

namespace lobex {

// The answer typed in the rotation box: the amount when it is a whole number
// from -359 to 359 (empty text and text without a number give 0), nothing
// when the box has to be shown again.
std::optional<int> parseRotationInput(std::string_view typed);

// Every step of the Rotate command after the input box, up to the refill of
// the values window: amount is -359..359.
void rotatePattern(PatternDocument& document, int amount);

} // namespace lobex
