#include "PatternSheet.h"

#include "ChartGeometry.h"
#include "SheetLegends.h"
#include "SheetText.h"
#include "TowerDiagram.h"
#include "viewer/core/PatternStatistics.h"

#include <array>

namespace lobex {
namespace {

constexpr double fullScale = 5000;

// A ring of one-degree chords from azimuth a to b.
void drawRing(SheetSurface& surface, const ChartGeometry& chart, double radius, int from, int to)
{
    const SheetPoint start = chart.point(from, radius);
    surface.line(start, start);
    for (int azimuth = from + 1; azimuth <= to; ++azimuth)
        surface.lineTo(chart.point(azimuth, radius));
}

void drawTraces(SheetSurface& surface, const PatternDocument& document, const ChartGeometry& chart, double k)
{
    const auto& vertical = document.verticalField;
    const auto& horizontal = document.horizontalField;

    // The vertical trace starts with a dot in the fore colour left by the
    // set-up (light grey), then black dashes with a white gap ending at
    // every fifth degree.
    surface.setDrawWidth(2);
    const SheetPoint verticalStart = chart.point(0, fullScale * k * vertical[0]);
    surface.line(verticalStart, verticalStart);
    for (int i = 1; i <= 360; ++i) {
        const SheetColor color = i % 5 == 0 ? sheetColors::white : sheetColors::black;
        surface.lineTo(chart.point(i, fullScale * k * vertical[static_cast<std::size_t>(i)]), color);
    }

    surface.setForeColor(sheetColors::red);
    const SheetPoint horizontalStart = chart.point(0, fullScale * k * horizontal[0]);
    surface.line(horizontalStart, horizontalStart);
    for (int i = 0; i <= 360; ++i)
        surface.lineTo(chart.point(i, fullScale * k * horizontal[static_cast<std::size_t>(i)]));
}

void drawGrid(SheetSurface& surface, const ChartGeometry& chart)
{
    surface.setForeColor(sheetColors::navy);
    surface.setDrawWidth(1);

    drawRing(surface, chart, 5000, 3, 357);
    for (double radius : {4000.0, 3000.0, 2000.0})
        drawRing(surface, chart, radius, 5, 355);
    drawRing(surface, chart, 1000, 10, 350);
    for (double radius : {4500.0, 3500.0, 2500.0, 1500.0, 500.0})
        drawRing(surface, chart, radius, 0, 360);
    for (double radius : {4750.0, 4250.0, 3750.0, 3250.0, 2750.0, 2250.0, 1750.0, 1250.0, 750.0, 250.0})
        drawRing(surface, chart, radius, 0, 360);

    for (int azimuth = 5; azimuth <= 355; azimuth += 5)
        surface.line(chart.point(azimuth, 5000), chart.point(azimuth, 2500));

    // The north axis is broken where the ring labels stand.
    constexpr std::array<std::array<double, 2>, 5> northPieces{
        {{4850, 4150}, {3850, 3150}, {2850, 2150}, {1850, 1150}, {850, 250}}};
    for (const auto& piece : northPieces)
        surface.line(chart.point(0, piece[0]), chart.point(0, piece[1]));

    for (int azimuth = 10; azimuth <= 350; azimuth += 10)
        surface.line(chart.point(azimuth, 2500), chart.point(azimuth, 250));

    const SheetPoint c = chart.centre();
    surface.line({c.x - 100, c.y}, {c.x + 100, c.y});
    surface.line({c.x, c.y - 100}, {c.x, c.y + 100});
}

void drawChartLabels(SheetSurface& surface, const ChartGeometry& chart, double k)
{
    // Ring and degree labels in regular weight, whatever an earlier drawing
    // left on the surface.
    surface.setBold(false);
    surface.setFontSize(8);
    surface.setForeColor(sheetColors::black);
    struct RingLabel {
        double radius;
        const char* fullScaleOne;
        const char* fullScaleTwo;
    };
    constexpr std::array<RingLabel, 5> ringLabels{{{5000, "1.0", "2.0"},
                                                   {4000, ".8", "1.6"},
                                                   {3000, ".6", "1.2"},
                                                   {2000, ".4", ".8"},
                                                   {1000, ".2", ".4"}}};
    const SheetPoint c = chart.centre();
    for (const RingLabel& label : ringLabels)
        printCentredOn(surface, k == 1 ? label.fullScaleOne : label.fullScaleTwo, {c.x, c.y - label.radius});

    surface.setFontSize(7);
    const double width = surface.textWidth("1.00");
    const double height = surface.textHeight("1.00");
    for (int azimuth = 10; azimuth <= 350; azimuth += 10) {
        const SheetPoint at = chart.point(azimuth, 5440);
        surface.setCurrentPoint({at.x - width / 2 - 100, at.y - height / 2});
        surface.printText(sheetAzimuth(azimuth));
    }

    surface.setBold(true);
    surface.setFontSize(12);
    surface.setItalic(false);
    printCentredOn(surface, "N", {6950, 1110});
}

void drawTitle(SheetSurface& surface)
{
    surface.setBold(false);
    surface.setFontSize(14);
    surface.setItalic(false);
    surface.setUnderline(true);
    printCentredOn(surface, sheetTitle, {7550, 450});
}

} // namespace

void drawPatternSheetContent(SheetSurface& surface, PatternDocument& document, const AngleTables& tables,
                             char decimalPoint)
{
    closeTraces(document);
    const SheetStatistics statistics = sheetStatistics(document, decimalPoint);
    const ChartGeometry chart(screenChartCentre, tables);

    surface.setFontName("Arial");

    // Set-up of the unofficial mark. The just-rotated flag is cleared here,
    // before the mark's condition could see it, so the mark never shows on
    // the screen sheet; the set-up still colours the first dot of the
    // vertical trace.
    surface.setForeColor(sheetColors::lightGrey);
    surface.setFontSize(40);
    surface.setCurrentPoint({1500, 5400});
    document.justRotated = false;

    drawTraces(surface, document, chart, statistics.k);
    drawGrid(surface, chart);
    drawChartLabels(surface, chart, statistics.k);
    drawTitle(surface);
    drawSheetLegends(surface, document, statistics);
    drawTowerDiagram(surface, document);
    surface.flush();
}

} // namespace lobex
