#pragma once
// The platform services the viewer's windows use, behind small interfaces so
// that tests can answer dialogs and catch opened addresses.

#include <QMessageBox>
#include <QPoint>
#include <QString>

#include <optional>

class QWidget;

namespace lobex {

class ViewerDialogs {
public:
    virtual ~ViewerDialogs() = default;

    // Open one existing file; empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filter) = 0;

    // Save dialog with overwrite confirmation; empty when cancelled. An empty
    // title leaves the platform's default.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& proposedName) = 0;

    // Message box; returns the button pressed.
    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                const QString& text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) = 0;

    // A box with the OK button only, the given text and a detailed text
    // that the user can unfold.
    virtual void messageWithDetails(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, const QString& details) = 0;

    // Input box; nothing when cancelled.
    virtual std::optional<QString> inputText(QWidget* parent, const QString& title, const QString& prompt,
                                             const QString& defaultText) = 0;
};

// A file dialog filter entry that shows exactly label and matches pattern
// ("Text Files *.txt" matching "*.txt"). The real dialogs hide the pattern
// part that Qt's filter syntax needs.
QString dialogFilter(const QString& label, const QString& pattern);

// Opening a web address with the desktop's default handler.
class Shell {
public:
    virtual ~Shell() = default;
    virtual bool openUrl(const QString& address) = 0;
};

// What the viewer keeps for its user from one run to the next.
class ViewerPreferences {
public:
    virtual ~ViewerPreferences() = default;
    // The sheet's zoom in percent; nothing when none was kept or what was
    // kept is not a whole number.
    virtual std::optional<int> sheetZoomPercent() const = 0;
    // False when the store could not be written.
    virtual bool setSheetZoomPercent(int percent) = 0;
    // Where the user left a side window (its frame's top-left corner on the
    // screen), by the window's name; nothing when none was kept or what was
    // kept is not two whole numbers.
    virtual std::optional<QPoint> windowPlace(const QString& window) const = 0;
    // False when the store could not be written.
    virtual bool setWindowPlace(const QString& window, QPoint frameTopLeft) = 0;
};

// The user's INI file in the XDG config folder (Marlo/Lobex.ini), or a
// file of the caller's choice.
class IniViewerPreferences final : public ViewerPreferences {
public:
    IniViewerPreferences();
    explicit IniViewerPreferences(const QString& path);
    std::optional<int> sheetZoomPercent() const override;
    bool setSheetZoomPercent(int percent) override;
    std::optional<QPoint> windowPlace(const QString& window) const override;
    bool setWindowPlace(const QString& window, QPoint frameTopLeft) override;

private:
    QString path_; // empty: the user's own file
};

// The real dialogs: QFileDialog, QMessageBox, QInputDialog.
class QtViewerDialogs final : public ViewerDialogs {
public:
    QString openFileName(QWidget* parent, const QString& title, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& proposedName) override;
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    void messageWithDetails(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                            const QString& details) override;
    std::optional<QString> inputText(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& defaultText) override;
};

// QDesktopServices::openUrl.
class DesktopShell final : public Shell {
public:
    bool openUrl(const QString& address) override;
};

} // namespace lobex
