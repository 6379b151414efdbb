#include "CopyableTable.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>

namespace lobex {

CopyableTable::CopyableTable(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    setWordWrap(false);
}

void CopyableTable::setContent(const QStringList& heading, const std::vector<QStringList>& rows)
{
    clear();
    setColumnCount(static_cast<int>(heading.size()));
    setHorizontalHeaderLabels(heading);
    setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const QStringList& texts = rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < columnCount() && column < texts.size(); ++column)
            setItem(row, column, new QTableWidgetItem(texts[column]));
    }
    resizeColumnsToContents();
}

QString CopyableTable::text() const
{
    std::vector<int> rows(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row)
        rows[static_cast<std::size_t>(row)] = row;
    return rowsText(rows);
}

QString CopyableTable::copiedText() const
{
    if (!copiesSelection_)
        return text();
    std::vector<int> rows;
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            const QTableWidgetItem* cell = item(row, column);
            if (cell != nullptr && cell->isSelected()) {
                rows.push_back(row);
                break;
            }
        }
    }
    return rows.empty() ? text() : rowsText(rows);
}

QString CopyableTable::rowsText(const std::vector<int>& rows) const
{
    QStringList lines;
    QStringList heading;
    for (int column = 0; column < columnCount(); ++column)
        heading << horizontalHeaderItem(column)->text();
    lines << heading.join(QLatin1Char('\t'));
    for (int row : rows) {
        QStringList cells;
        for (int column = 0; column < columnCount(); ++column) {
            const QTableWidgetItem* cell = item(row, column);
            cells << (cell ? cell->text() : QString());
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void CopyableTable::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(copiedText());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace lobex
