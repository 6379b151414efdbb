#include "PatternChart.h"

#include "SheetText.h"
#include "core/PatternStatistics.h"

namespace lobex {

namespace {

// A label written with a point, with the sheet's separator instead.
std::string withDecimalPoint(std::string text, char decimalPoint)
{
    for (char& c : text) {
        if (c == '.')
            c = decimalPoint;
    }
    return text;
}

} // namespace
namespace {

// Grid radii are given in hundredths of full scale: n / 100 of either
// chart's full scale is a whole or half sheet unit, so both charts land on
// exactly the radii they always had.
double radiusAt(const ChartStyle& style, int hundredths)
{
    return style.fullScale * hundredths / 100;
}

// A ring of one-degree chords from azimuth `from` to `to`.
void drawRing(SheetSurface& surface, const ChartGeometry& chart, double radius, int from, int to)
{
    const SheetPoint start = chart.point(from, radius);
    surface.line(start, start);
    for (int azimuth = from + 1; azimuth <= to; ++azimuth)
        surface.lineTo(chart.point(azimuth, radius));
}

} // namespace

void drawChartTrace(SheetSurface& surface, const ChartStyle& style, const ChartGeometry& chart, const FieldArray& field,
                    double k, const TracePen& pen)
{
    // Azimuth 360 closes the trace on the value at 0.
    const auto at = [&](int azimuth) {
        const auto index = static_cast<std::size_t>(azimuth) % patternAzimuths;
        return chart.point(azimuth, style.fullScale * k * field[index]);
    };
    surface.setForeColor(pen.color);
    surface.setDrawWidth(pen.width);
    surface.setLineStyle(pen.lineStyle);
    const SheetPoint start = at(0);
    surface.line(start, start);
    if (pen.dashes) {
        const DegreeDashes& dashes = *pen.dashes;
        for (int i = 1; i <= 360; ++i)
            surface.lineTo(at(i), i % dashes.period == 0 ? dashes.gap : dashes.dash);
    } else {
        // A solid trace starts on its dot again, then runs round.
        for (int i = 0; i <= 360; ++i)
            surface.lineTo(at(i));
    }
    surface.setLineStyle(SheetLineStyle::solid);
}

void drawChartGrid(SheetSurface& surface, const ChartStyle& style, const ChartGeometry& chart)
{
    const GridWidths& widths = style.gridWidths;
    surface.setForeColor(style.gridColor);

    surface.setDrawWidth(widths.outerRing);
    drawRing(surface, chart, radiusAt(style, 100), 3, 357);

    // The rings every fifth of full scale leave a gap at north for the ring
    // labels; the rings between them run round.
    surface.setDrawWidth(widths.majorRing);
    for (int ring : {80, 60, 40})
        drawRing(surface, chart, radiusAt(style, ring), 5, 355);
    drawRing(surface, chart, radiusAt(style, 20), 10, 350);
    for (int ring : {90, 70, 50, 30, 10})
        drawRing(surface, chart, radiusAt(style, ring), 0, 360);

    surface.setDrawWidth(widths.minorRing);
    for (int ring : {95, 85, 75, 65, 55, 45, 35, 25, 15, 5})
        drawRing(surface, chart, radiusAt(style, ring), 0, 360);

    for (int azimuth = 5; azimuth <= 355; azimuth += 5) {
        surface.setDrawWidth(azimuth % 10 == 0 ? widths.majorSpoke : widths.minorSpoke);
        surface.line(chart.point(azimuth, radiusAt(style, 100)), chart.point(azimuth, radiusAt(style, 50)));
    }

    // The north axis is broken where the ring labels stand.
    surface.setDrawWidth(widths.majorSpoke);
    constexpr std::array<std::array<int, 2>, 5> northPieces{{{97, 83}, {77, 63}, {57, 43}, {37, 23}, {17, 5}}};
    for (const auto& piece : northPieces)
        surface.line(chart.point(0, radiusAt(style, piece[0])), chart.point(0, radiusAt(style, piece[1])));

    for (int azimuth = 10; azimuth <= 350; azimuth += 10)
        surface.line(chart.point(azimuth, radiusAt(style, 50)), chart.point(azimuth, radiusAt(style, 5)));

    surface.setDrawWidth(widths.centreCross);
    const SheetPoint c = chart.centre();
    surface.line({c.x - 100, c.y}, {c.x + 100, c.y});
    surface.line({c.x, c.y - 100}, {c.x, c.y + 100});
}

void drawChartLabels(SheetSurface& surface, const ChartStyle& style, const ChartGeometry& chart, double k)
{
    // The labels' font, whatever an earlier drawing left on the surface.
    surface.setForeColor(style.labelColor);
    surface.setBold(style.labelsBold);
    surface.setItalic(false);
    surface.setUnderline(false);

    surface.setFontSize(style.ringLabelPoints);
    constexpr std::array<int, 5> ringHundredths{100, 80, 60, 40, 20};
    const SheetPoint c = chart.centre();
    for (std::size_t i = 0; i < ringHundredths.size(); ++i) {
        const RingLabelTexts& label = style.ringLabels[i];
        const std::string text = withDecimalPoint(k == 1 ? label.fullScaleOne : label.fullScaleTwo, style.decimalPoint);
        const std::string measured =
            style.ringLabelsMeasuredAtScaleOne ? withDecimalPoint(label.fullScaleOne, style.decimalPoint) : text;
        printCentredOn(surface, text, measured, {c.x, c.y - radiusAt(style, ringHundredths[i])});
    }

    surface.setFontSize(style.degreeLabelPoints);
    const double width = surface.textWidth("1.00");
    const double height = surface.textHeight("1.00");
    for (int azimuth = 10; azimuth <= 350; azimuth += 10) {
        const SheetPoint at = chart.point(azimuth, style.degreeLabelRadius);
        printAt(surface, {at.x - width / 2 - style.degreeLabelShift, at.y - height / 2}, sheetAzimuth(azimuth));
    }

    surface.setBold(true);
    surface.setFontSize(style.northPoints);
    surface.setItalic(style.northItalic);
    printCentredOn(surface, "N", style.northLabel);
}

void drawPatternChart(SheetSurface& surface, const ChartStyle& style, const PatternDocument& document,
                      const AngleTables& tables, double k, const FieldArray* reference)
{
    const ChartGeometry chart(style.centre, tables);
    if (reference == nullptr) {
        drawChartTrace(surface, style, chart, document.verticalField, k, style.verticalPen);
        drawChartTrace(surface, style, chart, document.horizontalField, k, style.horizontalPen);
        drawChartGrid(surface, style, chart);
    } else {
        // The reference lies above the grid, so that a reference of 1.0 on
        // the outer ring shows, and under both traces.
        drawChartGrid(surface, style, chart);
        drawChartTrace(surface, style, chart, *reference, k, style.referencePen);
        drawChartTrace(surface, style, chart, document.verticalField, k, style.verticalPen);
        drawChartTrace(surface, style, chart, document.horizontalField, k, style.horizontalPen);
    }
    drawChartLabels(surface, style, chart, k);
}

double chartScaleWithReference(double k, const FieldArray* reference)
{
    if (reference == nullptr)
        return k;
    return computeStatistics(*reference).maximumValue > 1.0 ? 0.5 : k;
}

} // namespace lobex
