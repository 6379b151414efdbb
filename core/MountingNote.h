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

// The same note in two parts, for a writer that takes the comment from the
// document instead of a copy: the note is the header's comments (when
// withComments) followed by `after`.
struct MountingNoteParts {
    bool withComments = false;
    std::string after;
};
MountingNoteParts mountingNoteParts(const PatternDocument& document);

} // namespace lobex
