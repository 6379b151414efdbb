#pragma once
// The Elevation Pattern window (Tools menu): one elevation cut of the open
// file as a rectangular chart (sheet/ElevationChart.h) and as a table of its
// points, with its beam tilt and null fill, each with a line of what it
// means. A combo box chooses among the file's cuts, the first by default.
// Ctrl+C in the table, its context menu and the Copy button copy the rows
// selected (all of them when none is), tab-separated. Modeless; the main
// window refills it after every load.

#include "core/AntennaFacts.h"
#include "core/ElevationPattern.h"

#include <QDialog>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;

namespace lobex {

class CopyableTable;

// The chart of one cut, drawn through the sheet surface at the widget's size.
class ElevationChartView final : public QWidget {
public:
    explicit ElevationChartView(QWidget* parent = nullptr);
    void setPattern(const ElevationPattern* pattern);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ElevationPattern* pattern_ = nullptr;
};

class ElevationWindow : public QDialog {
public:
    explicit ElevationWindow(QWidget* parent = nullptr);

    // The cuts of the file just loaded; with none the window says that the
    // file holds no elevation cut.
    void showCuts(const std::vector<ElevationCut>& cuts);
    // The index of the cut shown; none without a cut.
    int cutShown() const;

private:
    void showCut(int index);

    std::vector<ElevationCut> cuts_;
    ElevationPattern pattern_;
    QComboBox* cutChoice_ = nullptr;
    ElevationChartView* chart_ = nullptr;
    QLabel* tilt_ = nullptr;
    QLabel* nullFill_ = nullptr;
    QLabel* extent_ = nullptr;
    CopyableTable* table_ = nullptr;
};

} // namespace lobex
