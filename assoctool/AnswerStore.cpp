#include "AnswerStore.h"

#include <QFile>
#include <QFileInfo>

namespace lobex::bindwell {

IniAnswerStore::IniAnswerStore()
    : settings(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Marlo"), QStringLiteral("Lobex"))
{
}

IniAnswerStore::IniAnswerStore(const QString& path)
    : settings(path, QSettings::IniFormat)
{
}

QString IniAnswerStore::filePath() const
{
    return settings.fileName();
}

std::optional<QString> IniAnswerStore::readString(const QString& name)
{
    // Picks up what another program wrote since.
    settings.sync();
    if (settings.status() != QSettings::NoError || !settings.contains(name))
        return std::nullopt;
    return settings.value(name).toString();
}

bool IniAnswerStore::write(const QString& name, const QVariant& value)
{
    settings.setValue(name, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool IniAnswerStore::writeString(const QString& name, const QString& value)
{
    return write(name, value);
}

bool IniAnswerStore::writeDword(const QString& name, quint32 value)
{
    return write(name, value);
}

bool IniAnswerStore::writeBinary(const QString& name, const QByteArray& value)
{
    return write(name, value);
}

bool IniAnswerStore::removeValue(const QString& name)
{
    settings.sync();
    if (!settings.contains(name))
        return false;
    settings.remove(name);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool IniAnswerStore::removeKey()
{
    settings.sync();
    if (!QFileInfo::exists(filePath()))
        return false;
    settings.clear();
    settings.sync();
    return settings.status() == QSettings::NoError && QFile::remove(filePath());
}

} // namespace lobex::bindwell
