#include "Dialogs.h"

#include "desktop/WindowFrame.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>

namespace lobex {

QString dialogFilter(const QString& label, const QString& pattern)
{
    return label + QStringLiteral(" (") + pattern + QStringLiteral(")");
}

QString QtViewerDialogs::openFileName(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& folder)
{
    QFileDialog dialog(parent, title, folder, filter);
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
    return boxes_.message(parent, icon, title, text, buttons, defaultButton);
}

void QtViewerDialogs::messageWithDetails(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                         const QString& text, const QString& details)
{
    boxes_.messageWithDetails(parent, icon, title, text, details);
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

} // namespace lobex
