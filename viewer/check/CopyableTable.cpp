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
    QStringList lines;
    QStringList heading;
    for (int column = 0; column < columnCount(); ++column)
        heading << horizontalHeaderItem(column)->text();
    lines << heading.join(QLatin1Char('\t'));
    for (int row = 0; row < rowCount(); ++row) {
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
        QApplication::clipboard()->setText(text());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace lobex
