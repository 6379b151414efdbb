#include "PrintedSheet.h"

#include "core/PatternComparison.h"

#include <optional>

#include "LobexSettings.h"
#include "PatternChart.h"
#include "SheetLegends.h"
#include "SheetText.h"
#include "TowerDiagram.h"
#include "core/PatternStatistics.h"

#include <vector>

namespace lobex {
namespace {

using printedSheet::fullScale;

constexpr std::size_t noteOneLineLimit = 100;
constexpr std::size_t noteSplitSearchStart = 99;

// Byte offsets at which the first `limit` code points of a UTF-8 text start.
std::vector<std::size_t> codePointStarts(const std::string& text, std::size_t limit)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size() && starts.size() < limit; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    }
    return starts;
}

void printTitle(SheetSurface& surface, SheetPoint north)
{
    surface.setForeColor(sheetColors::black);
    surface.setFontSize(23);
    surface.setItalic(true);
    surface.setUnderline(false);
    printCentredOn(surface, sheetTitle, {north.x + 560, north.y - 900});

    // The title rule: a solid bar 60 twips high under the title.
    surface.drawBox({910, 1200}, {10750, 1140}, sheetColors::darkRed, 1, true);
}

} // namespace

SheetPoint printedNorthReference(const AngleTables& tables)
{
    return ChartGeometry(printedSheet::chartCentre, tables).point(0, printedSheet::northReference);
}

ChartStyle printedChartStyle(const AngleTables& tables)
{
    ChartStyle style;
    style.centre = printedSheet::chartCentre;
    style.fullScale = fullScale;
    style.verticalPen = {sheetColors::darkRed, 7, DegreeDashes{}};
    style.horizontalPen = {sheetColors::darkRed, 7, std::nullopt};
    style.gridColor = sheetColors::navy;
    style.gridWidths = {5, 4, 1, 4, 1, 1};
    // As wide as the major rings, so that a reference on a ring shows on
    // paper as well; a printer pixel is a hairline.
    style.referencePen = {sheetColors::green, 4, std::nullopt, SheetLineStyle::dashDot};

    style.labelColor = sheetColors::navy;
    style.labelsBold = true;
    style.ringLabelPoints = 8;
    style.ringLabels = {{{"1.00", "2.00"}, {"0.80", "1.60"}, {"0.60", "1.20"}, {"0.40", "0.80"}, {"0.20", "0.40"}}};
    style.ringLabelsMeasuredAtScaleOne = true;
    style.degreeLabelPoints = 8;
    style.degreeLabelRadius = 4567.5;
    style.degreeLabelShift = 40;
    style.northPoints = 12;
    style.northItalic = true;
    const SheetPoint north = printedNorthReference(tables);
    style.northLabel = {north.x - 50, north.y};
    return style;
}

HeaderLegendStyle printedHeaderLegendStyle()
{
    // Under the title rule at both sides, and under the chart at the left;
    // 300 apart.
    return {sheetColors::navy, "Call: ", 12, {1000, 1700}, {9200, 1700}, 300, 10, {1000, 11600}, 300, 5400};
}

std::size_t printedNoteReach()
{
    // Four bytes at most a code point, and the first byte of the one after.
    return 4 * (noteOneLineLimit + 1 + shownLineLimit + 1) + 1;
}

NoteLines splitMountingNote(const std::string& note)
{
    const std::vector<std::size_t> starts = codePointStarts(note, noteOneLineLimit + 1);
    if (starts.size() <= noteOneLineLimit)
        return {note, {}};

    // Characters are numbered from 1; the first line ends with character p.
    std::size_t p = noteSplitSearchStart;
    while (p > 0 && note[starts[p - 1]] != ' ')
        --p;
    if (p == 0)
        p = noteSplitSearchStart;
    return {note.substr(0, starts[p]), note.substr(starts[p])};
}

void printLogo(SheetSurface& surface)
{
    surface.drawPicture(printedSheet::logoResource, {900, 685}, 1420, 426);
}

void printPatternChart(SheetSurface& surface, const PatternDocument& document, const AngleTables& tables, double k,
                       const FieldArray* reference, char decimalPoint)
{
    ChartStyle style = printedChartStyle(tables);
    style.decimalPoint = decimalPoint;
    drawPatternChart(surface, style, document, tables, k, reference);
    printTitle(surface, printedNorthReference(tables));
}

void printSheetLegends(SheetSurface& surface, const PatternDocument& document, const SheetStatistics& statistics,
                       const std::string& mountingNote, const AngleTables& tables)
{
    const SheetPoint north = printedNorthReference(tables);

    // Italic is left on by the title, so the address line prints bold italic.
    surface.setForeColor(sheetColors::darkRed);
    surface.setFontSize(8);
    surface.setUnderline(false);
    const std::string addressLine = std::string(settings::addressLine) + settings::contactLine;
    printCentredOn(surface, addressLine, {north.x - 180, north.y - 490});

    // Bold stays on, as the page set it.
    drawHeaderLegends(surface, document.header, printedHeaderLegendStyle());

    const NoteLines note = splitMountingNote(mountingNote);
    printAt(surface, {1000, 13300}, note.first);
    if (!note.second.empty())
        printAt(surface, {1000, 13600}, note.second);

    surface.setFontSize(12);
    surface.setForeColor(sheetColors::black);
    printAt(surface, {5730, 11700}, "VERTICAL");
    surface.setDrawWidth(7);
    drawDashedSample(surface, {5650, 12070}, 5);
    surface.setForeColor(sheetColors::darkRed);
    printAt(surface, {8650, 11700}, "HORIZONTAL");
    surface.line({8550, 12070}, {10300, 12070});

    surface.setFontSize(10);
    surface.setForeColor(sheetColors::black);
    drawStatisticsBlock(surface, statistics.vertical, statistics.decimalPoint, {5500, 12200}, 300);
    surface.setForeColor(sheetColors::darkRed);
    drawStatisticsBlock(surface, statistics.horizontal, statistics.decimalPoint, {8300, 12200}, 300);
}

void printReferenceLegend(SheetSurface& surface, const FieldArray& reference, char decimalPoint,
                          const AngleTables& tables)
{
    // Under the statistics blocks' last row, clear of the mounting note's
    // first line; the RMS in the horizontal block's column.
    drawReferenceLegend(surface, printedChartStyle(tables).referencePen, reference, decimalPoint,
                        {{5500, 13050}, 8300, 10, 600, 100});
}

void printPatternPage(SheetSurface& surface, const PatternDocument& document, const SheetStatistics& statistics,
                      const AngleTables& tables, const std::string& fontFace, const std::string& mountingNote,
                      const FieldArray* reference)
{
    printLogo(surface);
    surface.setFontName(fontFace);
    surface.setBold(true);
    std::optional<FieldArray> overlay;
    if (reference != nullptr)
        overlay = overlayReference(*reference, document.horizontalField, document.verticalField);
    reference = overlay ? &*overlay : nullptr;
    printPatternChart(surface, document, tables, chartScaleWithReference(statistics.k, reference), reference,
                      statistics.decimalPoint);
    printSheetLegends(surface, document, statistics, mountingNote, tables);
    printTowerDiagram(surface, document);
    if (reference != nullptr)
        printReferenceLegend(surface, *reference, statistics.decimalPoint, tables);
    surface.flush();
}

} // namespace lobex
