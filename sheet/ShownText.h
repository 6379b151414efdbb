#pragma once
// What of a text can stand on a sheet. Header texts come from the pattern
// file and may be megabytes long; laid out whole they cost seconds and
// hundreds of megabytes, and all but the first few thousand characters lie
// beyond the page. The texts are cut to a bound past which nothing can show
// before they reach the painter.

#include <cstddef>
#include <string>

namespace lobex {

// No glyph of a sheet font advances less than this part of an em, apart from
// zero-width characters, which the limits below cap as well.
inline constexpr double narrowestAdvanceEm = 1.0 / 32;

// The most code points of a one-line text drawn: at the smallest sheet font
// (7.5 points) they stretch past 3800 points, wider than any page.
inline constexpr std::size_t shownLineLimit = 16384;

// The first `limit` code points of a UTF-8 text, the whole text when it has
// no more.
inline std::string shownLine(const std::string& utf8, std::size_t limit = shownLineLimit)
{
    std::size_t codePoints = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            continue;
        if (codePoints == limit)
            return utf8.substr(0, i);
        ++codePoints;
    }
    return utf8;
}

} // namespace lobex
