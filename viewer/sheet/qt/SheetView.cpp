#include "SheetView.h"

#include "PainterSheetSurface.h"
#include "viewer/sheet/PatternSheet.h"
#include "viewer/sheet/SheetDevice.h"
#include "geometry/Twips.h"

#include <QPainter>

#include <cmath>

namespace lobex {

SheetView::SheetView(QWidget* parent) : QWidget(parent)
{
    const double dpi = logicalDpiX();
    const QSize size(twipsToPixels(screenSheet::widthTwips, dpi), twipsToPixels(screenSheet::heightTwips, dpi));
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);

    const double ratio = devicePixelRatioF();
    image_ = QImage(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio)),
                    QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image_.setDotsPerMeterX(dotsPerMeter);
    image_.setDotsPerMeterY(dotsPerMeter);
    image_.fill(Qt::white);

    painter_ = std::make_unique<QPainter>(&image_);
    surface_ = std::make_unique<PainterSheetSurface>(*painter_, SheetDevice::screenSheet(dpi));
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

void SheetView::paintEvent(QPaintEvent* /*event*/)
{
    // Lines the surface still holds back belong to the drawing already made.
    surface_->flush();
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), image_);
}

} // namespace lobex
