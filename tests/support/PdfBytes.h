#pragma once
// Reads back what tests need from the bytes of a PDF the program wrote: the
// texts of the document information (title, creator) and the filters of the
// pictures. Enough for the files Qt writes, not a PDF parser.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <vector>

namespace lobex::test {

// The literal string after "/Key (" in the document information, with its
// backslash escapes undone and UTF-16 (with its byte order mark) decoded;
// a null string when the key is missing.
inline QString infoText(const QByteArray& pdf, const char* key)
{
    const QByteArray opening = QByteArray("/") + key + " (";
    const qsizetype start = pdf.indexOf(opening);
    if (start < 0)
        return {};
    QByteArray raw;
    for (qsizetype i = start + opening.size(); i < pdf.size() && pdf[i] != ')'; ++i) {
        if (pdf[i] == '\\' && i + 1 < pdf.size())
            ++i;
        raw.append(pdf[i]);
    }
    if (raw.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16BE);
        return utf16.decode(raw.mid(2));
    }
    return QString::fromLatin1(raw);
}

// The /Filter of every picture (image XObject), in file order; empty for a
// picture without one.
inline std::vector<QByteArray> imageFilters(const QByteArray& pdf)
{
    std::vector<QByteArray> filters;
    for (qsizetype at = pdf.indexOf("/Subtype /Image"); at >= 0; at = pdf.indexOf("/Subtype /Image", at + 1)) {
        const qsizetype dictionaryEnd = pdf.indexOf("stream", at);
        const QByteArray dictionary = pdf.mid(at, dictionaryEnd < 0 ? -1 : dictionaryEnd - at);
        const qsizetype filter = dictionary.indexOf("/Filter /");
        if (filter < 0) {
            filters.emplace_back();
            continue;
        }
        qsizetype end = filter + 9;
        while (end < dictionary.size() && QChar::isLetterOrNumber(static_cast<uchar>(dictionary[end])))
            ++end;
        filters.push_back(dictionary.mid(filter + 9, end - filter - 9));
    }
    return filters;
}

} // namespace lobex::test
