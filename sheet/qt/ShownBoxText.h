#pragma once
// What of a box text can stand on a sheet: a note or label laid out in a box
// shows a few lines only, so what lies beyond them is cut before the text
// reaches the painter (see ShownText.h for the one-line texts).

#include <QString>

#include <cstddef>

namespace lobex {

// The part of a text drawn in a box that shows at most `lines` lines, each of
// which `lineLimit` characters overfill: wrapped (at word boundaries, and
// anywhere in a word longer than a line), what `lines` lines and two more can
// hold, so that the lines that show are laid out as before; unwrapped, the
// first `lineLimit` characters of as many lines.
QString shownBoxText(const QString& text, std::size_t lineLimit, std::size_t lines, bool wrapped);

// The most UTF-16 units shownBoxText keeps of a wrapped text: of a longer
// one, it keeps only what lies within them.
std::size_t wrappedBoxTextUnits(std::size_t lineLimit, std::size_t lines);

} // namespace lobex
