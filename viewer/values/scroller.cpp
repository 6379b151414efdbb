#include "scroller.h"

#include "viewer/core/NumberText.h"
#include "viewer/core/PatternDocument.h"
#include "viewer/core/PatternStatistics.h"
#include "viewer/core/ViewerServices.h"
#include "viewer/sheet/Twips.h"

#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <string>

namespace lobex {

namespace {

constexpr int azimuthCount = 360;
constexpr QChar degreeSign(0xB0);
const QColor red(255, 0, 0);
const QColor black(0, 0, 0);
const QColor white(255, 255, 255);
const QColor panelGrey(64, 64, 64);

// Column lefts of the five row labels, in twips.
constexpr double azLeft = 60;
constexpr double hLeft = 780;
constexpr double dbhLeft = 1500;
constexpr double vLeft = 2220;
constexpr double eLeft = 2940;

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
    QFont font(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);

    // The design's size is taken as the client area, so that the Close
    // button along the bottom stays inside the window.
    const QRect frame = twipsRect(3960, 1635, 3900, 3150);
    move(frame.topLeft());
    setFixedSize(frame.size());

    createControls();
    layoutRows();
}

QRect scroller::twipsRect(double left, double top, double width, double height) const
{
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    const int x = twipsToPixels(left, dpiX);
    const int y = twipsToPixels(top, dpiY);
    return QRect(x, y, twipsToPixels(left + width, dpiX) - x, twipsToPixels(top + height, dpiY) - y);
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
    Panel3D1->setGeometry(twipsRect(0, 0, 3960, 2910));
    setColours(Panel3D1, white, panelGrey);

    const QColor windowColour = palette().color(QPalette::Window);
    struct Head {
        QLabel** label;
        const char* name;
        const char* text;
        double left;
        QColor textColour;
        QColor back;
        Qt::Alignment alignment;
    };
    const Head heads[] = {
        {&Label1, "Label1", "Azimuth", azLeft, black, windowColour, Qt::AlignHCenter | Qt::AlignTop},
        {&Label2, "Label2", "  H Pat", hLeft, black, red, Qt::AlignLeft | Qt::AlignTop},
        {&Label5, "Label5", "dB", dbhLeft, black, red, Qt::AlignHCenter | Qt::AlignTop},
        {&Label3, "Label3", "  V Pat", vLeft, white, black, Qt::AlignLeft | Qt::AlignTop},
        {&Label4, "Label4", "    dB ", eLeft, white, black, Qt::AlignLeft | Qt::AlignTop},
    };
    for (const Head& head : heads) {
        QLabel* label = makeLabel(Panel3D1, QString::fromLatin1(head.name), QString::fromLatin1(head.text));
        label->setGeometry(twipsRect(head.left, 60, 700, 240));
        label->setAlignment(head.alignment);
        setColours(label, head.textColour, head.back);
        *head.label = label;
    }
    Label1->installEventFilter(this);

    for (int r = 0; r < rowCount; ++r) {
        Row& row = rows_[r];
        const QString index = QString::number(r);
        row.az = makeLabel(Panel3D1, QStringLiteral("az") + index, QString());
        row.h = makeLabel(Panel3D1, QStringLiteral("h") + index, QString());
        row.dbh = makeLabel(Panel3D1, QStringLiteral("dbh") + index, QString());
        row.v = makeLabel(Panel3D1, QStringLiteral("v") + index, QString());
        row.e = makeLabel(Panel3D1, QStringLiteral("e") + index, QString());
        // Pointing at a field value shows its power factor.
        row.h->installEventFilter(this);
        row.v->installEventFilter(this);
    }

    VScroll1 = new QScrollBar(Qt::Vertical, Panel3D1);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(twipsRect(3660, 60, 225, 2800));
    VScroll1->setRange(0, 350);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(10);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { showRows(); });
    connect(VScroll1, &QScrollBar::sliderMoved, this, [this] { showRows(); });

    Command1 = new QPushButton(QStringLiteral("Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(5, 2880, 3900, 255));
    Command1->setAutoDefault(false);
    Command1->raise();
    connect(Command1, &QPushButton::clicked, this, &QWidget::hide);
}

// Places, sizes, colours and alignment of the row labels.
void scroller::layoutRows()
{
    const QColor windowColour = palette().color(QPalette::Window);
    for (int r = 0; r < rowCount; ++r) {
        const double top = 320 + 255 * r;
        const Row& row = rows_[r];
        const struct {
            QLabel* label;
            double left;
            QColor text;
            QColor back;
        } cells[] = {
            {row.az, azLeft, black, windowColour}, {row.h, hLeft, white, red}, {row.dbh, dbhLeft, white, red},
            {row.v, vLeft, white, black},          {row.e, eLeft, white, black},
        };
        for (const auto& cell : cells) {
            cell.label->setGeometry(twipsRect(cell.left, top, 700, 235));
            cell.label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            setColours(cell.label, cell.text, cell.back);
        }
    }
}

void scroller::writeRow(int row, int azimuth, double horizontal, const QString& horizontalDb, double vertical,
                        const QString& verticalDb)
{
    const char point = localeDecimalPoint();
    const Row& cells = rows_[row];
    cells.az->setText(toQString(blankLedNumberText(azimuth, point)) + degreeSign);
    cells.h->setText(toQString(format0_000(horizontal, point)));
    cells.dbh->setText(horizontalDb);
    cells.v->setText(toQString(format0_000(vertical, point)));
    cells.e->setText(verticalDb);
}

void scroller::fillFromDocument(const PatternDocument& document)
{
    clearLists();
    for (int i = 0; i < azimuthCount; ++i) {
        List1.append(toQString(plainNumberText(document.verticalField[i])));
        List2.append(toQString(plainNumberText(document.horizontalField[i])));
    }
    layoutRows();
    // These rows show azimuths 0..9 whatever the scroll position.
    for (int r = 0; r < rowCount; ++r) {
        writeRow(r, r, document.horizontalField[r], toQString(document.horizontalDb[r]), document.verticalField[r],
                 toQString(document.verticalDb[r]));
    }
}

void scroller::clearLists()
{
    List1.clear();
    List2.clear();
}

void scroller::setScrollPosition(int position)
{
    VScroll1->setValue(position);
}

// Rebuilds valuesTable from the lists; the visible rows stay as they are.
void scroller::refreshValuesTable()
{
    const char point = localeDecimalPoint();
    for (int i = 0; i < azimuthCount; ++i) {
        // A position beyond the end of a list reads as empty text: 0.
        valuesTable.horizontalValues[i] = leadingNumber(List2.value(i).toStdString());
        valuesTable.verticalValues[i] = leadingNumber(List1.value(i).toStdString());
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
    if (type == QEvent::Enter || type == QEvent::MouseMove || type == QEvent::ToolTip) {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label) {
            // The square of the value as shown, already rounded to 3 decimals.
            const char point = localeDecimalPoint();
            const double shown = shownNumber(label->text(), point);
            label->setToolTip(QStringLiteral("Power Factor: ") + toQString(format0_000(shown * shown, point)));
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lobex
