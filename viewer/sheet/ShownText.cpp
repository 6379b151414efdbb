#include "ShownText.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace lobex {
namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x0085) ||
           c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// `count` UTF-16 units from `from`, one less when the last would split a
// surrogate pair.
qsizetype wholeUnits(const QString& text, qsizetype from, qsizetype count)
{
    if (count > 0 && text.at(from + count - 1).isHighSurrogate())
        --count;
    return count;
}

} // namespace

QString shownBoxText(const QString& text, std::size_t lineLimit, std::size_t lines)
{
    // Each shown line holds at most one full line of characters and one cut
    // piece's trailing blanks or line break.
    const auto pieceLimit = static_cast<qsizetype>(lineLimit);
    const auto totalLimit = static_cast<qsizetype>((lines + 2) * (2 * lineLimit + 1));
    if (text.size() <= pieceLimit)
        return text;

    // Break opportunities are looked for in a bounded start of the text only:
    // finding them costs time for every character. Past this bound a text
    // shows nothing unless single pieces of it are thousands of characters
    // long.
    const qsizetype searched = std::min(text.size(), 4 * totalLimit);
    const QString head = text.left(wholeUnits(text, 0, searched));
    QString shown;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, head);
    qsizetype start = 0;
    while (start < head.size() && shown.size() < totalLimit) {
        breaks.setPosition(start);
        qsizetype end = breaks.toNextBoundary();
        if (end <= start)
            end = head.size();
        const qsizetype length = end - start;
        if (length <= pieceLimit) {
            shown.append(QStringView(head).mid(start, length));
        } else {
            // The blank or line break that ends the piece stays: it parts the
            // piece from the next one.
            shown.append(QStringView(head).mid(start, wholeUnits(head, start, pieceLimit)));
            const QChar last = head.at(end - 1);
            if (last.isSpace() || isLineBreak(last))
                shown.append(last);
        }
        start = end;
    }
    if (shown.size() > totalLimit)
        shown.truncate(wholeUnits(shown, 0, totalLimit));
    return shown;
}

} // namespace lobex
