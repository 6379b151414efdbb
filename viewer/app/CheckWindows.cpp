#include "CheckWindows.h"

#include "core/FccChecks.h"
#include "core/NumberText.h"
#include "core/PatternComparison.h"
#include "core/PatternLoader.h"
#include "viewer/check/ComparisonWindow.h"
#include "viewer/check/PatternCheckWindow.h"
#include "services/Dialogs.h"
#include "text/MessageText.h"

#include <QFile>
#include <QFileInfo>

#include <variant>

namespace lobex {

namespace {

void bringUp(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

CheckWindows::CheckWindows(QWidget& owner, ViewerDialogs& dialogs, const PatternDocument& document)
    : owner_(owner), dialogs_(dialogs), document_(document)
{
}

bool CheckWindows::loadReference(const QString& fileName)
{
    LoadResult result = loadPatternFile(QFile::encodeName(fileName).toStdString(), PatternDocument());
    if (const auto* error = std::get_if<LoadError>(&result)) {
        dialogs_.message(&owner_, QMessageBox::Warning, QStringLiteral("Compare With"),
                         QString::fromStdString(error->message), QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
    const FieldArray reference = referenceField(std::get<LoadSuccess>(result).document);
    if (!hasFieldAboveZero(fieldMaximum(reference))) {
        // Nothing can be normalized or held against a reference of nulls.
        dialogs_.message(&owner_, QMessageBox::Warning, QStringLiteral("Compare With"),
                         QStringLiteral("The reference \"%1\" has no value above 0: there is nothing to compare "
                                        "with.")
                             .arg(QString::fromStdString(safeMessageText(QFileInfo(fileName).fileName().toStdString()))),
                         QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
    reference_ = reference;
    referenceName_ = QFileInfo(fileName).fileName();
    return true;
}

void CheckWindows::clearReference()
{
    reference_.reset();
    referenceName_.clear();
    if (comparison_)
        comparison_->hide();
    refresh();
}

void CheckWindows::showComparison()
{
    if (!reference_)
        return;
    if (!comparison_)
        comparison_ = new ComparisonWindow(&owner_);
    refresh();
    show(*comparison_, QStringLiteral("Comparison"));
}

void CheckWindows::showPatternCheck()
{
    if (!check_)
        check_ = new PatternCheckWindow(&owner_);
    refresh();
    show(*check_, QStringLiteral("PatternCheck"));
}

void CheckWindows::refresh()
{
    const char decimalPoint = userDecimalSeparator();
    const FieldArray* reference = reference_ ? &*reference_ : nullptr;
    if (comparison_ && reference) {
        comparison_->setComparison(comparePatterns(document_.horizontalField, document_.verticalField, *reference),
                                   referenceName_, decimalPoint);
        comparison_->setWindowTitle(QStringLiteral("Comparison - ") + patternName_);
    }
    if (check_) {
        check_->setPattern(document_.horizontalField, document_.verticalField, reference, decimalPoint);
        check_->setWindowTitle(QStringLiteral("Pattern Check - ") + patternName_);
    }
}

void CheckWindows::show(QWidget& window, const QString& name)
{
    if (showWindow_)
        showWindow_(window, name);
    else
        bringUp(window);
}

void CheckWindows::close()
{
    if (comparison_)
        comparison_->close();
    if (check_)
        check_->close();
}

ComparisonWindow* CheckWindows::comparisonWindow() const
{
    return comparison_;
}

PatternCheckWindow* CheckWindows::patternCheckWindow() const
{
    return check_;
}

} // namespace lobex
