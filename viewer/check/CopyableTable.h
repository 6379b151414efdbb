#pragma once
// A read-only table whose whole content Ctrl+C copies as tab-separated text,
// heading line first, as the values window copies its table.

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

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace lobex
