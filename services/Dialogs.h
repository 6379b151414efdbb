#pragma once
// The viewer's dialogs, behind an interface so that tests can answer them:
// the file dialogs, the input box and, from MessageBoxes, the message box.

#include "services/MessageBoxes.h"

#include <QString>

#include <optional>

class QWidget;

namespace lobex {

class ViewerDialogs : public MessageBoxes {
public:
    // Open one existing file, starting in folder (empty: the platform's
    // default); empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& folder) = 0;

    // Save dialog with overwrite confirmation; empty when cancelled. An empty
    // title leaves the platform's default.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& proposedName) = 0;

    // Input box; nothing when cancelled.
    virtual std::optional<QString> inputText(QWidget* parent, const QString& title, const QString& prompt,
                                             const QString& defaultText) = 0;
};

// A file dialog filter entry that shows exactly label and matches pattern
// ("Text Files *.txt" matching "*.txt"). The real dialogs hide the pattern
// part that Qt's filter syntax needs.
QString dialogFilter(const QString& label, const QString& pattern);

// The real dialogs: QFileDialog, QInputDialog and the message box of
// QtMessageBoxes.
class QtViewerDialogs final : public ViewerDialogs {
public:
    QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& folder) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& proposedName) override;
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    void messageWithDetails(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                            const QString& details) override;
    std::optional<QString> inputText(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& defaultText) override;

private:
    QtMessageBoxes boxes_;
};

} // namespace lobex
