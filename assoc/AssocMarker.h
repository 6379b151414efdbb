#pragma once
// The marker file assoc.txt: its existence tells the viewer that the
// association question was answered. A program run from an unpacked folder
// keeps it in that folder, or in the user's config folder when the folder
// cannot be written, and looks in both places. An installed program never
// writes into its program folder: its marker lives in the user's config
// folder only, so that each user is asked once.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace lobex {

class AssocMarker {
public:
    // The lines written after an answer, with CR LF.
    static const QByteArray associatedLine;
    static const QByteArray notAssociatedLine;

    AssocMarker(QString programFolderPath, QString configFolderPath, bool installed = false);

    // The running program's folder and $XDG_CONFIG_HOME/Lobex; installed as
    // isInstalledFolder says, with the installation's program folder of the
    // build.
    static AssocMarker forRunningProgram();

    // Whether a program in programFolder is an installed one: the folder is
    // the installation's program folder (installedFolder), a program folder
    // of the system (/usr/bin, /usr/local/bin, /bin), or one the user may
    // not write. Folders are compared with their links resolved.
    static bool isInstalledFolder(const QString& programFolder, const QString& installedFolder);

    // The marker's path in each of its two places.
    QString inProgramFolder() const;
    QString inConfigFolder() const;
    // Both places, the program's folder first (installed: the config folder).
    QStringList locations() const;

    // True when the marker lies in either place (installed: in the config
    // folder).
    bool exists() const;

    // Creates or replaces the marker with content, in the program's folder or,
    // when that fails, in the config folder (installed: in the config folder
    // only). Returns the path written, nothing when no place could be written.
    std::optional<QString> write(const QByteArray& content) const;

private:
    QString programFolder;
    QString configFolder;
    bool installedProgram = false;
};

} // namespace lobex
