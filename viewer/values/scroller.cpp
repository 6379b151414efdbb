#include "scroller.h"

#include "desktop/WindowFrame.h"

#include "geometry/Twips.h"
#include "core/NumberText.h"
#include "core/PatternDocument.h"
#include "core/PatternStatistics.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <string>

namespace lobex {

namespace {

constexpr int azimuthCount = 360;
constexpr QChar degreeSign(0xB0);
const QColor red(255, 0, 0);
const QColor black(0, 0, 0);
const QColor white(255, 255, 255);
const QColor panelGrey(64, 64, 64);

// The table's geometry in twips: the window's place and size (taken as
// the client area, so that the Close button along the bottom stays inside
// the window), the panel, the scroll bar and the button, the column heads'
// row and the ten rows of cells.
using TwipsBox = scroller::TwipsBox;
constexpr TwipsBox windowBox{3960, 1635, 3900, 3150};
constexpr TwipsBox panelBox{0, 0, 3960, 2910};
constexpr TwipsBox scrollBarBox{3660, 60, 225, 2800};
constexpr TwipsBox closeButtonBox{5, 2880, 3900, 255};
constexpr double cellWidth = 700;
constexpr double headTop = 60;
constexpr double headHeight = 240;
constexpr double firstRowTop = 320;
constexpr double rowPitch = 255;
constexpr double rowHeight = 235;

constexpr double rowTop(int row)
{
    return firstRowTop + rowPitch * row;
}

// The five columns, left to right: each column's left edge, the name its
// cells carry (with the row's number: "az0", "h7"), and the cells' colours.
struct Column {
    double left;
    const char* cellName;
    QColor text;
    QColor back; // invalid: the window colour
};
const Column columns[] = {
    {60, "az", QColor(0, 0, 0), QColor()},
    {780, "h", QColor(255, 255, 255), QColor(255, 0, 0)},
    {1500, "dbh", QColor(255, 255, 255), QColor(255, 0, 0)},
    {2220, "v", QColor(255, 255, 255), QColor(0, 0, 0)},
    {2940, "e", QColor(255, 255, 255), QColor(0, 0, 0)},
};

void setColours(QWidget* widget, const QColor& text, const QColor& back)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, back);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QString toQString(const std::string& text)
{
    return QString::fromStdString(text);
}

// The table's own size, 8.25 point bold; its face, "MS Sans Serif", is a
// Windows face.
constexpr double tablePoints = 8.25;
// The smallest size the table's face is shrunk to.
constexpr double smallestPoints = 5.0;
// Room left free at each side of a cell's text, in pixels.
constexpr double cellPadding = 1.0;

// The number a label shows, read with the decimal point it was written with.
double shownNumber(const QString& text, char decimalPoint)
{
    std::string digits = text.toStdString();
    for (char& c : digits) {
        if (c == decimalPoint)
            c = '.';
    }
    return leadingNumber(digits);
}

} // namespace

scroller::scroller(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("scroller"));
    setWindowTitle(QStringLiteral("Pattern Values"));
    setFont(cellFont());

    const QRect frame = twipsRect(windowBox);
    move(frame.topLeft());
    setFixedSize(frame.size());

    createControls();
    layoutRows();
    askFixedFrame(*this, FrameButtons::closeOnly, TaskbarEntry::hidden);
}

const QStringList& scroller::widestCellTexts()
{
    // "-480.000" is the dB text of a value of 0, the lowest the table shows.
    static const QStringList texts{QStringLiteral("-480.000"), QStringLiteral("-180.000"),
                                   QStringLiteral("Azimuth"),  QStringLiteral("  H Pat"),
                                   QStringLiteral("  V Pat"),  QStringLiteral("    dB "),
                                   QStringLiteral(" 359") + degreeSign};
    return texts;
}

