#include "PatternSheet.h"

#include "ChartGeometry.h"
#include "PatternChart.h"
#include "SheetLegends.h"
#include "SheetText.h"
#include "TowerDiagram.h"
#include "core/PatternStatistics.h"

namespace lobex {
namespace {

constexpr double fullScale = 5000;

void drawTitle(SheetSurface& surface)
{
    surface.setBold(false);
    surface.setFontSize(14);
    surface.setItalic(false);
    surface.setUnderline(true);
    printCentredOn(surface, sheetTitle, {7550, 450});
}

} // namespace

ChartStyle screenChartStyle()
{
    ChartStyle style;
    style.centre = screenChartCentre;
    style.fullScale = fullScale;
    // The vertical trace's first dot keeps the colour of the unofficial
    // mark's set-up (light grey); its dashes are black with white gaps.
    style.verticalPen = {sheetColors::lightGrey, 2, DegreeDashes{}};
    style.horizontalPen = {sheetColors::red, 2, std::nullopt};
    style.gridColor = sheetColors::navy;
    style.gridWidths = {1, 1, 1, 1, 1, 1};

    style.labelColor = sheetColors::black;
    style.labelsBold = false;
    style.ringLabelPoints = 8;
    style.ringLabels = {{{"1.0", "2.0"}, {".8", "1.6"}, {".6", "1.2"}, {".4", ".8"}, {".2", ".4"}}};
    style.ringLabelsMeasuredAtScaleOne = false;
    style.degreeLabelPoints = 7;
    style.degreeLabelRadius = 5440;
    style.degreeLabelShift = 100;
    style.northPoints = 12;
    style.northItalic = false;
    style.northLabel = {6950, 1110};
    return style;
}

void drawPatternSheetContent(SheetSurface& surface, PatternDocument& document, const AngleTables& tables,
                             char decimalPoint, const FieldArray* reference)
{
    closeTraces(document);
    const SheetStatistics statistics = sheetStatistics(document, decimalPoint);

    surface.setFontName("Arial");

    // Set-up of the unofficial mark. The just-rotated flag is cleared here,
    // before the mark's condition could see it, so the mark never shows on
    // the screen sheet; the set-up's colour is kept for the first dot of the
    // vertical trace (screenChartStyle).
    surface.setForeColor(sheetColors::lightGrey);
    surface.setFontSize(40);
    surface.setCurrentPoint({1500, 5400});
    document.justRotated = false;

    ChartStyle style = screenChartStyle();
    style.decimalPoint = statistics.decimalPoint;
    drawPatternChart(surface, style, document, tables,
                     chartScaleWithReference(statistics.k, reference), reference);
    drawTitle(surface);
    drawSheetLegends(surface, document, statistics);
    drawTowerDiagram(surface, document);
    if (reference != nullptr)
        drawScreenReferenceLegend(surface, *reference, statistics.decimalPoint);
    surface.flush();
}

} // namespace lobex
