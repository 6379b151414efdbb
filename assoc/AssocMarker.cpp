/*
 * Records that the association question was answered, as a small text file. write() tries the
 * program's folder first and falls back to the config folder, while exists() and locations() use
 * the same two paths, so that a marker written to either is found again. The installed flag, fixed
 * at construction, takes the program's folder out of all three.
 */
#include "AssocMarker.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <unistd.h>

namespace lobex {

namespace {

QString markerIn(const QString& folder)
{
    // A folder ending in '/' (the root) takes the name without a second '/'.
    return folder.endsWith(u'/') ? folder + QStringLiteral("assoc.txt") : folder + QStringLiteral("/assoc.txt");
}

bool writeMarker(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    // Lets a writable marker be updated in a folder that admits no new files, where QSaveFile
    // could not create its temporary file; such a write is not atomic.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A failed write() needs no check of its own: QSaveFile remembers the error and commit() then
    // returns false.
    file.write(content);
    return file.commit();
}

} // namespace

const QByteArray AssocMarker::associatedLine = "*.fig files are associated to Lobex.exe.\r\n";
const QByteArray AssocMarker::notAssociatedLine = "*.fig files are not associated to Lobex.exe.\r\n";

AssocMarker::AssocMarker(QString programFolderPath, QString configFolderPath, bool installed)
    : programFolder(std::move(programFolderPath)), configFolder(std::move(configFolderPath)),
      installedProgram(installed)
{
}

AssocMarker AssocMarker::forRunningProgram()
{
    const QString folder = QCoreApplication::applicationDirPath();
    return {folder, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Lobex"),
            isInstalledFolder(folder, QStringLiteral(LOBEX_INSTALL_BINDIR))};
}

bool AssocMarker::isInstalledFolder(const QString& programFolder, const QString& installedFolder)
{
    const QString folder = QFileInfo(programFolder).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist; without this return, a missing
    // folder would equal a missing /usr/local/bin below.
    if (folder.isEmpty())
        return false;
    for (const QString& installed : {installedFolder, QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin"),
                                     QStringLiteral("/bin")}) {
        if (!installed.isEmpty() && QFileInfo(installed).canonicalFilePath() == folder)
            return true;
    }
    // access() gives 0 when the user may write, so a failed check counts as installed too.
    return ::access(QFile::encodeName(folder).constData(), W_OK) != 0;
}

QString AssocMarker::inProgramFolder() const
{
    return markerIn(programFolder);
}

QString AssocMarker::inConfigFolder() const
{
    return markerIn(configFolder);
}

QStringList AssocMarker::locations() const
{
    if (installedProgram)
        return {inConfigFolder()};
    return {inProgramFolder(), inConfigFolder()};
}

bool AssocMarker::exists() const
{
    return (!installedProgram && QFileInfo::exists(inProgramFolder())) || QFileInfo::exists(inConfigFolder());
}

std::optional<QString> AssocMarker::write(const QByteArray& content) const
{
    if (!installedProgram && writeMarker(inProgramFolder(), content))
        return inProgramFolder();
    // mkpath() also succeeds when the folder already exists.
    if (QDir().mkpath(configFolder) && writeMarker(inConfigFolder(), content))
        return inConfigFolder();
    return std::nullopt;
}

} // namespace lobex