QSize scroller::smallestCellSize() const
{
    int width = twipsRect({columns[0].left, headTop, cellWidth, headHeight}).width();
    int height = twipsRect({columns[0].left, headTop, cellWidth, headHeight}).height();
    for (const Column& column : columns) {
        width = std::min(width, twipsRect({column.left, headTop, cellWidth, headHeight}).width());
        for (int r = 0; r < rowCount; ++r) {
            const QRect cell = twipsRect({column.left, rowTop(r), cellWidth, rowHeight});
            width = std::min(width, cell.width());
            height = std::min(height, cell.height());
        }
    }
    return QSize(width, height);
}

// The table's face, "MS Sans Serif", is not found on this platform. The
// desktop's sans-serif stands in for it, or Arial's metrics where the
// desktop's face is too wide, at the table's size; where neither fits, the
// desktop's face shrinks until the widest texts fit the cells in full.
QFont scroller::cellFont() const
{
    const QSize cell = smallestCellSize();
    const auto fits = [&](const QFont& font) {
        const QFontMetricsF metrics(font, this);
        if (metrics.height() > cell.height())
            return false;
        for (const QString& text : widestCellTexts()) {
            const double width = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right());
            if (width + 2 * cellPadding > cell.width())
                return false;
        }
        return true;
    };
    const auto face = [](const QString& family, double points) {
        QFont font(family);
        font.setPointSizeF(points);
        font.setBold(true);
        return font;
    };

    const QString desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    for (const QString& family : {desktop, QStringLiteral("Arial")}) {
        const QFont font = face(family, tablePoints);
        if (fits(font))
            return font;
    }
    for (double points = tablePoints - 0.25; points > smallestPoints; points -= 0.25) {
        const QFont font = face(desktop, points);
        if (fits(font))
            return font;
    }
    return face(desktop, smallestPoints);
}

QRect scroller::twipsRect(const TwipsBox& box) const
{
    const PixelRect r = twipsRectByEdges(box.left, box.top, box.width, box.height, logicalDpiX(), logicalDpiY());
    return QRect(r.x, r.y, r.width, r.height);
}

