#include "Preferences.h"

#include <QSettings>

#include <memory>

namespace lobex {

namespace {

constexpr auto sheetZoomKey = "Sheet/ZoomPercent";
constexpr auto patternFolderKey = "Dialogs/PatternFolder";

std::unique_ptr<QSettings> openPreferences(const QString& path)
{
    if (path.isEmpty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Marlo"),
                                           QStringLiteral("Lobex"));
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

} // namespace

IniViewerPreferences::IniViewerPreferences() = default;

IniViewerPreferences::IniViewerPreferences(const QString& path) : path_(path) {}

std::optional<int> IniViewerPreferences::sheetZoomPercent() const
{
    const auto settings = openPreferences(path_);
    if (settings->status() != QSettings::NoError || !settings->contains(QLatin1String(sheetZoomKey)))
        return std::nullopt;
    bool ok = false;
    const int percent = settings->value(QLatin1String(sheetZoomKey)).toString().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return percent;
}

bool IniViewerPreferences::setSheetZoomPercent(int percent)
{
    const auto settings = openPreferences(path_);
    settings->setValue(QLatin1String(sheetZoomKey), percent);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

std::optional<QString> IniViewerPreferences::patternFolder() const
{
    const auto settings = openPreferences(path_);
    if (settings->status() != QSettings::NoError || !settings->contains(QLatin1String(patternFolderKey)))
        return std::nullopt;
    return settings->value(QLatin1String(patternFolderKey)).toString();
}

bool IniViewerPreferences::setPatternFolder(const QString& folder)
{
    const auto settings = openPreferences(path_);
    settings->setValue(QLatin1String(patternFolderKey), folder);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

// A side window's place: "Windows/<name>" holding "x,y" of its frame.
std::optional<QPoint> IniViewerPreferences::windowPlace(const QString& window) const
{
    const auto settings = openPreferences(path_);
    const QString key = QStringLiteral("Windows/") + window;
    if (settings->status() != QSettings::NoError || !settings->contains(key))
        return std::nullopt;
    const QStringList parts = settings->value(key).toStringList().join(QLatin1Char(',')).split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool xOk = false;
    bool yOk = false;
    const int x = parts[0].trimmed().toInt(&xOk);
    const int y = parts[1].trimmed().toInt(&yOk);
    if (!xOk || !yOk)
        return std::nullopt;
    return QPoint(x, y);
}

bool IniViewerPreferences::setWindowPlace(const QString& window, QPoint frameTopLeft)
{
    const auto settings = openPreferences(path_);
    settings->setValue(QStringLiteral("Windows/") + window,
                       QStringLiteral("%1,%2").arg(frameTopLeft.x()).arg(frameTopLeft.y()));
    settings->sync();
    return settings->status() == QSettings::NoError;
}

} // namespace lobex
