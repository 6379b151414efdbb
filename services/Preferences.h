#pragma once
// What the viewer keeps for its user from one run to the next, behind an
// interface so that tests keep it in memory.

#include <QPoint>
#include <QString>

#include <optional>

namespace lobex {

class ViewerPreferences {
public:
    virtual ~ViewerPreferences() = default;
    // The sheet's zoom in percent; nothing when none was kept or what was
    // kept is not a whole number.
    virtual std::optional<int> sheetZoomPercent() const = 0;
    // False when the store could not be written.
    virtual bool setSheetZoomPercent(int percent) = 0;
    // The folder of the last pattern file chosen in the open or compare
    // dialog; nothing when none was kept.
    virtual std::optional<QString> patternFolder() const = 0;
    virtual bool setPatternFolder(const QString& folder) = 0;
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
    std::optional<QString> patternFolder() const override;
    bool setPatternFolder(const QString& folder) override;
    std::optional<QPoint> windowPlace(const QString& window) const override;
    bool setWindowPlace(const QString& window, QPoint frameTopLeft) override;

private:
    QString path_; // empty: the user's own file
};

} // namespace lobex
