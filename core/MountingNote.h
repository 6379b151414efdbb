#pragma once
// The note under the chart: comments and the mounting, bracket and rotation
// sentences.

#include "PatternDocument.h"

#include <cstddef>
#include <string>

namespace lobex {

// Of a comment longer than commentLimit bytes, only its first commentLimit
// bytes go in, the sentences after them: for a sheet that shows only the
// note's first bytes, the comment may be megabytes long.
std::string buildMountingNote(const PatternDocument& document, std::size_t commentLimit = std::string::npos);

} // namespace lobex
