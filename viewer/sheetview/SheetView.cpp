#include "SheetView.h"

#include "sheet/ChartReadout.h"
#include "sheet/qt/PainterSheetSurface.h"
#include "sheet/PatternSheet.h"
#include "sheet/SheetDevice.h"
#include "geometry/Twips.h"
#include "core/NumberText.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace lobex {

namespace {

// The sheet's area and its retained image at a resolution.
QSize sheetSize(double dpi)
{
    return {twipsToPixels(screenSheet::widthTwips, dpi), twipsToPixels(screenSheet::heightTwips, dpi)};
}

QImage sheetImage(QSize size, double ratio, double dpi)
{
    QImage image(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    return image;
}

// How far the readout stands off the pointer, in pixels: below and to the
// right, clear of the cursor's shape.
constexpr QPoint readoutOffset(16, 20);

} // namespace

SheetView::SheetView(QWidget* parent) : QWidget(parent), dpi_(logicalDpiX())
{
    const QSize size = sheetSize(dpi_);
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);

    image_ = sheetImage(size, devicePixelRatioF(), dpi_);
    painter_ = std::make_unique<QPainter>(&image_);
    surface_ = std::make_unique<PainterSheetSurface>(*painter_, SheetDevice::screenSheet(dpi_));
}

SheetView::~SheetView()
{
    surface_.reset();
    painter_->end();
}

SheetSurface& SheetView::surface()
{
    return *surface_;
}

void SheetView::clearSheet()
{
    surface_->clear();
    update();
}

double SheetView::sheetDpi() const
{
    return dpi_ * zoom_;
}

void SheetView::setZoom(double factor)
{
    if (factor == zoom_ || !(factor > 0))
        return;
    zoom_ = factor;
    // The chart moves from under the pointer: its readout no longer holds.
    hideReadout();
    const QSize size = sheetSize(sheetDpi());
    setFixedSize(size);

    // What the surface still holds back belongs to the old drawing; the
    // painter then moves to a new image at the zoomed resolution.
    surface_->flush();
    painter_->end();
    image_ = sheetImage(size, devicePixelRatioF(), sheetDpi());
    painter_->begin(&image_);
    surface_->setPainter(*painter_, SheetDevice::screenSheet(sheetDpi()));
    update();
}

void SheetView::setReadoutDocument(const PatternDocument* document)
{
    readoutDocument_ = document;
    if (document == nullptr)
        hideReadout();
}

void SheetView::setReferenceField(const FieldArray* reference)
{
    referenceField_ = reference;
}

void SheetView::setAzimuthClickHandler(std::function<void(int)> handler)
{
    azimuthClicked_ = std::move(handler);
}

SheetPoint SheetView::sheetPointAt(QPointF local) const
{
    const SheetDevice device = SheetDevice::screenSheet(sheetDpi());
    return {(local.x() - device.originX) / device.scaleX, (local.y() - device.originY) / device.scaleY};
}

void SheetView::paintEvent(QPaintEvent* /*event*/)
{
    // Lines the surface still holds back belong to the drawing already made.
    surface_->flush();
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), image_);
}

void SheetView::showReadout(QPointF local, QPointF global)
{
    if (readoutDocument_ == nullptr) {
        hideReadout();
        return;
    }
    const std::optional<ChartReadout> readout = readChart(sheetPointAt(local), screenChartArea, *readoutDocument_,
                                                          referenceField_, userDecimalSeparator());
    if (!readout) {
        hideReadout();
        return;
    }
    if (readoutTip_ == nullptr) {
        // A tooltip of its own, so that it can follow the pointer instead of
        // standing where it first appeared.
        // The pointer passes through it to the sheet: a fast move that lands
        // on the tip before it follows keeps the readout.
        readoutTip_ = new QLabel(this, Qt::ToolTip | Qt::BypassGraphicsProxyWidget | Qt::WindowTransparentForInput);
        readoutTip_->setAttribute(Qt::WA_TransparentForMouseEvents);
        readoutTip_->setObjectName(QStringLiteral("readoutTip"));
        readoutTip_->setTextFormat(Qt::PlainText);
        readoutTip_->setForegroundRole(QPalette::ToolTipText);
        readoutTip_->setBackgroundRole(QPalette::ToolTipBase);
        readoutTip_->setPalette(QToolTip::palette());
        readoutTip_->setFont(QToolTip::font());
        readoutTip_->setFrameStyle(QFrame::Box | QFrame::Plain);
        readoutTip_->setMargin(3);
        readoutTip_->setAutoFillBackground(true);
    }
    readoutTip_->setText(QString::fromStdString(readoutText(*readout)));
    readoutTip_->adjustSize();

    // Below and right of the pointer; flipped to the other side where the
    // screen ends.
    QPoint place = global.toPoint() + readoutOffset;
    if (const QScreen* screen = QGuiApplication::screenAt(global.toPoint())) {
        const QRect room = screen->availableGeometry();
        if (place.x() + readoutTip_->width() > room.right())
            place.setX(global.toPoint().x() - readoutOffset.x() - readoutTip_->width());
        if (place.y() + readoutTip_->height() > room.bottom())
            place.setY(global.toPoint().y() - readoutOffset.y() - readoutTip_->height());
    }
    readoutTip_->move(place);
    readoutTip_->show();
}

void SheetView::hideReadout()
{
    if (readoutTip_ != nullptr)
        readoutTip_->hide();
}

void SheetView::mouseMoveEvent(QMouseEvent* event)
{
    showReadout(event->position(), event->globalPosition());
    QWidget::mouseMoveEvent(event);
}

void SheetView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && readoutDocument_ != nullptr && azimuthClicked_) {
        if (const std::optional<int> azimuth = chartAzimuthAt(sheetPointAt(event->position()), screenChartArea))
            azimuthClicked_(*azimuth);
    }
    QWidget::mouseReleaseEvent(event);
}

void SheetView::leaveEvent(QEvent* event)
{
    // A window system that still hands the pointer to the tip reports a
    // leave while the pointer is over the sheet: the readout then follows
    // the pointer instead of going.
    const QPoint global = QCursor::pos();
    const QPoint local = mapFromGlobal(global);
    if (readoutTip_ != nullptr && readoutTip_->isVisible() && rect().contains(local))
        showReadout(local, global);
    else
        hideReadout();
    QWidget::leaveEvent(event);
}

void SheetView::hideEvent(QHideEvent* event)
{
    hideReadout();
    QWidget::hideEvent(event);
}

} // namespace lobex
