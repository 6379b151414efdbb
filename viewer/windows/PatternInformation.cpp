#include "PatternInformation.h"

#include "viewer/check/CheckWindowParts.h"
#include "viewer/check/CopyableTable.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace lobex {

PatternInformation::PatternInformation(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PatternInformation"));
    setWindowTitle(QStringLiteral("Pattern Information"));
    table_ = new CopyableTable(this);
    table_->setObjectName(QStringLiteral("informationTable"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    // Ctrl+C in the table and the Copy button both copy every row, whatever
    // is selected, as the check windows do.
    checkwindow::addCopyCloseButtons(this, layout, [this] { return table_->text(); });
    resize(420, 340);
}

void PatternInformation::showFacts(const SourceFacts& facts, const std::string& fileName,
                                   const std::vector<std::pair<std::string, std::string>>& figures)
{
    auto listed = sourceFactsRows(facts, fileName);
    listed.insert(listed.end(), figures.begin(), figures.end());
    std::vector<QStringList> rows;
    for (const auto& [item, value] : listed)
        rows.push_back({QString::fromStdString(item), QString::fromStdString(value)});
    table_->setContent({QStringLiteral("Item"), QStringLiteral("Value")}, rows);
    table_->horizontalHeader()->setStretchLastSection(true);
}

} // namespace lobex
