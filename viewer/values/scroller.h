#pragma once
// The values window: ten rows of azimuth, horizontal field and dB, vertical
// field and dB, scrolling through the 360 azimuths of the loaded pattern.
// The main window fills two text lists; the window rebuilds its table from
// them at every fill and whenever it becomes active, so scrolling shows the
// document as it is whatever window has the focus. Arrow, page, Home and End
// keys and the wheel over the rows scroll; Ctrl+C copies the whole table.

#include "viewer/values/ValuesTable.h"

#include <QDialog>
#include <QStringList>

#include <array>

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

    // The values as texts, index = azimuth: vertical in List1, horizontal in
    // List2. The only channel from the document to valuesTable.
    QStringList List1;
    QStringList List2;

    // Refills the lists from the document and writes the ten rows for
    // azimuths 0..9 with the document's values and dB texts.
    void fillFromDocument(const PatternDocument& document);
    void clearLists();
    // Sets the first azimuth shown; the rows follow.
    void setScrollPosition(int position);

    // The whole table as text: azimuth, horizontal value and dB, vertical
    // value and dB, tab-separated, one line per degree. What Ctrl+C copies.
    QString tableText() const;

    // The widest texts a cell of the table has to show in full.
    static const QStringList& widestCellTexts();
    // Width and height of the smallest cell, in this window's pixels.
    QSize smallestCellSize() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Row {
        QLabel* az = nullptr;
        QLabel* h = nullptr;
        QLabel* dbh = nullptr;
        QLabel* v = nullptr;
        QLabel* e = nullptr;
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
    QRect twipsRect(double left, double top, double width, double height) const;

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
