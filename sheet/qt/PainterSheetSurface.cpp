#include "PainterSheetSurface.h"

#include "PolylineClip.h"
#include "ShownBoxText.h"
#include "StrokeCoverage.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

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

// The start of a UTF-8 text as a QString, at least `units` UTF-16 units and
// one more of it when the text has them: all that a wrapped box can keep of
// it, converted without the rest (a note may be megabytes long). A character
// takes at most three bytes per UTF-16 unit; the cut falls before a
// character's first byte.
// The bytes wrappedSource reads of a longer text: it looks at most three
// bytes past `enough` for a character's first byte.
std::size_t wrappedSourceBytes(std::size_t units)
{
    return 3 * (units + 1) + 4;
}

QString wrappedSource(const std::string& utf8, std::size_t units)
{
    const std::size_t enough = 3 * (units + 1);
    if (utf8.size() <= enough + 3)
        return toQString(utf8);
    std::size_t cut = enough + 3;
    while (cut > enough && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(cut));
}

// Text drawn into a box on a device that ignores clipping (Qt's SVG writer
// keeps no clip paths), cut to the box as a clipping device shows it: the
// lines wholly inside are drawn as text, where drawText puts them; a line the
// box cuts becomes its glyph outlines cut to the box; the lines after it are
// left out. The lines are laid out as drawText lays them out: wrapped to the
// box's width or not at all, each after the font's leading, on whole units.
void drawTextCutToBox(QPainter& painter, const QRectF& box, int flags, const QString& text)
{
    const QFont font = painter.font();
    QTextLayout layout(text, font, painter.device());
    const double lineWidth = (flags & Qt::TextWordWrap) != 0 ? std::max(0.0, box.width()) : double{0x01000000};
    const double leading = QFontMetricsF(font, painter.device()).leading();
    qsizetype wholeLinesEnd = 0;
    std::optional<QTextLine> cutLine;
    layout.beginLayout();
    double height = -leading;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
        if (height > box.height() || line.naturalTextWidth() > box.width()) {
            cutLine = line;
            break;
        }
        wholeLinesEnd = line.textStart() + line.textLength();
    }
    layout.endLayout();

    if (!cutLine) {
        painter.drawText(box, flags, text);
        return;
    }
    if (wholeLinesEnd > 0)
        painter.drawText(box, flags, text.left(wholeLinesEnd));
    if (cutLine->y() >= box.height())
        return;
    QPainterPath outline;
    for (const QGlyphRun& run : cutLine->glyphRuns()) {
        const QRawFont glyphFont = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            outline.addPath(glyphFont.pathForGlyph(glyphs[i]).translated(box.topLeft() + positions[i]));
    }
    if (font.underline()) {
        // Where drawText puts the underline: half a unit below the whole
        // units of the font's underline position, from whole x to whole x.
        const QFontMetricsF metrics(font, painter.device());
        const double left = box.left() + cutLine->x();
        const double middle = box.top() + cutLine->y() + cutLine->ascent() + std::ceil(metrics.underlinePos()) + 0.5;
        const double thickness = metrics.lineWidth();
        outline.addRect(QRectF(QPointF(std::floor(left), middle - thickness / 2),
                               QPointF(std::floor(left + cutLine->naturalTextWidth()), middle + thickness / 2)));
    }
    QPainterPath boxArea;
    boxArea.addRect(box);
    painter.fillPath(outline.intersected(boxArea), painter.pen().color());
}

} // namespace

