#pragma once
// The check output: every FCC rule's result, the maxima and minima and the
// 10-degree tabulation of the composite as one JSON object.

#include "core/FccChecks.h"

#include <string>

namespace lobex {

// "verdict" is "pass" unless a rule that binds every directional antenna
// fails; "reference" says whether the rules that need the authorized
// pattern had one.
std::string checkJson(const FccCheck& check, bool withReference);

} // namespace lobex
