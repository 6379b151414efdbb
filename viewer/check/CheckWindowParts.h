#pragma once
// What the Comparison and Pattern Check windows are built from alike: the
// figures in their tables, the summary above them and the Copy and Close
// buttons below.

#include <QString>

#include <functional>

class QDialog;
class QLabel;
class QVBoxLayout;

namespace lobex::checkwindow {

// A field or dB figure with three decimals and the given decimal point;
// "null" where a null (0) leaves it unbounded or undefined.
QString number(double value, char decimalPoint);
// An azimuth with the degree sign.
QString degrees(int azimuth);

// The plain-text, selectable summary label, added to the layout.
QLabel* addSummary(QDialog* window, QVBoxLayout* layout);

// The button row: Copy puts what copiedText returns on the clipboard, Close
// hides the window.
void addCopyCloseButtons(QDialog* window, QVBoxLayout* layout, std::function<QString()> copiedText);

} // namespace lobex::checkwindow
