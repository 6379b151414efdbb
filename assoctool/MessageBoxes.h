#pragma once
// The association tool's one kind of message box, behind an interface so
// that tests can answer it.

#include <QString>

class QWidget;

namespace lobex::bindwell {

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A box with the OK button only and no icon; returns once it is closed.
    virtual void show(QWidget* parent, const QString& title, const QString& text) = 0;
    // The same with a detailed text that the user can unfold.
    virtual void showWithDetails(QWidget* parent, const QString& title, const QString& text,
                                 const QString& details) = 0;
};

class QtMessageBoxes final : public MessageBoxes {
public:
    void show(QWidget* parent, const QString& title, const QString& text) override;
    void showWithDetails(QWidget* parent, const QString& title, const QString& text,
                         const QString& details) override;
};

} // namespace lobex::bindwell
