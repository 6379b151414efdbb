#pragma once
// A read-only table whose whole content Ctrl+C copies as tab-separated text,
// heading line first, as the values window copies its table. A table that
// copies its selection copies only the rows selected, under the heading,
// and everything when no row is.

#include <QStringList>
#include <QTableWidget>

#include <vector>

namespace lobex {

class CopyableTable : public QTableWidget {
public:
    explicit CopyableTable(QWidget* parent = nullptr);

    // Replaces the heading and the rows; each row holds one text a column.
    void setContent(const QStringList& heading, const std::vector<QStringList>& rows);
    // Heading and rows, tab-separated, one line each.
    QString text() const;
    // What Ctrl+C copies: everything (the default), or the selected rows.
    void setCopiesSelection(bool on) { copiesSelection_ = on; }
    QString copiedText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString rowsText(const std::vector<int>& rows) const;

    bool copiesSelection_ = false;
};

} // namespace lobex
