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

// The value of a desktop entry line "key=value", unescaped; nothing when the
// line is not of that key or holds an escape escapeDesktopValue never writes.
std::optional<QString> desktopValue(const QString& line, const QString& key)
{
    if (!line.startsWith(key + u'='))
        return std::nullopt;
    QString value;
    const QString escaped = line.mid(key.size() + 1);
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        if (escaped.at(i) != u'\\') {
            value += escaped.at(i);
            continue;
        }
        if (++i == escaped.size())
            return std::nullopt;
        switch (escaped.at(i).unicode()) {
        case u'\\': value += u'\\'; break;
        case u'n': value += u'\n'; break;
        case u't': value += u'\t'; break;
        case u'r': value += u'\r'; break;
        default: return std::nullopt;
        }
    }
    return value;
}

// The program path of an Exec value written by execValue, before the
// desktop value's own unescaping is undone; an argument that does not
// read back is left as it stands and fails the caller's comparison.
QString execProgramPath(const QString& exec)
{
    QString argument = exec.endsWith(QStringLiteral(" %f")) ? exec.chopped(3) : exec;
    if (argument.size() >= 2 && argument.startsWith(u'"') && argument.endsWith(u'"')) {
        const QString quoted = argument.mid(1, argument.size() - 2);
        argument.clear();
        for (qsizetype i = 0; i < quoted.size(); ++i) {
            if (quoted.at(i) == u'\\' && i + 1 < quoted.size() && needsEscapeInQuotes(quoted.at(i + 1)))
                ++i;
            argument += quoted.at(i);
        }
    }
    argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return argument;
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
    // Pattern files are text.
    xml.writeEmptyElement(QStringLiteral("sub-class-of"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("text/plain"));
    // Globs match without regard to case unless marked case-sensitive; the
    // pattern itself must be in lower case for that. The weight is the
    // system's own (XFig drawings are *.fig too), so that the content
    // decides between the two: an XFig drawing starts with "#FIG" and stays
    // XFig's, a pattern file ends its header block with the character of
    // code 3, which no drawing holds.
    xml.writeEmptyElement(QStringLiteral("glob"));
    xml.writeAttribute(QStringLiteral("pattern"), glob.toLower());
    xml.writeAttribute(QStringLiteral("weight"), QStringLiteral("50"));
    xml.writeStartElement(QStringLiteral("magic"));
    xml.writeAttribute(QStringLiteral("priority"), QStringLiteral("80"));
    xml.writeEmptyElement(QStringLiteral("match"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("string"));
    xml.writeAttribute(QStringLiteral("value"), QStringLiteral("\\x03"));
    xml.writeAttribute(QStringLiteral("offset"), QStringLiteral("0:4096"));
    xml.writeEndElement();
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

std::optional<DesktopEntryFields> readDesktopEntryText(const QByteArray& text)
{
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    // Eight lines and the empty piece after the last line feed.
    if (lines.size() != 9)
        return std::nullopt;
    const std::optional<QString> name = desktopValue(lines.at(2), QStringLiteral("Name"));
    const std::optional<QString> exec = desktopValue(lines.at(3), QStringLiteral("Exec"));
    const std::optional<QString> icon = desktopValue(lines.at(4), QStringLiteral("Icon"));
    const std::optional<QString> types = desktopValue(lines.at(5), QStringLiteral("MimeType"));
    if (!name || !exec || !icon || !types || !types->endsWith(u';'))
        return std::nullopt;
    DesktopEntryFields fields{*name, execProgramPath(*exec), *icon, types->chopped(1).split(u';')};
    // Whatever was read must give the same text again, byte for byte.
    if (desktopEntryText(fields) != text)
        return std::nullopt;
    return fields;
}

QByteArray renameDefaultApplication(const QByteArray& existing, const QString& oldId, const QString& newId)
{
    static const QByteArray header = "[Default Applications]";
    const QByteArray oldName = oldId.toUtf8();
    const QByteArray newName = newId.toUtf8();

    QList<QByteArray> lines = existing.split('\n');
    bool inDefaults = false;
    for (QByteArray& line : lines) {
        if (isSectionHeader(line)) {
            inDefaults = stripCr(line).trimmed() == header;
            continue;
        }
        if (!inDefaults || keyOf(line).isEmpty())
            continue;
        const bool cr = line.endsWith('\r');
        const QByteArray bare = stripCr(line);
        const qsizetype equals = bare.indexOf('=');
        QList<QByteArray> ids = bare.mid(equals + 1).split(';');
        if (!ids.contains(oldName))
            continue;
        QList<QByteArray> renamed;
        for (const QByteArray& id : ids) {
            const QByteArray kept = id == oldName ? newName : id;
            if (kept.isEmpty() || !renamed.contains(kept))
                renamed.append(kept);
        }
        line = bare.left(equals + 1) + renamed.join(';') + (cr ? "\r" : "");
    }
    return lines.join('\n');
}

QByteArray withoutDefaultApplication(const QByteArray& existing, const QString& id, const QString& keptType)
{
    static const QByteArray header = "[Default Applications]";
    const QByteArray name = id.toUtf8();
    const QByteArray kept = keptType.toUtf8();

    QList<QByteArray> lines = existing.split('\n');
    QList<QByteArray> result;
    bool inDefaults = false;
    for (const QByteArray& line : lines) {
        if (isSectionHeader(line))
            inDefaults = stripCr(line).trimmed() == header;
        const QByteArray key = keyOf(line);
        if (!inDefaults || key.isEmpty() || key == kept) {
            result.append(line);
            continue;
        }
        const bool cr = line.endsWith('\r');
        const QByteArray bare = stripCr(line);
        const qsizetype equals = bare.indexOf('=');
        const QList<QByteArray> ids = bare.mid(equals + 1).split(';');
        if (!ids.contains(name)) {
            result.append(line);
            continue;
        }
        QList<QByteArray> left;
        for (const QByteArray& other : ids) {
            if (!other.isEmpty() && other != name)
                left.append(other);
        }
        if (!left.isEmpty())
            result.append(bare.left(equals + 1) + left.join(';') + ';' + (cr ? "\r" : ""));
    }
    return result.join('\n');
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
