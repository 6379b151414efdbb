#pragma once
// The Pattern Check window: the FCC directional-antenna rules a relative-field
// pattern is checked against, one row a rule (paragraph, rule, limit,
// measured value, azimuth, result, to whom it applies, note), and the
// 10-degree tabulation of the composite with every maximum and minimum; both
// copyable.

#include "core/FccChecks.h"

#include <QDialog>

class QLabel;

namespace lobex {

class CopyableTable;

class PatternCheckWindow : public QDialog {
    Q_OBJECT

public:
    explicit PatternCheckWindow(QWidget* parent = nullptr);

    // withReference: whether an authorized pattern was loaded to compare with.
    void setCheck(const FccCheck& check, bool withReference, char decimalPoint);

    QString summaryText() const;
    // Summary, rules and tabulation as text: what the Copy button copies.
    QString allText() const;
    CopyableTable* rulesTable() const { return rules_; }
    CopyableTable* tabulationTable() const { return tabulation_; }

private:
    QLabel* summary_ = nullptr;
    CopyableTable* rules_ = nullptr;
    CopyableTable* tabulation_ = nullptr;
};

} // namespace lobex
