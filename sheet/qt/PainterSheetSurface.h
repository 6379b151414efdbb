#pragma once
// The sheet surface on a QPainter: the screen's retained image, PNG, SVG,
// the printer and PDF. Lines are mapped through the device's user scale and
// drawn with pens whose widths are in draw-width pixels; texts are anchored
// at the mapped point and drawn untransformed, in fonts sized in points on
// the painter's own device, so an anisotropic scale never stretches them.

#include "sheet/SheetDevice.h"
#include "sheet/SheetSurface.h"

#include <QColor>
#include <QFont>
#include <QPolygonF>
#include <QRectF>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class QPainter;

namespace lobex {

class PainterSheetSurface : public SheetSurface {
public:
    // The painter must be active and outlive the drawing through this surface.
    PainterSheetSurface(QPainter& painter, const SheetDevice& device);
    ~PainterSheetSurface() override;
    PainterSheetSurface(const PainterSheetSurface&) = delete;
    PainterSheetSurface& operator=(const PainterSheetSurface&) = delete;

    // Draws on another painter (a new print job); the drawing state stays.
    void setPainter(QPainter& painter, const SheetDevice& device);
    const SheetDevice& device() const { return device_; }

    void drawBox(SheetPoint a, SheetPoint b, SheetColor color, int width, bool filled) override;
    void drawPicture(const std::string& resourceName, SheetPoint topLeft, double width, double height) override;
    void clear() override;
    void flush() override;

    // Text in a box on a filled background, cut off at the box's edges, as
    // a label shows it; wrapped at word boundaries when asked.
    enum class Wrap { none, words };
    void drawTextBox(SheetPoint topLeft, double width, double height, const std::string& utf8, const SheetFont& font,
                     SheetColor color, SheetColor background, Wrap wrap);
    // How many bytes of a UTF-8 text drawTextBox reads at most: a text that
    // agrees with another in that many first bytes (and is no shorter) is
    // drawn the same. npos when it reads the whole text.
    std::size_t textBoxReach(double width, double height, const SheetFont& font, Wrap wrap) const;

protected:
    void drawSegment(SheetPoint a, SheetPoint b, SheetColor color, int widthPixels, SheetLineStyle style) override;
    void drawText(SheetPoint topLeft, const std::string& utf8, const SheetFont& font, SheetColor color) override;
    TextSize measureText(const std::string& utf8, const SheetFont& font) const override;

private:
    void preparePainter();
    void usePen(SheetColor color, int widthPixels, SheetLineStyle style = SheetLineStyle::solid);
    QRectF clipRect() const;
    void drawPending(const QPolygonF& line, const QRectF& limits);
    bool drawFarSegments(const std::vector<std::pair<QPointF, QPointF>>& segments);
    std::size_t boxLineLimit(double width, const QFont& font) const;
    std::size_t boxLines(double height, const QFont& font) const;
    QFont deviceFont(const SheetFont& font) const;

    QPainter* painter_;
    SheetDevice device_;
    // Segments that continue each other in one colour, width and line style,
    // drawn as one polyline: rings and traces are a few strokes instead of
    // thousands, and a dash pattern runs on along the whole line.
    QPolygonF pending_;
    SheetColor pendingColor_;
    int pendingWidth_ = 0;
    SheetLineStyle pendingStyle_ = SheetLineStyle::solid;
    bool penSet_ = false;
    SheetColor penColor_;
    int penWidth_ = 0;
    SheetLineStyle penStyle_ = SheetLineStyle::solid;
};

QColor toQColor(SheetColor color);
QFont toQFont(const SheetFont& font);

// The font faces installed for Qt's painters, as a printer's face list.
std::vector<std::string> installedFontFaces();

} // namespace lobex
