#pragma once
// The one rule for header texts read from the exchange formats, as the .fig
// reader's: control characters are dropped, so that no output (SVG, JSON, a
// terminal) ever receives one from a header. A tab, which separates column
// titles, is kept: it is harmless in every output.

#include "ImportedPattern.h"

#include <string>
#include <string_view>

namespace lobex {

// The UTF-8 text without its control characters: C0 (00-1F but the tab),
// DEL (7F) and C1 (U+0080-U+009F).
std::string withoutControlCharacters(std::string_view utf8);

// Applies the rule to every header text of an imported pattern: name, maker,
// frequency, comment and the rows of the source facts.
void cleanHeaderTexts(ImportedPattern& pattern);

} // namespace lobex
