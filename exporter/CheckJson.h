#pragma once
// The check output: every FCC rule's result, the maxima and minima and the
// 10-degree tabulation of the composite as one JSON object.

#include "core/FccChecks.h"

#include <string>

namespace lobex {

// "verdict" is "fail" when a rule that binds every directional antenna
// fails, "not checked" when no rule could be checked, else "pass";
// "reference" says whether the rules that need the authorized pattern had
// one. Figures that a null makes unbounded are null. "summary" names the
// failing rules; "method" states the normalization, the tolerance, when an
// extremum counts and where the tabulation starts. Tabulated from the
// maximum, each row also holds its "angle" from it.
std::string checkJson(const FccCheck& check, bool withReference);

} // namespace lobex
