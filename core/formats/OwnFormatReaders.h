#pragma once
// The readers of the viewer's own files: .fig (a header block of texts
// ended by "~", the character with code 3 ending the block, 360 horizontal
// and 360 vertical values, then the mounting items) and plain .pat (360
// horizontal values). Unlike the exchange formats they read on top of the
// previous document, and their messages name the file (shownName, already
// quoted) with the item and line that is wrong.

#include "core/PatternLoader.h"

#include <string>
#include <string_view>

namespace lobex {

// The vertical values of a pattern that carries no vertical polarization:
// a dot at the centre of the chart.
inline constexpr double patVerticalPlaceholder = 1e-9;

bool looksLikeFig(std::string_view bytes);
LoadResult readFig(std::string_view bytes, const std::string& shownName, const PatternDocument& previous);

bool looksLikePat(std::string_view bytes);
LoadResult readPat(std::string_view bytes, const std::string& shownName, const PatternDocument& previous);

} // namespace lobex
