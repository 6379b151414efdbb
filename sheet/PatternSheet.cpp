#include "PatternSheet.h"

#include "ChartGeometry.h"
#include "PatternChart.h"
#include "SheetLegends.h"
#include "SheetText.h"
#include "TowerDiagram.h"
#include "core/PatternComparison.h"
#include "core/PatternStatistics.h"

#include <optional>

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
    // The vertical trace starts with a light grey dot; its dashes are black
    // with white gaps.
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

void drawPatternSheetContent(SheetSurface& surface, const PatternDocument& document, const AngleTables& tables,
                             char decimalPoint, const FieldArray* reference)
{
    const SheetStatistics statistics = sheetStatistics(document, decimalPoint);

    surface.setFontName("Arial");

    // The reference is drawn at the pattern's scale, normalized as the
    // comparison normalizes it.
    std::optional<FieldArray> overlay;
    if (reference != nullptr)
        overlay = overlayReference(*reference, document.horizontalField, document.verticalField);
    reference = overlay ? &*overlay : nullptr;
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
