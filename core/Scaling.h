#pragma once
// Rescale both polarizations to an RMS or a maximum of 1, in place.

#include "PatternDocument.h"

namespace lobex {

enum class ScaleMode { rms, maximum };

// Divides each polarization whose maximum exceeds 0.01 by its RMS or maximum,
// then recomputes the dB texts.
void scalePattern(PatternDocument& document, ScaleMode mode);

// The dB texts of both polarizations ("0.000" form), as every refill of the
// values window recomputes them.
void computeDbTexts(PatternDocument& document, char decimalPoint = '.');

} // namespace lobex
