#include "FreedesktopFiles.h"

#include <QXmlStreamWriter>

#include <algorithm>

namespace lobex {

namespace {

// Characters that make the Desktop Entry rules require a quoted argument.
bool isReservedInExec(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

bool needsEscapeInQuotes(QChar c)
{
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

QByteArray stripCr(const QByteArray& line)
{
    return line.endsWith('\r') ? line.chopped(1) : line;
}

bool isSectionHeader(const QByteArray& line)
{
    return line.trimmed().startsWith('[');
}

// The key of a "key=value" line, or empty for comments and other lines.
QByteArray keyOf(const QByteArray& line)
{
    const QByteArray bare = stripCr(line);
    if (bare.trimmed().startsWith('#'))
        return {};
    const qsizetype equals = bare.indexOf('=');
    return equals < 0 ? QByteArray() : bare.left(equals).trimmed();
}

} // namespace

QString quoteExecArgument(const QString& argument)
{
    QString withPercent = argument;
    withPercent.replace(u'%', QStringLiteral("%%"));

    const bool quote = withPercent.isEmpty() || std::any_of(withPercent.cbegin(), withPercent.cend(), isReservedInExec);
    if (!quote)
        return withPercent;

    QString quoted = QStringLiteral("\"");
    for (const QChar c : withPercent) {
        if (needsEscapeInQuotes(c))
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

QString escapeDesktopValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\': escaped += QStringLiteral("\\\\"); break;
        case u'\n': escaped += QStringLiteral("\\n"); break;
        case u'\t': escaped += QStringLiteral("\\t"); break;
        case u'\r': escaped += QStringLiteral("\\r"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

QString execValue(const QString& programPath)
{
    return escapeDesktopValue(quoteExecArgument(programPath)) + QStringLiteral(" %f");
}

QByteArray mimePackageText(const QString& mimeType, const QString& comment, const QString& glob,
                           const QString& iconName)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    xml.writeStartElement(QStringLiteral("mime-info"));
    xml.writeStartElement(QStringLiteral("mime-type"));
    xml.writeAttribute(QStringLiteral("type"), mimeType);
    xml.writeTextElement(QStringLiteral("comment"), comment);
    xml.writeEmptyElement(QStringLiteral("icon"));
    xml.writeAttribute(QStringLiteral("name"), iconName);
    // Globs match without regard to case unless marked case-sensitive; the
    // pattern itself must be in lower case for that.
    xml.writeEmptyElement(QStringLiteral("glob"));
    xml.writeAttribute(QStringLiteral("pattern"), glob.toLower());
    xml.writeAttribute(QStringLiteral("weight"), QStringLiteral("60"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

QByteArray desktopEntryText(const DesktopEntryFields& fields)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n");
    text += QStringLiteral("Name=") + escapeDesktopValue(fields.name) + u'\n';
    text += QStringLiteral("Exec=") + execValue(fields.programPath) + u'\n';
    text += QStringLiteral("Icon=") + escapeDesktopValue(fields.iconName) + u'\n';
    text += QStringLiteral("MimeType=") + fields.mimeTypes.join(u';') + QStringLiteral(";\n");
    text += QStringLiteral("NoDisplay=true\n"
                           "Terminal=false\n");
    return text.toUtf8();
}

QByteArray mergeDefaultApplications(const QByteArray& existing, const QList<DefaultApplication>& defaults)
{
    static const QByteArray header = "[Default Applications]";

    QList<QByteArray> lines = existing.split('\n');
    // A file ending in a line feed splits into a last empty piece; it is put
    // back when joining.
    const bool endedWithNewline = existing.isEmpty() || existing.endsWith('\n');
    if (endedWithNewline)
        lines.removeLast();

    auto lineFor = [](const DefaultApplication& entry) {
        return entry.mimeType.toUtf8() + '=' + entry.desktopId.toUtf8() + ';';
    };
    auto defaultFor = [&defaults](const QByteArray& key) -> const DefaultApplication* {
        for (const DefaultApplication& entry : defaults) {
            if (entry.mimeType.toUtf8() == key)
                return &entry;
        }
        return nullptr;
    };

    QList<QByteArray> merged;
    QList<const DefaultApplication*> written;
    qsizetype firstSectionEnd = -1;
    bool inDefaults = false;
    for (const QByteArray& line : lines) {
        if (isSectionHeader(line)) {
            if (inDefaults && firstSectionEnd < 0)
                firstSectionEnd = merged.size();
            inDefaults = stripCr(line).trimmed() == header;
        } else if (inDefaults) {
            if (const DefaultApplication* entry = defaultFor(keyOf(line))) {
                // Later duplicates of a key are dropped; the first one is replaced.
                if (!written.contains(entry)) {
                    merged.append(lineFor(*entry) + (line.endsWith('\r') ? "\r" : ""));
                    written.append(entry);
                }
                continue;
            }
        }
        merged.append(line);
    }
    if (inDefaults && firstSectionEnd < 0)
        firstSectionEnd = merged.size();

    QList<QByteArray> missing;
    for (const DefaultApplication& entry : defaults) {
        if (!written.contains(&entry))
            missing.append(lineFor(entry));
    }
    if (firstSectionEnd >= 0) {
        // Insert before the blank lines that close the section.
        qsizetype at = firstSectionEnd;
        while (at > 0 && stripCr(merged.at(at - 1)).trimmed().isEmpty())
            --at;
        for (qsizetype i = 0; i < missing.size(); ++i)
            merged.insert(at + i, missing.at(i));
    }
    const bool sectionAppended = firstSectionEnd < 0 && !missing.isEmpty();
    if (sectionAppended) {
        if (!merged.isEmpty() && !stripCr(merged.constLast()).trimmed().isEmpty())
            merged.append(QByteArray());
        merged.append(header);
        merged.append(missing);
    }

    QByteArray result = merged.join('\n');
    if (endedWithNewline || sectionAppended)
        result += '\n';
    return result;
}

} // namespace lobex
