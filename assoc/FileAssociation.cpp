#include "FileAssociation.h"

#include "assoc/FreedesktopFiles.h"
#include "text/MessageText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace lobex {

namespace {

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

// Lower-case letters, digits, '.', '_' and '-'; anything else becomes '-'.
QString safeName(const QString& fileName)
{
    QString name = fileName.toLower();
    for (QChar& c : name) {
        const bool keep = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
        if (!keep)
            c = u'-';
    }
    return name;
}

// Creates or replaces the file as a whole; a failed write leaves the old
// file untouched.
bool writeWholeFile(const QString& path, const QByteArray& content)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

// A file of at most 64 KiB, whole; empty when it is larger or unreadable.
QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    if (file.size() > 64 * 1024 || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The program's icon: the one installed beside an installed program, else
// the copy compiled into the running program.
QString iconSourceFor(const QString& programPath, const QString& iconName)
{
    const QString installed = QFileInfo(programPath).absolutePath() + QStringLiteral("/" LOBEX_ICON_DIR_FROM_BINDIR "/") +
                              iconName + QStringLiteral(".png");
    if (QFileInfo(installed).isFile())
        return installed;
    const QString compiledIn = QStringLiteral(":/images/") + iconName + QStringLiteral(".png");
    if (QFile::exists(compiledIn))
        return compiledIn;
    return {};
}

// Whether the file is the hidden entry an older version of the association
// wrote under the program's own name (entryName.desktop): a plain file,
// byte for byte as that writer left it, for this program's name, icon and
// type. A user's own entry of that name, or one edited since, is no match.
bool isOldAssociationEntry(const QString& path, const QString& programName, const QString& entryName,
                           const QString& mimeType)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() > 64 * 1024)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<DesktopEntryFields> fields = readDesktopEntryText(file.readAll());
    return fields && fields->name == programName && fields->iconName == entryName
           && fields->mimeTypes.value(0) == mimeType && FileNameOfPath(fields->programPath) == programName;
}

AssociationResult failed(const QString& what)
{
    return {false, what};
}

} // namespace

XdgFolders XdgFolders::standard()
{
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
            QStringLiteral(LOBEX_INSTALL_BINDIR), QStringLiteral(LOBEX_INSTALL_DATADIR "/applications")};
}

FileAssociation::FileAssociation(XdgFolders xdgFolders, DesktopTools& desktopTools)
    : folders(std::move(xdgFolders)), tools(desktopTools)
{
}

QString FileAssociation::normalizedExtension(const QString& extension)
{
    return extension.contains(u'.') ? extension : QStringLiteral(".") + extension;
}

QString FileAssociation::mimeTypeFor(const QString& programFileName)
{
    return QStringLiteral("application/x-") + safeName(programFileName);
}

QString FileAssociation::entryNameFor(const QString& programFileName)
{
    return safeName(programFileName);
}

QString FileAssociation::desktopIdFor(const QString& programFileName)
{
    return safeName(programFileName) + QStringLiteral("-association.desktop");
}

bool FileAssociation::isPackagedProgram(const QString& programPath) const
{
    if (folders.installedPrograms.isEmpty() || folders.packagedEntries.isEmpty())
        return false;
    const QString programName = FileNameOfPath(programPath);
    const QString installed = QFileInfo(folders.installedPrograms + u'/' + programName).canonicalFilePath();
    return !installed.isEmpty() && QFileInfo(programPath).canonicalFilePath() == installed
           && QFileInfo(folders.packagedEntries + u'/' + entryNameFor(programName) + QStringLiteral(".desktop")).isFile();
}

