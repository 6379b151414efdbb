#include "AssocMarker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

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
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

} // namespace

const QByteArray AssocMarker::associatedLine = "*.fig files are associated to Lobex.exe.\r\n";
const QByteArray AssocMarker::notAssociatedLine = "*.fig files are not associated to Lobex.exe.\r\n";

AssocMarker::AssocMarker(QString programFolderPath, QString configFolderPath)
    : programFolder(std::move(programFolderPath)), configFolder(std::move(configFolderPath))
{
}

AssocMarker AssocMarker::forRunningProgram()
{
    return {QCoreApplication::applicationDirPath(),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Lobex")};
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
    return {inProgramFolder(), inConfigFolder()};
}

bool AssocMarker::exists() const
{
    return QFileInfo::exists(inProgramFolder()) || QFileInfo::exists(inConfigFolder());
}

std::optional<QString> AssocMarker::write(const QByteArray& content) const
{
    if (writeMarker(inProgramFolder(), content))
        return inProgramFolder();
    if (QDir().mkpath(configFolder) && writeMarker(inConfigFolder(), content))
        return inConfigFolder();
    return std::nullopt;
}

} // namespace lobex
