#include "ComparisonWindow.h"

#include "CheckWindowParts.h"
#include "CopyableTable.h"

#include "core/PatternStatistics.h"

#include <QLabel>
#include <QVBoxLayout>

namespace lobex {

namespace {

using checkwindow::degrees;
using checkwindow::number;

} // namespace

ComparisonWindow::ComparisonWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ComparisonWindow"));
    setWindowTitle(QStringLiteral("Comparison"));
    auto* layout = new QVBoxLayout(this);
    summary_ = checkwindow::addSummary(this, layout);
    table_ = new CopyableTable(this);
    table_->setObjectName(QStringLiteral("table"));
    layout->addWidget(table_, 1);

    checkwindow::addCopyCloseButtons(this, layout, [this] { return tableText(); });
    resize(620, 480);
}

void ComparisonWindow::setComparison(const PatternComparison& comparison, const QString& referenceName,
                                     char decimalPoint)
{
    const auto ratio = [&](const std::optional<double>& value) {
        return value ? number(*value, decimalPoint) : QStringLiteral("none (the reference is 0)");
    };
    QStringList lines;
    lines << QStringLiteral("Reference: ") + referenceName;
    lines << QString::fromStdString(comparisonNormalizationText(comparison, decimalPoint));
    if (comparison.comparable) {
        lines << QStringLiteral("RMS ratio to the reference: horizontal ") + ratio(comparison.horizontalRmsRatio) +
                     QStringLiteral(", vertical ") + ratio(comparison.verticalRmsRatio);
        lines << QStringLiteral("Largest excess over the reference: ") +
                     number(comparison.largestExcess, decimalPoint) + QStringLiteral(" relative field (") +
                     number(comparison.largestExcessDb, decimalPoint) + QStringLiteral(" dB) at ") +
                     degrees(comparison.largestExcessAzimuth) +
                     (comparison.largestExcessPolarization == Polarization::horizontal
                          ? QStringLiteral(" (horizontal)")
                          : QStringLiteral(" (vertical)"));
        lines << QString::fromStdString(toleranceText(decimalPoint));
        lines << (comparison.exceedsReference ? QStringLiteral("The pattern exceeds the reference.")
                                              : QStringLiteral("The pattern stays within the reference."));
    }
    summary_->setText(lines.join(QLatin1Char('\n')));

    std::vector<QStringList> rows;
    rows.reserve(comparison.rows.size());
    for (const ComparisonRow& row : comparison.rows)
        rows.push_back({degrees(row.azimuth), number(row.horizontal, decimalPoint), number(row.vertical, decimalPoint),
                        number(row.reference, decimalPoint), number(row.horizontalDifferenceDb, decimalPoint),
                        number(row.verticalDifferenceDb, decimalPoint)});
    table_->setContent({QStringLiteral("Azimuth"), QStringLiteral("H Pat"), QStringLiteral("V Pat"),
                        QStringLiteral("Reference"), QStringLiteral("H dB to Ref"), QStringLiteral("V dB to Ref")},
                       rows);
}

QString ComparisonWindow::summaryText() const
{
    return summary_->text();
}

QString ComparisonWindow::tableText() const
{
    return summary_->text() + QStringLiteral("\n\n") + table_->text();
}

} // namespace lobex
