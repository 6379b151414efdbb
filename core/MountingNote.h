#pragma once
// The note under the chart: comments and the mounting, bracket and rotation
// sentences.

#include "PatternDocument.h"

#include <string>

namespace lobex {

std::string buildMountingNote(const PatternDocument& document);

} // namespace lobex
