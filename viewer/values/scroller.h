#pragma once
// The values window: ten rows of azimuth, horizontal field and dB, vertical
// field and dB, scrolling through the 360 azimuths of the loaded pattern.
// The main window hands it a table of rows; the window rebuilds its own table
// from them at every fill and whenever it becomes active, so scrolling shows
// the document as it is whatever window has the focus. Arrow, page, Home and End
// keys and the wheel over the rows scroll; Ctrl+C copies the whole table.

#include "viewer/values/ValuesTable.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <vector>

class QFont;
class QLabel;
class QPushButton;
class QScrollBar;

namespace lobex {

struct PatternDocument;

class scroller : public QDialog {
    Q_OBJECT

public:
    static constexpr int rowCount = 10;

    explicit scroller(QWidget* parent = nullptr);

    // The rows of a document, index = azimuth 0..359: each value as its
    // number text gives it, to 15 significant digits.
    static std::vector<ValuesRow> rowsOf(const PatternDocument& document);

    // The rows handed to the window, index = azimuth: the only channel from
    // the document to valuesTable, read at the next refresh. An azimuth
    // beyond the end reads as 0.
    void setRows(std::vector<ValuesRow> rows);
    const std::vector<ValuesRow>& rows() const { return valueRows_; }
    void clearRows();

    // Hands the window the document's rows and writes the ten rows for
    // azimuths 0..9 with the document's values and dB texts.
    void fillFromDocument(const PatternDocument& document);
    // Sets the first azimuth shown; the rows follow.
    void setScrollPosition(int position);
    // Scrolls so that the rows show an azimuth (0..359): as the first row
    // where the scroll range allows, else on the last page. The rows are
    // written from the table even when the position stays.
    void showAzimuth(int azimuth);

    // The whole table as text: azimuth, horizontal value and dB, vertical
    // value and dB, tab-separated, one line per degree. What Ctrl+C copies.
    QString tableText() const;

    // The widest texts a cell of the table has to show in full.
    static const QStringList& widestCellTexts();
    // Width and height of the smallest cell, in this window's pixels.
    QSize smallestCellSize() const;

    // A place and size in twips.
    struct TwipsBox {
        double left, top, width, height;
    };

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The five cells of a row, in the columns' order: azimuth, horizontal
    // field and dB, vertical field and dB.
    struct Row {
        std::array<QLabel*, 5> cells{};
        QLabel* az() const { return cells[0]; }
        QLabel* h() const { return cells[1]; }
        QLabel* dbh() const { return cells[2]; }
        QLabel* v() const { return cells[3]; }
        QLabel* e() const { return cells[4]; }
    };

    void createControls();
    void layoutRows();
    void writeRow(int row, int azimuth, double horizontal, const QString& horizontalDb, double vertical,
                  const QString& verticalDb);
    void refreshValuesTable();
    void showRows();
    QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text);
    QFont cellFont() const;
    bool scrollByKey(const QKeyEvent& event);
    void forwardWheel(QWheelEvent* event);
    QRect twipsRect(const TwipsBox& box) const;

    std::vector<ValuesRow> valueRows_;
    ValuesTable valuesTable;
    QWidget* Panel3D1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    std::array<Row, rowCount> rows_{};
    QScrollBar* VScroll1 = nullptr;
    QPushButton* Command1 = nullptr;
    bool forwardingWheel_ = false;
};

} // namespace lobex
