#pragma once
// The one message box of the suite's windows, behind an interface so that
// tests can answer it and read what it would have shown. The viewer's
// windows, its Print command and the association tool all show their boxes
// through it.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace lobex {

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // A box with the given buttons; returns the button pressed.
    // QMessageBox::NoButton as defaultButton leaves the choice to Qt.
    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                const QString& text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) = 0;

    // A box with the OK button only, the given text and a detailed text
    // that the user can unfold.
    virtual void messageWithDetails(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, const QString& details) = 0;
};

// The real boxes: a modal QMessageBox.
class QtMessageBoxes final : public MessageBoxes {
public:
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    void messageWithDetails(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                            const QString& details) override;
};

} // namespace lobex