QLabel* scroller::makeLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void scroller::createControls()
{
    Panel3D1 = new QWidget(this);
    Panel3D1->setObjectName(QStringLiteral("Panel3D1"));
    Panel3D1->setGeometry(twipsRect(panelBox));
    setColours(Panel3D1, white, panelGrey);

    // The column heads, one above each column.
    const QColor windowColour = palette().color(QPalette::Window);
    struct Head {
        QLabel** label;
        const char* name;
        const char* text;
        QColor textColour;
        QColor back;
        Qt::Alignment alignment;
    };
    const Head heads[] = {
        {&Label1, "Label1", "Azimuth", black, windowColour, Qt::AlignHCenter | Qt::AlignTop},
        {&Label2, "Label2", "  H Pat", black, red, Qt::AlignLeft | Qt::AlignTop},
        {&Label5, "Label5", "dB", black, red, Qt::AlignHCenter | Qt::AlignTop},
        {&Label3, "Label3", "  V Pat", white, black, Qt::AlignLeft | Qt::AlignTop},
        {&Label4, "Label4", "    dB ", white, black, Qt::AlignLeft | Qt::AlignTop},
    };
    static_assert(std::size(heads) == std::size(columns));
    for (std::size_t c = 0; c < std::size(heads); ++c) {
        const Head& head = heads[c];
        QLabel* label = makeLabel(Panel3D1, QString::fromLatin1(head.name), QString::fromLatin1(head.text));
        label->setGeometry(twipsRect({columns[c].left, headTop, cellWidth, headHeight}));
        label->setAlignment(head.alignment);
        setColours(label, head.textColour, head.back);
        *head.label = label;
    }
    Label1->installEventFilter(this);

    for (int r = 0; r < rowCount; ++r) {
        const QString index = QString::number(r);
        for (std::size_t c = 0; c < std::size(columns); ++c) {
            QLabel* cell = makeLabel(Panel3D1, QString::fromLatin1(columns[c].cellName) + index, QString());
            rows_[r].cells[c] = cell;
            // Pointing at a field value shows its power factor; the wheel
            // over any cell scrolls.
            cell->installEventFilter(this);
        }
    }
    for (QLabel* head : {Label2, Label3, Label4, Label5})
        head->installEventFilter(this);
    Panel3D1->installEventFilter(this);

    VScroll1 = new QScrollBar(Qt::Vertical, Panel3D1);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(twipsRect(scrollBarBox));
    VScroll1->setRange(0, 350);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(10);
    // The scroll bar takes the keyboard, so that the arrow, page, Home and
    // End keys scroll the table.
    VScroll1->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(VScroll1);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { showRows(); });
    connect(VScroll1, &QScrollBar::sliderMoved, this, [this] { showRows(); });

    Command1 = new QPushButton(QStringLiteral("Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(closeButtonBox));
    Command1->setAutoDefault(false);
    Command1->raise();
    connect(Command1, &QPushButton::clicked, this, &QWidget::hide);
    Command1->installEventFilter(this);
}

// Places, sizes, colours and alignment of the row labels.
void scroller::layoutRows()
{
    const QColor windowColour = palette().color(QPalette::Window);
    for (int r = 0; r < rowCount; ++r) {
        for (std::size_t c = 0; c < std::size(columns); ++c) {
            QLabel* cell = rows_[r].cells[c];
            cell->setGeometry(twipsRect({columns[c].left, rowTop(r), cellWidth, rowHeight}));
            cell->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            setColours(cell, columns[c].text, columns[c].back.isValid() ? columns[c].back : windowColour);
        }
    }
}

void scroller::writeRow(int row, int azimuth, double horizontal, const QString& horizontalDb, double vertical,
                        const QString& verticalDb)
{
    const char point = userDecimalSeparator();
    const Row& cells = rows_[row];
    cells.az()->setText(toQString(blankLedNumberText(azimuth, point)) + degreeSign);
    cells.h()->setText(toQString(format0_000(horizontal, point)));
    cells.dbh()->setText(horizontalDb);
    cells.v()->setText(toQString(format0_000(vertical, point)));
    cells.e()->setText(verticalDb);
}

std::vector<ValuesRow> scroller::rowsOf(const PatternDocument& document)
{
    std::vector<ValuesRow> rows;
    rows.reserve(azimuthCount);
    for (int i = 0; i < azimuthCount; ++i) {
        rows.push_back({leadingNumber(plainNumberText(document.horizontalField[i])),
                        leadingNumber(plainNumberText(document.verticalField[i]))});
    }
    return rows;
}

void scroller::setRows(std::vector<ValuesRow> rows)
{
    valueRows_ = std::move(rows);
}

void scroller::fillFromDocument(const PatternDocument& document)
{
    setRows(rowsOf(document));
    // The table follows the document at once: the wheel and the keys scroll
    // without activating the window first.
    refreshValuesTable();
    layoutRows();
    // These rows show azimuths 0..9 whatever the scroll position.
    for (int r = 0; r < rowCount; ++r) {
        writeRow(r, r, document.horizontalField[r], toQString(document.horizontalDb[r]), document.verticalField[r],
                 toQString(document.verticalDb[r]));
    }
}

void scroller::clearRows()
{
    valueRows_.clear();
}

void scroller::setScrollPosition(int position)
{
    VScroll1->setValue(position);
}

void scroller::showAzimuth(int azimuth)
{
    VScroll1->setValue(std::clamp(azimuth, VScroll1->minimum(), VScroll1->maximum()));
    // A fill may have left rows 0..9 at an unchanged position.
    showRows();
}

// Rebuilds valuesTable from the rows; the visible rows stay as they are.
void scroller::refreshValuesTable()
{
    const char point = userDecimalSeparator();
    const int handed = static_cast<int>(valueRows_.size());
    for (int i = 0; i < azimuthCount; ++i) {
        const ValuesRow row = i < handed ? valueRows_[static_cast<std::size_t>(i)] : ValuesRow{};
        valuesTable.horizontalValues[i] = row.horizontal;
        valuesTable.verticalValues[i] = row.vertical;
    }
    for (int i = 0; i < azimuthCount; ++i) {
        valuesTable.verticalDbTexts[i] = format0_000(fieldToDb(valuesTable.verticalValues[i]), point);
        valuesTable.horizontalDbTexts[i] = format0_000(fieldToDb(valuesTable.horizontalValues[i]), point);
    }
}

// The rows follow the scroll position, from valuesTable.
void scroller::showRows()
{
    // While the thumb is dragged, its place leads the value.
    const int first = VScroll1->sliderPosition();
    for (int r = 0; r < rowCount; ++r) {
        const int k = first + r;
        if (k >= azimuthCount)
            break;
        writeRow(r, k, valuesTable.horizontalValues[k], toQString(valuesTable.horizontalDbTexts[k]),
                 valuesTable.verticalValues[k], toQString(valuesTable.verticalDbTexts[k]));
    }
}

QString scroller::tableText() const
{
    const char point = userDecimalSeparator();
    QString text;
    for (int i = 0; i < azimuthCount; ++i) {
        text += QString::number(i) + QLatin1Char('\t') + toQString(format0_000(valuesTable.horizontalValues[i], point))
                + QLatin1Char('\t') + toQString(valuesTable.horizontalDbTexts[i]) + QLatin1Char('\t')
                + toQString(format0_000(valuesTable.verticalValues[i], point)) + QLatin1Char('\t')
                + toQString(valuesTable.verticalDbTexts[i]) + QLatin1Char('\n');
    }
    return text;
}

bool scroller::scrollByKey(const QKeyEvent& event)
{
    const struct {
        int key;
        QAbstractSlider::SliderAction action;
    } moves[] = {
        {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},  {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub}, {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},     {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    if (event.modifiers() != Qt::NoModifier && event.modifiers() != Qt::KeypadModifier)
        return false;
    for (const auto& move : moves) {
        if (event.key() == move.key) {
            VScroll1->triggerAction(move.action);
            return true;
        }
    }
    return false;
}

void scroller::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(tableText());
        event->accept();
        return;
    }
    // Keys that reach the window from another control scroll as well.
    if (scrollByKey(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The wheel anywhere over the table scrolls it as over the scroll bar.
void scroller::wheelEvent(QWheelEvent* event)
{
    forwardWheel(event);
}

void scroller::forwardWheel(QWheelEvent* event)
{
    // The scroll bar passes a wheel it cannot use (at either end) back up
    // to its parents: take it once only.
    if (!forwardingWheel_) {
        forwardingWheel_ = true;
        QCoreApplication::sendEvent(VScroll1, event);
        forwardingWheel_ = false;
    }
    event->accept();
}

bool scroller::event(QEvent* event)
{
    // Showing counts as activation too: a window manager that keeps the
    // focus elsewhere must not leave the table stale.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        refreshValuesTable();
    return QDialog::event(event);
}

bool scroller::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && Label1->rect().contains(mouse->position().toPoint()))
            refreshValuesTable();
        return false;
    }
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel && watched != VScroll1) {
        forwardWheel(static_cast<QWheelEvent*>(event));
        return true;
    }
    // The arrow keys would move the focus off the Close button; here they
    // scroll, as everywhere in the window.
    if (type == QEvent::KeyPress && watched == Command1 && scrollByKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (type == QEvent::Enter || type == QEvent::MouseMove || type == QEvent::ToolTip) {
        const auto isFieldValue = [&](const Row& row) { return watched == row.h() || watched == row.v(); };
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && std::any_of(rows_.begin(), rows_.end(), isFieldValue)) {
            // The square of the value as shown, already rounded to 3 decimals.
            const char point = userDecimalSeparator();
            const double shown = shownNumber(label->text(), point);
            label->setToolTip(QStringLiteral("Power Factor: ") + toQString(format0_000(shown * shown, point)));
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lobex
