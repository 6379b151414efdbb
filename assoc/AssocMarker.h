#pragma once
// The marker file assoc.txt: its existence tells the viewer that the
// association question was answered. It lies in the program's folder; when
// that folder cannot be written (an installed program), in the user's config
// folder instead. The viewer looks in both places.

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

    AssocMarker(QString programFolderPath, QString configFolderPath);

    // The running program's folder and $XDG_CONFIG_HOME/Lobex.
    static AssocMarker forRunningProgram();

    // The marker's path in each of its two places.
    QString inProgramFolder() const;
    QString inConfigFolder() const;
    // Both places, the program's folder first.
    QStringList locations() const;

    // True when the marker lies in either place.
    bool exists() const;

    // Creates or replaces the marker with content, in the program's folder or,
    // when that fails, in the config folder. Returns the path written, nothing
    // when neither place could be written.
    std::optional<QString> write(const QByteArray& content) const;

private:
    QString programFolder;
    QString configFolder;
};

} // namespace lobex
