#include "CheckWindowParts.h"

#include "core/FccChecks.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lobex::checkwindow {

QString number(double value, char decimalPoint)
{
    return QString::fromStdString(checkFigureText(value, decimalPoint));
}

QString degrees(int azimuth)
{
    return QString::number(azimuth) + QChar(0x00B0);
}

QLabel* addSummary(QDialog* window, QVBoxLayout* layout)
{
    auto* summary = new QLabel(window);
    summary->setObjectName(QStringLiteral("summary"));
    summary->setTextFormat(Qt::PlainText);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(summary);
    return summary;
}

void addCopyCloseButtons(QDialog* window, QVBoxLayout* layout, std::function<QString()> copiedText)
{
    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(QStringLiteral("&Copy"), window);
    copy->setObjectName(QStringLiteral("copy"));
    auto* close = new QPushButton(QStringLiteral("Close"), window);
    close->setObjectName(QStringLiteral("close"));
    buttons->addStretch(1);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    QObject::connect(copy, &QPushButton::clicked, window,
                     [copiedText = std::move(copiedText)] { QApplication::clipboard()->setText(copiedText()); });
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::hide);
}

} // namespace lobex::checkwindow
