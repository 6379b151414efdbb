#include "PatternInformation.h"

#include "viewer/check/CheckWindowParts.h"
#include "viewer/check/CopyableTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>

namespace lobex {

PatternInformation::PatternInformation(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PatternInformation"));
    setWindowTitle(QStringLiteral("Pattern Information"));
    table_ = new CopyableTable(this);
    table_->setObjectName(QStringLiteral("informationTable"));
    auto* layout = new QVBoxLayout(this);
    auto* frequency = new QHBoxLayout;
    frequencyLabel_ = new QLabel(QStringLiteral("&Frequency read:"), this);
    frequencyChoice_ = new QComboBox(this);
    frequencyChoice_->setObjectName(QStringLiteral("frequencyChoice"));
    frequencyLabel_->setBuddy(frequencyChoice_);
    frequency->addWidget(frequencyLabel_);
    frequency->addWidget(frequencyChoice_, 1);
    layout->addLayout(frequency);
    frequencyLabel_->hide();
    frequencyChoice_->hide();
    connect(frequencyChoice_, &QComboBox::activated, this, [this](int index) { chooseFrequency(index); });
    layout->addWidget(table_);
    // Ctrl+C in the table and the Copy button both copy every row, whatever
    // is selected, as the check windows do.
    checkwindow::addCopyCloseButtons(this, layout, [this] { return table_->text(); });
    resize(420, 340);
}

void PatternInformation::showFacts(const SourceFacts& facts, const std::string& fileName, std::string_view comments,
                                   const std::vector<std::pair<std::string, std::string>>& figures)
{
    auto listed = sourceFactsRows(facts, fileName, comments);
    listed.insert(listed.end(), figures.begin(), figures.end());
    std::vector<QStringList> rows;
    for (const auto& [item, value] : listed)
        rows.push_back({QString::fromStdString(item), QString::fromStdString(value)});
    table_->setContent({QStringLiteral("Item"), QStringLiteral("Value")}, rows);
    table_->horizontalHeader()->setStretchLastSection(true);

    frequencies_ = facts.frequencies;
    frequencyUsed_ = facts.frequencyUsed;
    frequencyChoice_->clear();
    for (const HeldFrequency& held : frequencies_)
        frequencyChoice_->addItem(QString::fromStdString(held.text) + QStringLiteral(" MHz"));
    if (frequencyUsed_ < frequencies_.size())
        frequencyChoice_->setCurrentIndex(static_cast<int>(frequencyUsed_));
    const bool several = frequencies_.size() > 1;
    frequencyLabel_->setVisible(several);
    frequencyChoice_->setVisible(several);
}

void PatternInformation::setFrequencyChosen(std::function<void(double)> chosen)
{
    frequencyChosen_ = std::move(chosen);
}

void PatternInformation::chooseFrequency(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= frequencies_.size() ||
        static_cast<std::size_t>(index) == frequencyUsed_ || !frequencyChosen_)
        return;
    // The reload refills this window and its combo box: it runs once the
    // box's signal has returned.
    const double megahertz = frequencies_[static_cast<std::size_t>(index)].megahertz;
    QMetaObject::invokeMethod(
        this, [this, megahertz] { frequencyChosen_(megahertz); }, Qt::QueuedConnection);
}

} // namespace lobex
