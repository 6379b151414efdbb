#include "ComparisonWindow.h"

#include "CopyableTable.h"

#include "viewer/core/NumberText.h"
#include "viewer/core/PatternStatistics.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lobex {

namespace {

QString number(double value, char decimalPoint)
{
    return QString::fromStdString(format0_000(value, decimalPoint));
}

QString degrees(int azimuth)
{
    return QString::number(azimuth) + QChar(0x00B0);
}

} // namespace

ComparisonWindow::ComparisonWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ComparisonWindow"));
    setWindowTitle(QStringLiteral("Comparison"));
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setTextFormat(Qt::PlainText);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(summary_);
    table_ = new CopyableTable(this);
    table_->setObjectName(QStringLiteral("table"));
    layout->addWidget(table_, 1);

    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(QStringLiteral("&Copy"), this);
    copy->setObjectName(QStringLiteral("copy"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    buttons->addStretch(1);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(tableText()); });
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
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
    lines << QStringLiteral("RMS ratio to the reference: horizontal ") + ratio(comparison.horizontalRmsRatio) +
                 QStringLiteral(", vertical ") + ratio(comparison.verticalRmsRatio);
    lines << QStringLiteral("Largest excess over the reference: ") + number(comparison.largestExcessDb, decimalPoint) +
                 QStringLiteral(" dB at ") + degrees(comparison.largestExcessAzimuth) +
                 (comparison.largestExcessPolarization == Polarization::horizontal ? QStringLiteral(" (horizontal)")
                                                                                   : QStringLiteral(" (vertical)"));
    lines << (comparison.exceedsReference ? QStringLiteral("The pattern exceeds the reference.")
                                          : QStringLiteral("The pattern stays within the reference."));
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