AssociationResult FileAssociation::associate(const QString& programPath, const QString& extension) const
{
    const QString programName = FileNameOfPath(programPath);
    if (programName.isEmpty())
        return failed(QStringLiteral("the program path names no file: \"%1\"").arg(programPath));
    if (extension.isEmpty())
        return failed(QStringLiteral("the extension is empty"));
    if (folders.dataHome.isEmpty() || folders.configHome.isEmpty())
        return failed(QStringLiteral("the user's data or config folder is unknown"));
    if (const QString reason = execUnreadableReason(programPath); !reason.isEmpty())
        return failed(reason);

    const QString ext = normalizedExtension(extension);
    const QString mimeType = mimeTypeFor(programName);
    const QString entryName = entryNameFor(programName);
    const QString privateId = desktopIdFor(programName);
    // An installed program brings its menu entry and the MIME type: the
    // default names that entry, and nothing of the user's own stays behind
    // when the package goes.
    const bool packaged = isPackagedProgram(programPath);
    const QString desktopId = packaged ? entryName + QStringLiteral(".desktop") : privateId;

    const QString mimeFolder = folders.dataHome + QStringLiteral("/mime");
    const QString packagePath = mimeFolder + QStringLiteral("/packages/") + entryName + QStringLiteral(".xml");
    const QByteArray package =
        mimePackageText(mimeType, programName + QStringLiteral(" file"), QStringLiteral("*") + ext, entryName);
    const QString applicationsFolder = folders.dataHome + QStringLiteral("/applications");
    const QString entryPath = applicationsFolder + u'/' + privateId;
    const QByteArray entry = desktopEntryText({programName, programPath, entryName, QStringList{mimeType}});
    QStringList renamedIds;
    if (packaged) {
        // What an earlier association of this program wrote goes: the user's
        // copy of the type and the hidden entry, each only when it is ours.
        if (QFileInfo(packagePath).isFile() && readSmallFile(packagePath) == package && !QFile::remove(packagePath))
            return failed(QStringLiteral("cannot remove the user's copy of the type %1").arg(packagePath));
        if (isOldAssociationEntry(entryPath, programName, entryName, mimeType)) {
            if (!QFile::remove(entryPath))
                return failed(QStringLiteral("cannot remove the old entry %1").arg(entryPath));
            renamedIds << privateId;
        }
    } else {
        if (!writeWholeFile(packagePath, package))
            return failed(QStringLiteral("cannot write %1").arg(packagePath));
        if (!writeWholeFile(entryPath, entry))
            return failed(QStringLiteral("cannot write %1").arg(entryPath));
    }

    // Older versions wrote the hidden entry as entryName.desktop, the ID of
    // the application-menu entry an installation brings, which it hid. That
    // entry goes, and the defaults that named it move to the new one.
    const QString oldId = entryName + QStringLiteral(".desktop");
    const QString oldEntryPath = applicationsFolder + u'/' + oldId;
    const bool oldEntryRemoved = isOldAssociationEntry(oldEntryPath, programName, entryName, mimeType);
    if (oldEntryRemoved && !QFile::remove(oldEntryPath))
        return failed(QStringLiteral("cannot remove the old entry %1").arg(oldEntryPath));
    if (oldEntryRemoved && oldId != desktopId)
        renamedIds << oldId;

    const QString defaultsPath = folders.configHome + QStringLiteral("/mimeapps.list");
    QByteArray defaults;
    if (QFileInfo::exists(defaultsPath)) {
        QFile file(defaultsPath);
        if (!file.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("cannot read %1").arg(defaultsPath));
        defaults = file.readAll();
    }
    // An earlier version also made its entries the default of the other
    // types of the extension: those claims go, the user's own stay.
    for (const QString& ours : renamedIds + QStringList{privateId, desktopId})
        defaults = withoutDefaultApplication(defaults, ours, mimeType);
    for (const QString& renamed : renamedIds)
        defaults = renameDefaultApplication(defaults, renamed, desktopId);
    // Only our own type: an XFig drawing stays with whatever opens XFig.
    if (!writeWholeFile(defaultsPath, mergeDefaultApplications(defaults, {{mimeType, desktopId}})))
        return failed(QStringLiteral("cannot write %1").arg(defaultsPath));

    const QString iconSource = packaged ? QString() : iconSourceFor(programPath, entryName);
    if (!iconSource.isEmpty()) {
        const QString iconPath =
            folders.dataHome + QStringLiteral("/icons/hicolor/256x256/apps/") + entryName + QStringLiteral(".png");
        QFile source(iconSource);
        if (!source.open(QIODevice::ReadOnly) || !writeWholeFile(iconPath, source.readAll()))
            return failed(QStringLiteral("cannot copy the icon %1 to %2").arg(iconSource, iconPath));
    }

    if (QFileInfo(mimeFolder).isDir()
        && tools.run(QStringLiteral("update-mime-database"), {mimeFolder}) == ToolRun::failed)
        return failed(QStringLiteral("update-mime-database failed on %1").arg(mimeFolder));
    if (QFileInfo(applicationsFolder).isDir()
        && tools.run(QStringLiteral("update-desktop-database"), {applicationsFolder}) == ToolRun::failed)
        return failed(QStringLiteral("update-desktop-database failed on %1").arg(applicationsFolder));
    return {true, {}};
}

AssociationResult AssociateFileType(const QString& programPath, const QString& extension)
{
    InstalledDesktopTools tools;
    return FileAssociation(XdgFolders::standard(), tools).associate(programPath, extension);
}

QString execUnreadableReason(const QString& programPath)
{
    const bool control = std::any_of(programPath.cbegin(), programPath.cend(),
                                     [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    // The path goes into the reason with its control characters written as
    // codes, so that the message shows them.
    const QString shown = QString::fromStdString(safeMessageText(programPath.toStdString()));
    if (control)
        return QStringLiteral("the program path \"%1\" holds a control character, which a desktop entry cannot hold")
            .arg(shown);
    if (programPath.contains(u'%'))
        return QStringLiteral("the program path \"%1\" holds '%', which desktops do not read back from an Exec line")
            .arg(shown);
    return {};
}

void reportAssociationFailure(const QString& reason)
{
    std::fprintf(stderr, "File Association FAILED: %s\n", reason.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString FileNameOfPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    QString name = trimBlanks(slash < 0 ? path : path.mid(slash + 1));
    if (name.endsWith(QChar(u'\0')))
        name.chop(1);
    return name;
}

} // namespace lobex
