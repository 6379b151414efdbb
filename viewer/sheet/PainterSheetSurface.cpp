#include "PainterSheetSurface.h"

#include "PolylineClip.h"
#include "ShownText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>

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

std::size_t PainterSheetSurface::boxLineLimit(double width, const QFont& font) const
{
    // Characters that overfill a line of the box even at the narrowest advance.
    const double em = font.pointSizeF() * painter_->device()->logicalDpiX() / 72.0;
    const double limit = std::ceil(width / (em * narrowestAdvanceEm));
    if (!(limit >= 1))
        return 1;
    return limit < static_cast<double>(shownLineLimit) ? static_cast<std::size_t>(limit) : shownLineLimit;
}

std::size_t PainterSheetSurface::boxLines(double height, const QFont& font) const
{
    // Lines that show in the box, the last one cut off.
    const double lines = std::ceil(height / QFontMetricsF(font, painter_->device()).lineSpacing());
    if (!(lines >= 1))
        return 1;
    return lines < 1000 ? static_cast<std::size_t>(lines) : 1000;
}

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

QRectF PainterSheetSurface::clipRect() const
{
    // The painter's own coordinates of the device's area, grown generously.
    const QPaintDevice* paintDevice = painter_->device();
    const double ratio = paintDevice->devicePixelRatioF();
    const QRectF area(0, 0, paintDevice->width() / ratio, paintDevice->height() / ratio);
    if (area.isEmpty())
        return QRectF(-1e300, -1e300, 2e300, 2e300);
    bool invertible = false;
    const QTransform toUser = painter_->worldTransform().inverted(&invertible);
    if (!invertible)
        return QRectF(-1e300, -1e300, 2e300, 2e300);
    return generousClipRect(toUser.mapRect(area));
}

void PainterSheetSurface::flush()
{
    if (pending_.isEmpty())
        return;
    usePen(pendingColor_, pendingWidth_);
    // What lies far outside the device is cut off first: drawn in one piece
    // it costs the painter time without end and shows nothing.
    const QRectF limits = clipRect();
    const bool inside = std::all_of(pending_.cbegin(), pending_.cend(),
                                    [&](const QPointF& p) { return limits.contains(p); });
    if (inside) {
        // A lone point is a zero-length line: it plots the point.
        if (pending_.size() == 1)
            painter_->drawPoint(pending_.front());
        else
            painter_->drawPolyline(pending_);
    } else {
        // The pieces are stroked as one path, as the whole line was: where
        // they overlap, their edges are not blended twice.
        QPainterPath path;
        for (const QPolygonF& piece : clipPolyline(pending_, limits)) {
            if (piece.size() == 1)
                painter_->drawPoint(piece.front());
            else
                path.addPolygon(piece);
        }
        if (!path.isEmpty())
            painter_->drawPath(path);
    }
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
    painter_->drawImage(QRectF(toQPoint(device_.toDevice(topLeft)), toQPoint(device_.toDevice(bottomRight))),
                        picture);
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
    const QFont qfont = toQFont(font);
    painter_->setFont(qfont);
    painter_->setPen(toQColor(color));
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrap == Wrap::words ? Qt::TextWordWrap : 0);
    painter_->drawText(box, flags, shownBoxText(toQString(utf8), boxLineLimit(box.width(), qfont),
                                                boxLines(box.height(), qfont), wrap == Wrap::words));
    painter_->restore();
    penSet_ = false;
}

} // namespace lobex
