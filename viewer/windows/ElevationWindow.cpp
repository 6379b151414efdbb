#include "ElevationWindow.h"

#include "core/NumberText.h"
#include "sheet/ElevationChart.h"
#include "sheet/SheetDevice.h"
#include "sheet/qt/PainterSheetSurface.h"
#include "viewer/check/CopyableTable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace lobex {

namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* addFigureLabel(QWidget* window, QVBoxLayout* layout, const char* name)
{
    auto* label = new QLabel(window);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

QString figureText(const char* name, const ElevationFigureText& figure)
{
    return QString::fromLatin1(name) + QStringLiteral(": ") + fromUtf8(figure.value) + QLatin1Char('\n') +
           fromUtf8(figure.meaning);
}

QString degreesText(double angle)
{
    return fromUtf8(plainNumberText(angle)) + QChar(0x00B0);
}

} // namespace

ElevationChartView::ElevationChartView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("elevationChart"));
    setMinimumSize(360, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ElevationChartView::setPattern(const ElevationPattern* pattern)
{
    pattern_ = pattern;
    update();
}

QSize ElevationChartView::sizeHint() const
{
    return {560, 340};
}

void ElevationChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The widget's own pixels are the chart's user units.
    PainterSheetSurface surface(painter, SheetDevice{});
    const ElevationPattern none;
    drawElevationChart(surface, pattern_ != nullptr ? *pattern_ : none, width(), height());
}

ElevationWindow::ElevationWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ElevationPattern"));
    setWindowTitle(QStringLiteral("Elevation Pattern"));
    auto* layout = new QVBoxLayout(this);

    auto* choice = new QHBoxLayout;
    auto* cutLabel = new QLabel(QStringLiteral("C&ut:"), this);
    cutChoice_ = new QComboBox(this);
    cutChoice_->setObjectName(QStringLiteral("cutChoice"));
    cutLabel->setBuddy(cutChoice_);
    choice->addWidget(cutLabel);
    choice->addWidget(cutChoice_, 1);
    layout->addLayout(choice);

    auto* body = new QHBoxLayout;
    chart_ = new ElevationChartView(this);
    chart_->setPattern(&pattern_);
    body->addWidget(chart_, 3);
    table_ = new CopyableTable(this);
    table_->setObjectName(QStringLiteral("elevationTable"));
    table_->setCopiesSelection(true);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A few hundred rows: one line of text each, not the style's roomy rows.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    auto* copyRows = new QAction(QStringLiteral("&Copy"), table_);
    copyRows->setObjectName(QStringLiteral("copyRows"));
    connect(copyRows, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(table_->copiedText()); });
    table_->addAction(copyRows);
    auto* selectAll = new QAction(QStringLiteral("Select &All"), table_);
    connect(selectAll, &QAction::triggered, table_, &QTableWidget::selectAll);
    table_->addAction(selectAll);
    body->addWidget(table_, 2);
    layout->addLayout(body, 1);

    tilt_ = addFigureLabel(this, layout, "tilt");
    nullFill_ = addFigureLabel(this, layout, "nullFill");
    extent_ = addFigureLabel(this, layout, "extent");

    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(QStringLiteral("&Copy"), this);
    copy->setObjectName(QStringLiteral("copy"));
    copy->setToolTip(QStringLiteral("Copies the rows selected in the table, or all of them"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    buttons->addStretch(1);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(table_->copiedText()); });
    connect(close, &QPushButton::clicked, this, &QDialog::hide);

    connect(cutChoice_, &QComboBox::currentIndexChanged, this, [this](int index) { showCut(index); });
    resize(960, 640);
    showCuts({});
}

void ElevationWindow::showCuts(const std::vector<ElevationCut>& cuts)
{
    cuts_ = cuts;
    {
        const QSignalBlocker quiet(cutChoice_);
        cutChoice_->clear();
        for (const std::string& name : elevationCutNames(cuts_))
            cutChoice_->addItem(fromUtf8(name));
    }
    cutChoice_->setEnabled(cuts_.size() > 1);
    showCut(cuts_.empty() ? -1 : 0);
}

int ElevationWindow::cutShown() const
{
    return cutChoice_->currentIndex();
}

void ElevationWindow::showCut(int index)
{
    const bool shown = index >= 0 && static_cast<std::size_t>(index) < cuts_.size();
    pattern_ = shown ? elevationPattern(cuts_[static_cast<std::size_t>(index)]) : ElevationPattern{};
    std::vector<QStringList> rows;
    for (const ElevationRow& row : elevationRows(pattern_))
        rows.push_back({fromUtf8(row.angle), fromUtf8(row.field), fromUtf8(row.decibels)});
    table_->setContent({QStringLiteral("Angle (\u00B0 below horizon)"), QStringLiteral("Relative field"),
                        QStringLiteral("dB")},
                       rows);
    // The angle and field as wide as they need, the dB column the rest.
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    if (!shown) {
        tilt_->setText(QStringLiteral("Beam tilt: none\nthe file holds no elevation cut"));
        nullFill_->setText(QStringLiteral("Null fill: none\nthe file holds no elevation cut"));
        extent_->clear();
    } else {
        tilt_->setText(figureText("Beam tilt", beamTiltText(pattern_)));
        nullFill_->setText(figureText("Null fill", nullFillText(pattern_)));
        const std::vector<ElevationPoint>& points = pattern_.points;
        if (points.empty())
            extent_->setText(QStringLiteral("The cut holds no point."));
        else
            extent_->setText(QStringLiteral("%1 points from %2 to %3, field over the cut's maximum; the chart shows "
                                        "%4 to %5.")
                             .arg(points.size())
                             .arg(degreesText(points.front().angle), degreesText(points.back().angle),
                                  degreesText(ElevationAngleAxis::first), degreesText(ElevationAngleAxis::last)));
    }
    chart_->update();
}

} // namespace lobex