std::size_t PainterSheetSurface::boxLineLimit(double width, const QFont& font) const
{
    // Characters that overfill a line of the box even at the narrowest advance.
    const double em = font.pixelSize() > 0 ? font.pixelSize()
                                           : font.pointSizeF() * painter_->device()->logicalDpiX() / 72.0;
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

// The font as this device draws it. Qt measures and draws text in whole
// pixels of the device (8.5 points at 96 dpi are 11 pixels, not 11.33); an
// SVG file would declare the unrounded size, and its renderers would set
// every text wider than it was measured and placed. So the SVG declares the
// size its texts were measured with.
QFont PainterSheetSurface::deviceFont(const SheetFont& font) const
{
    QFont result = toQFont(font);
    if (painter_->paintEngine()->type() == QPaintEngine::SVG) {
        const double pixels = font.sizePoints * painter_->device()->logicalDpiY() / 72.0;
        result.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    }
    return result;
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

void PainterSheetSurface::usePen(SheetColor color, int widthPixels, SheetLineStyle style)
{
    if (penSet_ && color == penColor_ && widthPixels == penWidth_ && style == penStyle_)
        return;
    const double width = widthPixels * device_.drawWidthPixel;
    QPen pen(toQColor(color), width, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    if (style == SheetLineStyle::dashDot && width > 0) {
        // Dash, gap, dot, gap in 1/96 inch, the same length on every output
        // whatever the pen's width (Qt counts a pattern in pen widths). Flat
        // caps keep the gaps open.
        constexpr std::array<double, 4> dashDot{6, 3, 1, 3};
        QList<qreal> pattern;
        for (double length : dashDot)
            pattern.append(length * device_.dashUnit / width);
        pen.setDashPattern(pattern);
        pen.setCapStyle(Qt::FlatCap);
    }
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    penSet_ = true;
    penColor_ = color;
    penWidth_ = widthPixels;
    penStyle_ = style;
}

void PainterSheetSurface::drawSegment(SheetPoint a, SheetPoint b, SheetColor color, int widthPixels,
                                      SheetLineStyle style)
{
    const QPointF from = toQPoint(device_.toDevice(a));
    const QPointF to = toQPoint(device_.toDevice(b));
    if (!pending_.isEmpty() && color == pendingColor_ && widthPixels == pendingWidth_ && style == pendingStyle_ &&
        pending_.back() == from) {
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
    pendingStyle_ = style;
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
    usePen(pendingColor_, pendingWidth_, pendingStyle_);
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
        drawPending(pending_, limits);
    }
    pending_.clear();
}

// A line that reaches beyond the limits. On an image, its segments that do
// are drawn as coverage of their own (see StrokeCoverage.h) and the rest as
// one path. Elsewhere, or where the painter's state asks for more than
// coverage gives, the whole line is cut to the limits and its pieces are
// stroked as one path, so that where they overlap no edge is blended twice.
void PainterSheetSurface::drawPending(const QPolygonF& line, const QRectF& limits)
{
    std::vector<std::pair<QPointF, QPointF>> far;
    QPolygonF near;
    QPainterPath nearPath;
    const auto endNear = [&] {
        if (near.size() >= 2)
            nearPath.addPolygon(near);
        near.clear();
    };
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (limits.contains(line[i - 1]) && limits.contains(line[i])) {
            if (near.isEmpty())
                near.append(line[i - 1]);
            near.append(line[i]);
        } else {
            endNear();
            far.emplace_back(line[i - 1], line[i]);
        }
    }
    endNear();
    if (line.size() >= 2 && drawFarSegments(far)) {
        if (!nearPath.isEmpty())
            painter_->drawPath(nearPath);
        return;
    }
    QPainterPath path;
    for (const QPolygonF& piece : clipPolyline(line, limits)) {
        if (piece.size() == 1)
            painter_->drawPoint(piece.front());
        else
            path.addPolygon(piece);
    }
    if (!path.isEmpty())
        painter_->drawPath(path);
}

// Draws the segments as coverage on the painter's image, in bands of rows;
// false, drawing nothing, when the painter does not draw on an image in a way
// coverage reproduces (solid pen, antialiased, no clip, plain source-over,
// an upright scale without rotation).
bool PainterSheetSurface::drawFarSegments(const std::vector<std::pair<QPointF, QPointF>>& segments)
{
    QPaintDevice* paintDevice = painter_->device();
    if (paintDevice->devType() != QInternal::Image || pendingStyle_ != SheetLineStyle::solid ||
        !painter_->testRenderHint(QPainter::Antialiasing) || painter_->hasClipping() ||
        painter_->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const auto* image = static_cast<const QImage*>(paintDevice);
    const QTransform toPixels = painter_->combinedTransform();
    const double scale = toPixels.m11();
    if (toPixels.type() > QTransform::TxScale || !(scale > 0) || std::abs(toPixels.m22() - scale) > 1e-9 * scale)
        return false;
    const double width = pendingWidth_ * device_.drawWidthPixel * scale;
    if (!(width > 0))
        return false;

    // Cut to the image grown by the pen's reach, so that the flat ends at
    // the cuts never show.
    const QRectF pixels(0, 0, image->width(), image->height());
    const double margin = width / 2 + 2;
    const QRectF cutTo = pixels.adjusted(-margin, -margin, margin, margin);
    struct Stroke {
        CoveragePoint a;
        CoveragePoint b;
        bool roundStart;
        bool roundEnd;
    };
    std::vector<Stroke> strokes;
    strokes.reserve(segments.size());
    for (const auto& [from, to] : segments) {
        const QPointF a = toPixels.map(from);
        const QPointF b = toPixels.map(to);
        if (const auto cut = cutSegment(a, b, cutTo))
            strokes.push_back({{cut->first.x(), cut->first.y()},
                               {cut->second.x(), cut->second.y()},
                               cut->first == a,
                               cut->second == b});
    }

    // The pen's colour at each coverage, premultiplied.
    std::array<QRgb, 256> shades{};
    for (int alpha = 0; alpha < 256; ++alpha)
        shades[static_cast<std::size_t>(alpha)] =
            qPremultiply(qRgba(pendingColor_.red, pendingColor_.green, pendingColor_.blue, alpha));
    const double ratio = paintDevice->devicePixelRatioF();
    constexpr int bandRows = 128;
    painter_->save();
    painter_->setWorldTransform(QTransform());
    for (int top = 0; top < image->height() && !strokes.empty(); top += bandRows) {
        StrokeCoverage coverage(image->width(), top, std::min(bandRows, image->height() - top));
        for (const Stroke& stroke : strokes)
            coverage.addStroke(stroke.a, stroke.b, width, stroke.roundStart, stroke.roundEnd);
        if (coverage.firstColumn() > coverage.lastColumn())
            continue;
        QImage band(coverage.lastColumn() - coverage.firstColumn() + 1, coverage.lastRow() - coverage.firstRow() + 1,
                    QImage::Format_ARGB32_Premultiplied);
        for (int y = coverage.firstRow(); y <= coverage.lastRow(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(band.scanLine(y - coverage.firstRow()));
            for (int x = coverage.firstColumn(); x <= coverage.lastColumn(); ++x)
                row[x - coverage.firstColumn()] = shades[coverage.at(x, y)];
        }
        band.setDevicePixelRatio(ratio);
        painter_->drawImage(QPointF(coverage.firstColumn() / ratio, coverage.firstRow() / ratio), band);
    }
    painter_->restore();
    return true;
}

void PainterSheetSurface::drawText(SheetPoint topLeft, const std::string& utf8, const SheetFont& font,
                                   SheetColor color)
{
    flush();
    const QFont qfont = deviceFont(font);
    const QFontMetricsF metrics(qfont, painter_->device());
    painter_->setFont(qfont);
    painter_->setPen(toQColor(color));
    penSet_ = false;
    const SheetPoint at = device_.toDevice(topLeft);
    painter_->drawText(QPointF(at.x, at.y + metrics.ascent()), toQString(utf8));
}

TextSize PainterSheetSurface::measureText(const std::string& utf8, const SheetFont& font) const
{
    const QFontMetricsF metrics(deviceFont(font), painter_->device());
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

std::size_t PainterSheetSurface::textBoxReach(double width, double height, const SheetFont& font, Wrap wrap) const
{
    if (wrap == Wrap::none)
        return std::string::npos;
    // As drawTextBox measures the box and its font.
    const QFont qfont = deviceFont(font);
    const std::size_t lineLimit = boxLineLimit(width * device_.scaleX, qfont);
    const std::size_t lines = boxLines(height * device_.scaleY, qfont);
    return wrappedSourceBytes(wrappedBoxTextUnits(lineLimit, lines));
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
    const QFont qfont = deviceFont(font);
    painter_->setFont(qfont);
    painter_->setPen(toQColor(color));
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrap == Wrap::words ? Qt::TextWordWrap : 0);
    const std::size_t lineLimit = boxLineLimit(box.width(), qfont);
    const std::size_t lines = boxLines(box.height(), qfont);
    const QString shown = shownBoxText(wrap == Wrap::words ? wrappedSource(utf8, wrappedBoxTextUnits(lineLimit, lines))
                                                           : toQString(utf8),
                                       lineLimit, lines, wrap == Wrap::words);
    if (painter_->paintEngine()->type() == QPaintEngine::SVG)
        drawTextCutToBox(*painter_, box, flags, shown);
    else
        painter_->drawText(box, flags, shown);
    painter_->restore();
    penSet_ = false;
}

} // namespace lobex
