#pragma once
// Registers a file extension with a program in the user's freedesktop
// stores, so that the desktop opens files of that extension with the
// program and shows its icon for them:
//   extension -> type name: a shared-mime-info package mapping the glob of the
//     extension to a MIME type named after the program's file name;
//   type name -> open command: a desktop entry running the program on the
//     file, made the default for the type in mimeapps.list;
//   type name -> icon: the program's icon in the user's icon theme.

#include "assoc/DesktopTools.h"

#include <QString>
#include <QStringList>

#include <utility>

namespace lobex {

// The user's XDG data and config folders.
struct XdgFolders {
    QString dataHome;
    QString configHome;
    // Where the package installs the programs and their menu entries; empty
    // when no installation counts.
    QString installedPrograms;
    QString packagedEntries;

    // Found the standard way: XDG_DATA_HOME (default ~/.local/share) and
    // XDG_CONFIG_HOME (default ~/.config); the installation's folders.
    static XdgFolders standard();
};

struct AssociationResult {
    AssociationResult(bool succeeded = false, QString reason = {}) : ok(succeeded), failure(std::move(reason)) {}

    bool ok = false;
    // What failed and where, when ok is false.
    QString failure;
};

class FileAssociation {
public:
    FileAssociation(XdgFolders folders, DesktopTools& tools);

    // Writes the association in this order, stopping at the first failure:
    // MIME package, desktop entry, defaults, icon, then the cache tools when
    // installed. What was written before a failure stays. The hidden entry
    // an older version wrote under the program's own name is removed with
    // the desktop entry's step, and the defaults naming it move to the new
    // one; any other file of that name stays. Only the program's own type
    // becomes its default: other types of the extension (XFig drawings for
    // "*.fig") keep theirs.
    //
    // For the installed program, whose package brings the MIME type and the
    // menu entry, the default names that entry ("lobex.desktop") and nothing
    // of the user's own is written: removing the package leaves no entry
    // that starts a missing program. What an earlier association wrote for
    // it (the user's copy of the type, the hidden entry) goes, and the
    // defaults that named the hidden entry move to the packaged one.
    AssociationResult associate(const QString& programPath, const QString& extension) const;

    // Whether the path is the installed program and its package's menu
    // entry is there.
    bool isPackagedProgram(const QString& programPath) const;

    // "FIG" and ".FIG" both give ".FIG": a point is put in front of an
    // extension that holds none.
    static QString normalizedExtension(const QString& extension);

    // Names derived from the program's file name: the MIME type
    // ("application/x-lobex") and the name shared by the desktop entry and
    // the icon ("lobex").
    static QString mimeTypeFor(const QString& programFileName);
    static QString entryNameFor(const QString& programFileName);
    // The desktop-file ID of the hidden entry that opens the files
    // ("lobex-association.desktop"): an ID of its own, so that it never
    // hides or replaces the application-menu entry an installation brings
    // under the program's name ("lobex.desktop").
    static QString desktopIdFor(const QString& programFileName);

private:
    XdgFolders folders;
    DesktopTools& tools;
};

// Registers extension with the program in the user's stores; ok when every
// step succeeded, else the reason.
AssociationResult AssociateFileType(const QString& programPath, const QString& extension);

// Why a desktop would not run the program from its entry, or empty when it
// would: a path that an Exec line cannot carry so that every desktop reads
// the same path back ('%', which GLib does not unescape before looking the
// program up; control characters, which a desktop entry cannot hold).
QString execUnreadableReason(const QString& programPath);

// Writes "File Association FAILED: " and the reason to standard error.
void reportAssociationFailure(const QString& reason);

// The text after the last '/' of the path (the whole path when it holds
// none), without leading and trailing blanks and without one NUL at its end.
QString FileNameOfPath(const QString& path);

} // namespace lobex
