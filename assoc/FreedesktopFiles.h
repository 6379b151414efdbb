#pragma once
// The texts of the freedesktop files that make up a file-type association:
// the shared-mime-info package, the desktop entry and the defaults list.
// Pure functions, so every quoting rule is tested without touching a disk.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lobex {

// One argument of a desktop entry's Exec key, before the file's own string
// escaping: a literal '%' becomes "%%"; an argument holding a blank or any
// reserved character goes in double quotes, with '"', '`', '$' and '\'
// escaped by a backslash inside them.
QString quoteExecArgument(const QString& argument);

// A string value as written into a desktop entry file: backslash, newline,
// tab and carriage return become escape sequences.
QString escapeDesktopValue(const QString& value);

// The Exec value that runs program on the one opened file.
QString execValue(const QString& programPath);

// The package that maps the glob to the MIME type, case-insensitive, with a
// weight above the 50 of the system's own globs; iconName names the icon that
// file managers show for files of the type.
QByteArray mimePackageText(const QString& mimeType, const QString& comment, const QString& glob,
                           const QString& iconName);

struct DesktopEntryFields {
    QString name;
    QString programPath;
    QString iconName;
    QStringList mimeTypes;
};

// A desktop entry that opens files of the listed types with the program. It
// stays out of the application menus: it only serves the association.
QByteArray desktopEntryText(const DesktopEntryFields& fields);

// The fields of an entry that desktopEntryText wrote, read back from its
// text; nothing when the text is not byte for byte what desktopEntryText
// writes for some fields (an entry a user wrote or edited).
std::optional<DesktopEntryFields> readDesktopEntryText(const QByteArray& text);

struct DefaultApplication {
    QString mimeType;
    QString desktopId;
};

// mimeapps.list with the given defaults set in [Default Applications]. Every
// other line of the file is kept as it was; an earlier default for one of the
// types is replaced, and the section is added when the file has none.
QByteArray mergeDefaultApplications(const QByteArray& existing, const QList<DefaultApplication>& defaults);

// mimeapps.list with oldId replaced by newId wherever [Default Applications]
// names it (once per line); every other line is kept as it was.
QByteArray renameDefaultApplication(const QByteArray& existing, const QString& oldId, const QString& newId);

// The defaults without the desktop-file ID for every type but keptType; a
// type left without a default loses its line. Only the "[Default
// Applications]" section changes; everything else stays byte for byte.
QByteArray withoutDefaultApplication(const QByteArray& existing, const QString& id, const QString& keptType);

} // namespace lobex
