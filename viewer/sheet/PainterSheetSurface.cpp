#include "PainterSheetSurface.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace lobex {
namespace {

QPointF toQPoint(SheetPoint p)
{
    return {p.x, p.y};
}

QString toQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

QColor toQColor(SheetColor color)
{
    return QColor(color.red, color.green, color.blue);
}

QFont toQFont(const SheetFont& font)
{
    QFont result(toQString(font.name));
    result.setPointSizeF(font.sizePoints);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    return result;
}

std::vector<std::string> installedFontFaces()
{
    std::vector<std::string> faces;
    const QStringList families = QFontDatabase::families();
    faces.reserve(static_cast<std::size_t>(families.size()));
    for (const QString& family : families)
        faces.push_back(family.toStdString());
    return faces;
}

PainterSheetSurface::PainterSheetSurface(QPainter& painter, const SheetDevice& device)
    : painter_(&painter), device_(device)
{
    preparePainter();
}

PainterSheetSurface::~PainterSheetSurface()
{
    if (painter_->isActive())
        flush();
}

void PainterSheetSurface::setPainter(QPainter& painter, const SheetDevice& device)
{
    if (painter_->isActive())
        flush();
    painter_ = &painter;
    device_ = device;
    preparePainter();
}

void PainterSheetSurface::preparePainter()
{
    painter_->setRenderHint(QPainter::Antialiasing, device_.antialiased);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    penSet_ = false;
}

void PainterSheetSurface::usePen(SheetColor color, int widthPixels)
{
    if (penSet_ && color == penColor_ && widthPixels == penWidth_)
        return;
    QPen pen(toQColor(color), widthPixels * device_.drawWidthPixel, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    penSet_ = true;
    penColor_ = color;
    penWidth_ = widthPixels;
}

void PainterSheetSurface::drawSegment(SheetPoint a, SheetPoint b, SheetColor color, int widthPixels)
{
    const QPointF from = toQPoint(device_.toDevice(a));
    const QPointF to = toQPoint(device_.toDevice(b));
    if (!pending_.isEmpty() && color == pendingColor_ && widthPixels == pendingWidth_ && pending_.back() == from) {
        if (a != b)
            pending_.append(to);
        return;
    }
    flush();
    pending_.append(from);
    if (a != b)
        pending_.append(to);
    pendingColor_ = color;
    pendingWidth_ = widthPixels;
}

void PainterSheetSurface::flush()
{
    if (pending_.isEmpty())
        return;
    usePen(pendingColor_, pendingWidth_);
    // A lone point is a zero-length line: it plots the point.
    if (pending_.size() == 1)
        painter_->drawPoint(pending_.front());
    else
        painter_->drawPolyline(pending_);
    pending_.clear();
}

void PainterSheetSurface::drawText(SheetPoint topLeft, const std::string& utf8, const SheetFont& font,
                                   SheetColor color)
{
    flush();
    const QFont qfont = toQFont(font);
    const QFontMetricsF metrics(qfont, painter_->device());
    painter_->setFont(qfont);
    painter_->setPen(toQColor(color));
    penSet_ = false;
    const SheetPoint at = device_.toDevice(topLeft);
    painter_->drawText(QPointF(at.x, at.y + metrics.ascent()), toQString(utf8));
}

TextSize PainterSheetSurface::measureText(const std::string& utf8, const SheetFont& font) const
{
    const QFontMetricsF metrics(toQFont(font), painter_->device());
    return {metrics.horizontalAdvance(toQString(utf8)) / device_.scaleX, metrics.height() / device_.scaleY};
}

void PainterSheetSurface::drawBox(SheetPoint a, SheetPoint b, SheetColor color, int width, bool filled)
{
    flush();
    usePen(color, width);
    painter_->setBrush(filled ? QBrush(toQColor(color)) : QBrush(Qt::NoBrush));
    painter_->drawRect(QRectF(toQPoint(device_.toDevice(a)), toQPoint(device_.toDevice(b))).normalized());
    painter_->setBrush(Qt::NoBrush);
}

void PainterSheetSurface::drawPicture(const std::string& resourceName, SheetPoint topLeft, double width,
                                      double height)
{
    flush();
    const QImage picture(toQString(resourceName));
    if (picture.isNull())
        return;
    const SheetPoint bottomRight{topLeft.x + width, topLeft.y + height};
    // Pictures are few-coloured drawings: a PDF keeps them lossless instead
    // of as a JPEG, whose artefacts fringe every edge.
    painter_->save();
    painter_->setRenderHint(QPainter::LosslessImageRendering);
    painter_->drawImage(QRectF(toQPoint(device_.toDevice(topLeft)), toQPoint(device_.toDevice(bottomRight))),
                        picture);
    painter_->restore();
}

void PainterSheetSurface::clear()
{
    pending_.clear();
    const QPaintDevice* paintDevice = painter_->device();
    const double ratio = paintDevice->devicePixelRatioF();
    painter_->save();
    painter_->resetTransform();
    painter_->setClipping(false);
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    painter_->fillRect(QRectF(0, 0, paintDevice->width() / ratio, paintDevice->height() / ratio), Qt::white);
    painter_->restore();
    penSet_ = false;
}

void PainterSheetSurface::drawTextBox(SheetPoint topLeft, double width, double height, const std::string& utf8,
                                      const SheetFont& font, SheetColor color, SheetColor background,
                                      Wrap wrap)
{
    flush();
    const SheetPoint at = device_.toDevice(topLeft);
    const QRectF box(at.x, at.y, width * device_.scaleX, height * device_.scaleY);
    painter_->save();
    painter_->fillRect(box, toQColor(background));
    painter_->setClipRect(box, Qt::IntersectClip);
    painter_->setFont(toQFont(font));
    painter_->setPen(toQColor(color));
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrap == Wrap::words ? Qt::TextWordWrap : 0);
    painter_->drawText(box, flags, toQString(utf8));
    painter_->restore();
    penSet_ = false;
}

} // namespace lobex
