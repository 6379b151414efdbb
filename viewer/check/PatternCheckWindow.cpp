#include "PatternCheckWindow.h"

#include "CheckWindowParts.h"
#include "CopyableTable.h"

#include "core/PatternStatistics.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace lobex {

namespace {

using checkwindow::degrees;
using checkwindow::number;

QString withUnit(double value, const std::string& unit, char decimalPoint)
{
    QString text = number(value, decimalPoint);
    if (!unit.empty())
        text += QLatin1Char(' ') + QString::fromStdString(unit);
    return text;
}

QString azimuthText(const RuleResult& rule)
{
    if (!rule.azimuth)
        return {};
    QString text = degrees(*rule.azimuth);
    if (rule.secondAzimuth)
        text += QStringLiteral(" / ") + degrees(*rule.secondAzimuth);
    return text;
}

QString resultText(const RuleResult& rule)
{
    switch (rule.verdict) {
    case RuleVerdict::pass:
        return QStringLiteral("Pass");
    case RuleVerdict::fail:
        return QStringLiteral("Fail");
    case RuleVerdict::notChecked:
        return QStringLiteral("Not checked");
    case RuleVerdict::listed:
        return QStringLiteral("Listed");
    }
    return {};
}

} // namespace

PatternCheckWindow::PatternCheckWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PatternCheckWindow"));
    setWindowTitle(QStringLiteral("Pattern Check"));
    auto* layout = new QVBoxLayout(this);
    summary_ = checkwindow::addSummary(this, layout);
    summary_->setWordWrap(true);
    rules_ = new CopyableTable(this);
    rules_->setObjectName(QStringLiteral("rules"));
    // The short columns take their texts' width; the rule, to whom it
    // applies and the note share the rest and wrap, and each row is as tall
    // as its wrapped text, so that every column reads without scrolling
    // sideways.
    rules_->setWordWrap(true);
    rules_->setTextElideMode(Qt::ElideNone);
    rules_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(rules_, 3);
    auto* heading = new QLabel(
        QStringLiteral("Composite pattern every 10 degrees, 1.0 at the maximum, with every maximum and minimum:"), this);
    layout->addWidget(heading);
    tabulation_ = new CopyableTable(this);
    tabulation_->setObjectName(QStringLiteral("tabulation"));
    layout->addWidget(tabulation_, 2);

    checkwindow::addCopyCloseButtons(this, layout, [this] { return allText(); });
    // Room for the frame on a 1024 x 768 screen.
    resize(960, 680);
}

void PatternCheckWindow::setCheck(const FccCheck& check, bool withReference, char decimalPoint)
{
    QString summary = QStringLiteral("47 CFR 73.316, FM directional antennas. Composite: the larger of the horizontal "
                                     "and vertical field at each azimuth. ");
    summary += check.passes ? QStringLiteral("No rule that binds every directional antenna fails.")
                            : QStringLiteral("A rule that binds every directional antenna fails.");
    if (!withReference)
        summary += QStringLiteral(" The rules on the authorized pattern need a reference: Tools > Compare With...");
    summary_->setText(summary);

    std::vector<QStringList> rules;
    for (const RuleResult& rule : check.rules) {
        rules.push_back({QString::fromStdString(rule.paragraph), QString::fromStdString(rule.rule),
                         rule.limit ? withUnit(*rule.limit, rule.unit, decimalPoint) : QString(),
                         rule.measured ? withUnit(*rule.measured, rule.unit, decimalPoint) : QString(),
                         azimuthText(rule), resultText(rule), QString::fromStdString(rule.appliesTo),
                         QString::fromStdString(rule.note)});
    }
    rules_->setContent({QStringLiteral("Paragraph"), QStringLiteral("Rule"), QStringLiteral("Limit"),
                        QStringLiteral("Measured"), QStringLiteral("Azimuth"), QStringLiteral("Result"),
                        QStringLiteral("Applies to"), QStringLiteral("Note")},
                       rules);
    QHeaderView* columns = rules_->horizontalHeader();
    for (int column = 0; column < rules_->columnCount(); ++column) {
        const bool wraps = column == 1 || column == 6 || column == 7;
        columns->setSectionResizeMode(column, wraps ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }

    std::vector<QStringList> rows;
    for (const TabulationRow& row : check.tabulation)
        rows.push_back({degrees(row.azimuth), number(row.relativeField, decimalPoint),
                        QString::fromLatin1(tabulationKindText(row.kind))});
    tabulation_->setContent({QStringLiteral("Azimuth"), QStringLiteral("Relative Field"), QStringLiteral("Extremum")},
                            rows);
}

QString PatternCheckWindow::summaryText() const
{
    return summary_->text();
}

QString PatternCheckWindow::allText() const
{
    return summary_->text() + QStringLiteral("\n\n") + rules_->text() + QStringLiteral("\n") + tabulation_->text();
}

} // namespace lobex
