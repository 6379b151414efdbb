#include "PrintedSheet.h"

#include "LobexSettings.h"
#include "SheetLegends.h"
#include "SheetText.h"
#include "TowerDiagram.h"
#include "viewer/core/PatternStatistics.h"

#include <array>
#include <vector>

namespace lobex {
namespace {

using printedSheet::fullScale;

constexpr std::size_t noteOneLineLimit = 100;
constexpr std::size_t noteSplitSearchStart = 99;

void printAt(SheetSurface& surface, SheetPoint at, const std::string& text)
{
    surface.setCurrentPoint(at);
    surface.printText(text);
}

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

void printRing(SheetSurface& surface, const ChartGeometry& chart, double radius, int from, int to)
{
    const SheetPoint start = chart.point(from, radius);
    surface.line(start, start);
    for (int azimuth = from + 1; azimuth <= to; ++azimuth)
        surface.lineTo(chart.point(azimuth, radius));
}

void printTraces(SheetSurface& surface, const PatternDocument& document, const ChartGeometry& chart, double k)
{
    surface.setForeColor(sheetColors::darkRed);
    surface.setDrawWidth(7);
    const auto& vertical = document.verticalField;
    const SheetPoint verticalStart = chart.point(0, fullScale * k * vertical[0]);
    surface.line(verticalStart, verticalStart);
    for (int i = 1; i <= 360; ++i) {
        const SheetColor color = i % 5 == 0 ? sheetColors::white : sheetColors::black;
        surface.lineTo(chart.point(i, fullScale * k * vertical[static_cast<std::size_t>(i)]), color);
    }

    const auto& horizontal = document.horizontalField;
    const SheetPoint horizontalStart = chart.point(0, fullScale * k * horizontal[0]);
    surface.line(horizontalStart, horizontalStart);
    for (int i = 0; i <= 360; ++i)
        surface.lineTo(chart.point(i, fullScale * k * horizontal[static_cast<std::size_t>(i)]));
}

void printGrid(SheetSurface& surface, const ChartGeometry& chart)
{
    surface.setForeColor(sheetColors::navy);

    surface.setDrawWidth(5);
    printRing(surface, chart, 4350, 3, 357);

    surface.setDrawWidth(4);
    for (double radius : {3480.0, 2610.0, 1740.0})
        printRing(surface, chart, radius, 5, 355);
    printRing(surface, chart, 870, 10, 350);
    for (double radius : {3915.0, 3045.0, 2175.0, 1305.0, 435.0})
        printRing(surface, chart, radius, 0, 360);

    surface.setDrawWidth(1);
    for (double radius : {4132.5, 3697.5, 3262.5, 2827.5, 2392.5, 1957.5, 1522.5, 1087.5, 652.5, 217.5})
        printRing(surface, chart, radius, 0, 360);

    for (int azimuth = 5; azimuth <= 355; azimuth += 5) {
        surface.setDrawWidth(azimuth % 10 == 0 ? 4 : 1);
        surface.line(chart.point(azimuth, 4350), chart.point(azimuth, 2175));
    }

    // The north axis is broken where the ring labels stand.
    surface.setDrawWidth(4);
    constexpr std::array<std::array<double, 2>, 5> northPieces{
        {{4219.5, 3610.5}, {3349.5, 2740.5}, {2479.5, 1870.5}, {1609.5, 1000.5}, {739.5, 217.5}}};
    for (const auto& piece : northPieces)
        surface.line(chart.point(0, piece[0]), chart.point(0, piece[1]));

    for (int azimuth = 10; azimuth <= 350; azimuth += 10)
        surface.line(chart.point(azimuth, 2175), chart.point(azimuth, 217.5));

    surface.setDrawWidth(1);
    const SheetPoint c = chart.centre();
    surface.line({c.x - 100, c.y}, {c.x + 100, c.y});
    surface.line({c.x, c.y - 100}, {c.x, c.y + 100});
}

void printChartLabels(SheetSurface& surface, const ChartGeometry& chart, SheetPoint north, double k)
{
    surface.setBold(true);
    surface.setItalic(false);
    surface.setUnderline(false);

    // Each ring label is centred by the size of its k = 1 text.
    surface.setFontSize(8);
    struct RingLabel {
        double radius;
        const char* fullScaleOne;
        const char* fullScaleTwo;
    };
    constexpr std::array<RingLabel, 5> ringLabels{{{4350, "1.00", "2.00"},
                                                   {3480, "0.80", "1.60"},
                                                   {2610, "0.60", "1.20"},
                                                   {1740, "0.40", "0.80"},
                                                   {870, "0.20", "0.40"}}};
    const SheetPoint c = chart.centre();
    for (const RingLabel& label : ringLabels)
        printCentredOn(surface, k == 1 ? label.fullScaleOne : label.fullScaleTwo, label.fullScaleOne,
                       {c.x, c.y - label.radius});

    const double width = surface.textWidth("1.00");
    const double height = surface.textHeight("1.00");
    for (int azimuth = 10; azimuth <= 350; azimuth += 10) {
        const SheetPoint at = chart.point(azimuth, 4567.5);
        printAt(surface, {at.x - width / 2 - 40, at.y - height / 2}, sheetAzimuth(azimuth));
    }

    surface.setFontSize(12);
    surface.setItalic(true);
    printCentredOn(surface, "N", {north.x - 50, north.y});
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

void printStatisticsBlock(SheetSurface& surface, const PatternStatistics& statistics, char decimalPoint, double x)
{
    printAt(surface, {x, 12200}, rmsLine(statistics, decimalPoint));
    printAt(surface, {x, 12500}, maximumLine(statistics, decimalPoint));
    printAt(surface, {x, 12800}, minimumLine(statistics, decimalPoint));
}

} // namespace

SheetPoint printedNorthReference(const AngleTables& tables)
{
    return ChartGeometry(printedSheet::chartCentre, tables).point(0, printedSheet::northReference);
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

void printPatternChart(SheetSurface& surface, const PatternDocument& document, const AngleTables& tables, double k)
{
    const ChartGeometry chart(printedSheet::chartCentre, tables);
    const SheetPoint north = printedNorthReference(tables);
    printTraces(surface, document, chart, k);
    printGrid(surface, chart);
    printChartLabels(surface, chart, north, k);
    printTitle(surface, north);
}

void printSheetLegends(SheetSurface& surface, const PatternDocument& document, const SheetStatistics& statistics,
                       const std::string& mountingNote, const AngleTables& tables)
{
    const PatternHeader& header = document.header;
    const SheetPoint north = printedNorthReference(tables);

    // Italic is left on by the title, so the address line prints bold italic.
    surface.setForeColor(sheetColors::darkRed);
    surface.setFontSize(8);
    surface.setUnderline(false);
    const std::string addressLine = std::string(settings::addressLine) + settings::contactLine;
    printCentredOn(surface, addressLine, {north.x - 180, north.y - 490});

    surface.setForeColor(sheetColors::navy);
    surface.setFontSize(12);
    surface.setItalic(false);
    surface.setUnderline(false);
    printAt(surface, {1000, 1700}, "City: " + header.city());
    printAt(surface, {1000, 2000}, "Call: " + header.callSign());
    printAt(surface, {9200, 1700}, "Figure No: " + header.figureNumber());
    printAt(surface, {9200, 2000}, "Date: " + header.date());

    surface.setFontSize(10);
    printAt(surface, {1000, 11600}, "Frequency: " + header.frequency() + " MHz");
    printAt(surface, {1000, 11900}, "Antenna: " + header.antenna());
    printAt(surface, {1000, 12200}, "Orientation: " + header.orientation() + degreeSign + " True");
    printAt(surface, {1000, 12500}, "Mounting: " + header.mounting());
    printAt(surface, {1000, 12800}, "Tower: " + header.tower());

    const NoteLines note = splitMountingNote(mountingNote);
    printAt(surface, {1000, 13300}, note.first);
    if (!note.second.empty())
        printAt(surface, {1000, 13600}, note.second);

    surface.setFontSize(12);
    surface.setForeColor(sheetColors::black);
    printAt(surface, {5730, 11700}, "VERTICAL");
    surface.setDrawWidth(7);
    for (int j = 0; j <= 1200; j += 300)
        surface.line({5650.0 + j, 12070}, {5850.0 + j, 12070});
    surface.setForeColor(sheetColors::darkRed);
    printAt(surface, {8650, 11700}, "HORIZONTAL");
    surface.line({8550, 12070}, {10300, 12070});

    surface.setFontSize(10);
    surface.setForeColor(sheetColors::black);
    printStatisticsBlock(surface, statistics.vertical, statistics.decimalPoint, 5500);
    surface.setForeColor(sheetColors::darkRed);
    printStatisticsBlock(surface, statistics.horizontal, statistics.decimalPoint, 8300);
}

void printPatternPage(SheetSurface& surface, const PatternDocument& document, const SheetStatistics& statistics,
                      const AngleTables& tables, const std::string& fontFace, const std::string& mountingNote)
{
    printLogo(surface);
    surface.setFontName(fontFace);
    surface.setBold(true);
    printPatternChart(surface, document, tables, statistics.k);
    printSheetLegends(surface, document, statistics, mountingNote, tables);
    printTowerDiagram(surface, document);
    surface.flush();
}

} // namespace lobex
