#include "ViewerServices.h"

#include "desktop/WindowFrame.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QSettings>
#include <QUrl>

#include <memory>

namespace lobex {

QString dialogFilter(const QString& label, const QString& pattern)
{
    return label + QStringLiteral(" (") + pattern + QStringLiteral(")");
}

QString QtViewerDialogs::openFileName(QWidget* parent, const QString& title, const QString& filter)
{
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtViewerDialogs::saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& proposedName)
{
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QMessageBox::StandardButton QtViewerDialogs::message(QWidget* parent, QMessageBox::Icon icon,
                                                     const QString& title, const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void QtViewerDialogs::messageWithDetails(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                         const QString& text, const QString& details)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setDetailedText(details);
    box.exec();
}

std::optional<QString> QtViewerDialogs::inputText(QWidget* parent, const QString& title, const QString& prompt,
                                                  const QString& defaultText)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // A short prompt makes a narrow box whose title bar cuts the caption.
    // The box's layout keeps the box at its contents' size, so the text
    // field is what widens.
    if (auto* field = dialog.findChild<QLineEdit*>()) {
        const QMargins margins = dialog.layout() != nullptr ? dialog.layout()->contentsMargins() : QMargins();
        field->setMinimumWidth(widthForWholeCaption(dialog) - margins.left() - margins.right());
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

namespace {

constexpr auto sheetZoomKey = "Sheet/ZoomPercent";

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

bool DesktopShell::openUrl(const QString& address)
{
    return QDesktopServices::openUrl(QUrl(address));
}

} // namespace lobex
