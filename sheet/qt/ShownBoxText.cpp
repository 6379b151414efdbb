#include "ShownBoxText.h"

#include <algorithm>

namespace lobex {
namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == QChar::LineSeparator;
}

// At most `count` UTF-16 units of text from `from`, one less when the last
// would split a surrogate pair.
QStringView wholeUnits(const QString& text, qsizetype from, qsizetype count)
{
    count = std::min(count, text.size() - from);
    if (count > 0 && text.at(from + count - 1).isHighSurrogate())
        --count;
    return QStringView(text).mid(from, count);
}

} // namespace

std::size_t wrappedBoxTextUnits(std::size_t lineLimit, std::size_t lines)
{
    // Wrapped, a word too long for its line is broken anywhere, and blanks
    // wrap too: no line holds more than `lineLimit` characters, as many
    // blanks hanging past its end, and its line break.
    return (lines + 2) * (2 * lineLimit + 1);
}

QString shownBoxText(const QString& text, std::size_t lineLimit, std::size_t lines, bool wrapped)
{
    const auto perLine = static_cast<qsizetype>(lineLimit);
    const auto lineCount = static_cast<qsizetype>(lines) + 2;
    if (wrapped) {
        const auto total = static_cast<qsizetype>(wrappedBoxTextUnits(lineLimit, lines));
        if (text.size() <= total)
            return text;
        return wholeUnits(text, 0, total).toString();
    }
    // Unwrapped, every line is cut on its own.
    QString shown;
    qsizetype start = 0;
    for (qsizetype line = 0; line < lineCount && start < text.size(); ++line) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text.at(end)))
            ++end;
        shown += wholeUnits(text, start, std::min(end - start, perLine));
        if (end < text.size())
            shown += text.at(end);
        start = end + 1;
    }
    return shown;
}

} // namespace lobex
