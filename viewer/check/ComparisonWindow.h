#pragma once
// The Comparison window: the loaded pattern against the reference, both
// normalized to 1.0 at their composite maximum, one row a degree (azimuth,
// horizontal, vertical, reference, and the difference in dB of each
// polarization to the reference, "null" at a null), scrollable and
// copyable, under the figures an engineer reads first: how both were
// normalized, the RMS ratios, the largest excess with its azimuth, the
// tolerance, and whether either polarization exceeds the reference.

#include "core/PatternComparison.h"

#include <QDialog>

class QLabel;

namespace lobex {

class CopyableTable;

class ComparisonWindow : public QDialog {
    Q_OBJECT

public:
    explicit ComparisonWindow(QWidget* parent = nullptr);

    // referenceName is shown as given (the reference file's name).
    void setComparison(const PatternComparison& comparison, const QString& referenceName, char decimalPoint);

    QString summaryText() const;
    // Summary and table as text: what the Copy button and Ctrl+C copy.
    QString tableText() const;
    CopyableTable* table() const { return table_; }

private:
    QLabel* summary_ = nullptr;
    CopyableTable* table_ = nullptr;
};

} // namespace lobex
