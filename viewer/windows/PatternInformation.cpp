#include "PatternInformation.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lobex {

PatternInformation::PatternInformation(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PatternInformation"));
    setWindowTitle(QStringLiteral("Pattern Information"));
    table_ = new QTableWidget(0, 2, this);
    table_->setObjectName(QStringLiteral("informationTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Value")});
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    resize(420, 320);
}

void PatternInformation::showFacts(const SourceFacts& facts, const std::string& fileName,
                                   const std::vector<std::pair<std::string, std::string>>& figures)
{
    auto rows = sourceFactsRows(facts, fileName);
    rows.insert(rows.end(), figures.begin(), figures.end());
    table_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        table_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(rows[i].first)));
        table_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(rows[i].second)));
    }
    table_->resizeColumnToContents(0);
}

} // namespace lobex
