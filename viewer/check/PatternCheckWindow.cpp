#include "PatternCheckWindow.h"

#include "CheckWindowParts.h"
#include "CopyableTable.h"

#include "core/PatternStatistics.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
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
    auto* controls = new QHBoxLayout;
    tabulationHeading_ = new QLabel(this);
    tabulationHeading_->setObjectName(QStringLiteral("tabulationHeading"));
    tabulationHeading_->setWordWrap(true);
    controls->addWidget(tabulationHeading_, 1);
    auto* startLabel = new QLabel(QStringLiteral("&0 degrees at:"), this);
    start_ = new QComboBox(this);
    start_->setObjectName(QStringLiteral("tabulationStart"));
    start_->addItem(QStringLiteral("True north"));
    start_->addItem(QStringLiteral("The maximum"));
    startLabel->setBuddy(start_);
    controls->addWidget(startLabel);
    controls->addWidget(start_);
    auto* thresholdLabel = new QLabel(QStringLiteral("E&xtremum threshold:"), this);
    threshold_ = new QDoubleSpinBox(this);
    threshold_->setObjectName(QStringLiteral("extremumThreshold"));
    threshold_->setDecimals(3);
    threshold_->setRange(0.001, 1.0);
    threshold_->setSingleStep(0.001);
    threshold_->setValue(defaultExtremumThreshold);
    thresholdLabel->setBuddy(threshold_);
    controls->addWidget(thresholdLabel);
    controls->addWidget(threshold_);
    layout->addLayout(controls);
    connect(start_, &QComboBox::currentIndexChanged, this, [this] { recheck(); });
    connect(threshold_, &QDoubleSpinBox::valueChanged, this, [this] { recheck(); });
    tabulation_ = new CopyableTable(this);
    tabulation_->setObjectName(QStringLiteral("tabulation"));
    layout->addWidget(tabulation_, 2);

    checkwindow::addCopyCloseButtons(this, layout, [this] { return allText(); });
    // Room for the frame on a 1024 x 768 screen.
    resize(960, 680);
}

CheckOptions PatternCheckWindow::options() const
{
    CheckOptions options;
    options.tabulationStart = start_->currentIndex() == 1 ? TabulationStart::maximum : TabulationStart::north;
    options.extremumThreshold = threshold_->value();
    return options;
}

void PatternCheckWindow::setPattern(const FieldArray& horizontal, const FieldArray& vertical,
                                    const FieldArray* reference, char decimalPoint)
{
    inputs_ = Inputs{horizontal, vertical, reference ? std::optional<FieldArray>(*reference) : std::nullopt,
                     decimalPoint};
    recheck();
}

void PatternCheckWindow::recheck()
{
    if (!inputs_)
        return;
    const FieldArray* reference = inputs_->reference ? &*inputs_->reference : nullptr;
    setCheck(checkPattern(inputs_->horizontal, inputs_->vertical, reference, options()), reference != nullptr,
             inputs_->decimalPoint);
}

void PatternCheckWindow::setCheck(const FccCheck& check, bool withReference, char decimalPoint)
{
    QString summary = QStringLiteral("47 CFR 73.316, FM directional antennas. Composite: the larger of the horizontal "
                                     "and vertical field at each azimuth. ");
    summary += QString::fromStdString(checkSummary(check));
    if (!withReference)
        summary += QStringLiteral(" The rules on the authorized pattern need a reference: Tools > Compare With...");
    summary += QLatin1Char('\n') + QString::fromStdString(checkNormalizationText(check, decimalPoint));
    if (withReference)
        summary += QLatin1Char(' ') + QString::fromStdString(toleranceText(decimalPoint));
    summary += QLatin1Char('\n') + QString::fromStdString(extremumRuleText(check, decimalPoint)) +
               QLatin1Char(' ') + QString::fromStdString(tabulationStartText(check));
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

    const bool fromMaximum = check.options.tabulationStart == TabulationStart::maximum;
    tabulationHeading_->setText(
        fromMaximum ? QStringLiteral("Composite pattern every 10 degrees from the maximum, 1.0 at the maximum, with every "
                                     "maximum and minimum:")
                    : QStringLiteral("Composite pattern every 10 degrees, 1.0 at the maximum, with every maximum and "
                                     "minimum:"));
    std::vector<QStringList> rows;
    for (const TabulationRow& row : check.tabulation) {
        QStringList cells;
        if (fromMaximum)
            cells << degrees(row.angle);
        cells << degrees(row.azimuth) << number(row.relativeField, decimalPoint)
              << QString::fromLatin1(tabulationKindText(row.kind));
        rows.push_back(cells);
    }
    QStringList heading;
    if (fromMaximum)
        heading << QStringLiteral("Angle From Maximum") << QStringLiteral("True Azimuth");
    else
        heading << QStringLiteral("Azimuth");
    heading << QStringLiteral("Relative Field") << QStringLiteral("Extremum");
    tabulation_->setContent(heading, rows);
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
