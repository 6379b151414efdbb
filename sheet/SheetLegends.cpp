#include "SheetLegends.h"

#include "LobexSettings.h"
#include "PatternSheet.h"
#include "SheetText.h"
#include "core/PatternStatistics.h"

#include <algorithm>
#include <array>

namespace lobex {

std::string rmsLine(const PatternStatistics& statistics, char decimalPoint)
{
    return "RMS:" + sheetNumber(statistics.rmsValue, decimalPoint);
}

std::string maximumLine(const PatternStatistics& statistics, char decimalPoint)
{
    return "Maximum:" + sheetNumber(statistics.maximumValue, decimalPoint) + " @" + sheetMaximumAzimuth(statistics);
}

std::string minimumLine(const PatternStatistics& statistics, char decimalPoint)
{
    return "Minimum:" + sheetNumber(statistics.minimumValue, decimalPoint) + " @" +
           sheetAzimuth(statistics.minimumAzimuth);
}

void drawStatisticsBlock(SheetSurface& surface, const PatternStatistics& statistics, char decimalPoint, SheetPoint top,
                         double lineStep)
{
    printAt(surface, top, rmsLine(statistics, decimalPoint));
    printAt(surface, {top.x, top.y + lineStep}, maximumLine(statistics, decimalPoint));
    printAt(surface, {top.x, top.y + 2 * lineStep}, minimumLine(statistics, decimalPoint));
}

void drawDashedSample(SheetSurface& surface, SheetPoint start, int count)
{
    for (int i = 0; i < count; ++i) {
        const double x = start.x + 300.0 * i;
        surface.line({x, start.y}, {x + 200, start.y});
    }
}

HeaderLegendStyle screenHeaderLegendStyle()
{
    // Above the chart at both sides, and at the bottom left; 400 apart.
    return {sheetColors::navy, "Call Sign: ", 8.5, {100, 1100}, {11000, 1100}, 400, 8, {100, 12100}, 400, 5600};
}

void drawHeaderLegends(SheetSurface& surface, const PatternHeader& header, const HeaderLegendStyle& style)
{
    surface.setForeColor(style.color);
    surface.setFontSize(style.headerPoints);
    surface.setItalic(false);
    surface.setUnderline(false);
    const auto below = [](SheetPoint at, double steps, double step) { return SheetPoint{at.x, at.y + steps * step}; };
    printAt(surface, style.headerLeft, "City: " + header.city());
    printAt(surface, below(style.headerLeft, 1, style.headerStep), style.callSignCaption + header.callSign());
    printAt(surface, style.headerRight, "Figure No: " + header.figureNumber());
    printAt(surface, below(style.headerRight, 1, style.headerStep), "Date: " + header.date());

    const std::array<std::string, 5> antennaLines = {
        "Frequency: " + header.frequency() + " MHz",
        "Antenna: " + header.antenna(),
        "Orientation: " + header.orientation() + degreeSign + " True",
        "Mounting: " + header.mounting(),
        "Tower: " + header.tower(),
    };
    surface.setFontSize(style.antennaPoints);
    for (std::size_t i = 0; i < antennaLines.size(); ++i)
        printCutAt(surface, below(style.antennaTop, static_cast<double>(i), style.antennaStep), antennaLines[i],
                   style.antennaRight);
}

void drawSheetLegends(SheetSurface& surface, const PatternDocument& document, const SheetStatistics& statistics)
{
    surface.setForeColor(sheetColors::red);
    surface.setFontSize(8.5);
    surface.setUnderline(false);
    surface.setBold(false);
    const std::string addressLine = settings::addressLine;
    surface.setCurrentPoint(
        {7250 - surface.textWidth(addressLine) / 2, 15700 - surface.textHeight(addressLine) / 2});
    surface.printText(addressLine);

    // The contact line is centred without its first leading blank.
    const std::string contactLine = settings::contactLine;
    const std::string centredPart = contactLine.empty() ? contactLine : contactLine.substr(1);
    surface.setCurrentPoint(
        {6950 - surface.textWidth(centredPart) / 2, 16130 - surface.textHeight(contactLine) / 2});
    surface.printText(contactLine);

    // The address lines left the weight regular.
    drawHeaderLegends(surface, document.header, screenHeaderLegendStyle());

    surface.setForeColor(sheetColors::black);
    surface.setFontSize(8);
    printAt(surface, {6500, 12100}, "VERTICAL");
    drawStatisticsBlock(surface, statistics.vertical, statistics.decimalPoint, {5700, 12500}, 400);
    surface.setDrawWidth(1);
    drawDashedSample(surface, {6350, 12500}, 7);

    surface.setForeColor(sheetColors::red);
    printAt(surface, {10400, 12100}, "HORIZONTAL");
    surface.line({10250, 12500}, {12700, 12500});
    drawStatisticsBlock(surface, statistics.horizontal, statistics.decimalPoint, {9900, 12500}, 400);
}

void drawReferenceLegend(SheetSurface& surface, const TracePen& pen, const FieldArray& reference, char decimalPoint,
                         const ReferenceLegendPlace& place)
{
    const SheetColor foreColor = surface.foreColor();
    const int drawWidth = surface.drawWidth();
    const SheetLineStyle lineStyle = surface.lineStyle();
    const SheetFont font = surface.font();
    const SheetPoint current = surface.currentPoint();

    const std::string label = "REFERENCE";
    surface.setForeColor(pen.color);
    surface.setFontSize(place.fontPoints);
    printAt(surface, place.at, label);

    const double sampleStart = place.at.x + surface.textWidth(label) + place.gap;
    const double sampleY = place.at.y + surface.textHeight(label) / 2;
    surface.setDrawWidth(pen.width);
    surface.setLineStyle(pen.lineStyle);
    surface.line({sampleStart, sampleY}, {sampleStart + place.sampleLength, sampleY});
    surface.setLineStyle(SheetLineStyle::solid);

    const double rmsX = std::max(place.rmsX, sampleStart + place.sampleLength + place.gap);
    printAt(surface, {rmsX, place.at.y}, rmsLine(computeStatistics(reference), decimalPoint));

    surface.setForeColor(foreColor);
    surface.setDrawWidth(drawWidth);
    surface.setLineStyle(lineStyle);
    surface.setFontName(font.name);
    surface.setFontSize(font.sizePoints);
    surface.setBold(font.bold);
    surface.setItalic(font.italic);
    surface.setUnderline(font.underline);
    surface.setCurrentPoint(current);
}

void drawScreenReferenceLegend(SheetSurface& surface, const FieldArray& reference, char decimalPoint)
{
    // The row after the statistics blocks' last (the tower line's row), the
    // RMS in the horizontal block's column.
    drawReferenceLegend(surface, screenChartStyle().referencePen, reference, decimalPoint,
                        {{5700, 13700}, 9900, 8, 1200, 150});
}

} // namespace lobex
