#pragma once
// The Pattern Check window: the FCC directional-antenna rules a relative-field
// pattern is checked against, one row a rule (paragraph, rule, limit,
// measured value, azimuth, result, to whom it applies, note), and the
// 10-degree tabulation of the composite with every maximum and minimum; both
// copyable. The summary names the rules that fail and says how the figures
// were reached (normalization, tolerance, when an extremum counts, where
// the tabulation starts); two controls choose the tabulation's start (true
// north or the maximum) and the extremum threshold.

#include "core/FccChecks.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace lobex {

class CopyableTable;

class PatternCheckWindow : public QDialog {
    Q_OBJECT

public:
    explicit PatternCheckWindow(QWidget* parent = nullptr);

    // withReference: whether an authorized pattern was loaded to compare with.
    void setCheck(const FccCheck& check, bool withReference, char decimalPoint);
    // Checks the pattern (against the reference when given) with the
    // window's own options, and again whenever they change.
    void setPattern(const FieldArray& horizontal, const FieldArray& vertical, const FieldArray* reference,
                    char decimalPoint);
    // The tabulation start and extremum threshold the controls hold.
    CheckOptions options() const;
    QComboBox* tabulationStartBox() const { return start_; }
    QDoubleSpinBox* thresholdBox() const { return threshold_; }

    QString summaryText() const;
    // Summary, rules and tabulation as text: what the Copy button copies.
    QString allText() const;
    CopyableTable* rulesTable() const { return rules_; }
    CopyableTable* tabulationTable() const { return tabulation_; }

private:
    void recheck();

    QLabel* summary_ = nullptr;
    CopyableTable* rules_ = nullptr;
    QLabel* tabulationHeading_ = nullptr;
    CopyableTable* tabulation_ = nullptr;
    QComboBox* start_ = nullptr;
    QDoubleSpinBox* threshold_ = nullptr;
    // What setPattern was given, to check again with other options.
    struct Inputs {
        FieldArray horizontal;
        FieldArray vertical;
        std::optional<FieldArray> reference;
        char decimalPoint;
    };
    std::optional<Inputs> inputs_;
};

} // namespace lobex
