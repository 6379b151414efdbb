#pragma once
// The reference pattern the sheet is compared with, and the two windows that
// hold the shown pattern against it and against the FCC rules: the
// Comparison window and the Pattern Check window. The reference stays as
// loaded: rotation and scaling change the document only.

#include "core/PatternDocument.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace lobex {

class ComparisonWindow;
class PatternCheckWindow;
class ViewerDialogs;

class CheckWindows {
public:
    // The windows open over owner; document is the shown pattern, read at
    // every refresh.
    CheckWindows(QWidget& owner, ViewerDialogs& dialogs, const PatternDocument& document);

    // Loads the reference from a file; a file that cannot be read, or whose
    // pattern has no value above 0, is reported in a message box titled
    // "Compare With", and the reference stays as it was. True when loaded.
    bool loadReference(const QString& fileName);
    void clearReference();
    // The reference as loaded (its composite), if any, and its file's name.
    const std::optional<FieldArray>& reference() const { return reference_; }
    const QString& referenceName() const { return referenceName_; }
    // How a window is brought up, by its name (the main window places it
    // beside the sheet); by default it is shown where it was.
    void setShowWindow(std::function<void(QWidget&, const QString&)> show) { showWindow_ = std::move(show); }
    // The pattern's name in the windows' titles.
    void setPatternName(const QString& name) { patternName_ = name; }

    // Shows the Comparison window, when there is a reference, or the Pattern
    // Check window, brought up to the document.
    void showComparison();
    void showPatternCheck();
    // Brings the open windows up to the document and the reference.
    void refresh();
    void close();

    ComparisonWindow* comparisonWindow() const;
    PatternCheckWindow* patternCheckWindow() const;

private:
    void show(QWidget& window, const QString& name);

    QWidget& owner_;
    ViewerDialogs& dialogs_;
    const PatternDocument& document_;
    std::optional<FieldArray> reference_;
    QString referenceName_;
    QString patternName_;
    std::function<void(QWidget&, const QString&)> showWindow_;
    QPointer<ComparisonWindow> comparison_;
    QPointer<PatternCheckWindow> check_;
};

} // namespace lobex
