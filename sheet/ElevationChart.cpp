#include "ElevationChart.h"

#include "core/NumberText.h"

#include <algorithm>
#include <cmath>

namespace lobex {

namespace {

constexpr SheetColor minorGrid{220, 220, 220};
constexpr SheetColor majorGrid{150, 150, 150};
constexpr double labelGap = 4; // user units between a label and the frame

// A label's text: the minus sign as typeset, not the hyphen.
std::string angleLabel(int angle)
{
    return angle < 0 ? "\u2212" + std::to_string(-angle) : std::to_string(angle);
}

void useLabelFont(SheetSurface& surface)
{
    surface.setFontName("Arial");
    surface.setFontSize(8);
    surface.setBold(false);
    surface.setItalic(false);
    surface.setUnderline(false);
}

void printAt(SheetSurface& surface, SheetPoint topLeft, const std::string& text)
{
    surface.setCurrentPoint(topLeft);
    surface.printText(text);
}

// The field at an angle between two neighbouring points.
double fieldBetween(const ElevationPoint& a, const ElevationPoint& b, double angle)
{
    if (b.angle == a.angle)
        return a.field;
    return a.field + (b.field - a.field) * (angle - a.angle) / (b.angle - a.angle);
}

} // namespace

double ElevationAngleAxis::fraction(double angle)
{
    if (angle <= expandedEnd)
        return expandedShare * (angle - first) / (expandedEnd - first);
    return expandedShare + (1 - expandedShare) * (angle - expandedEnd) / (last - expandedEnd);
}

std::vector<ElevationAngleAxis::Tick> ElevationAngleAxis::ticks()
{
    std::vector<Tick> ticks;
    for (int angle = static_cast<int>(first); angle <= static_cast<int>(last);
         angle += angle < static_cast<int>(expandedEnd) ? 1 : 5) {
        const bool major = angle < expandedEnd ? angle % 5 == 0 : angle % 10 == 0;
        ticks.push_back({static_cast<double>(angle), major, major ? angleLabel(angle) : std::string()});
    }
    return ticks;
}

ElevationChartLayout elevationChartLayout(const SheetSurface& surface, double width, double height)
{
    const double line = surface.textHeight("0");
    ElevationChartLayout layout;
    layout.left = surface.textWidth("0.0") + 2 * labelGap;
    layout.top = 1.5 * line;
    const double right = surface.textWidth("90") / 2 + 2 * labelGap;
    const double bottom = 2.5 * line + labelGap;
    layout.width = std::max(0.0, width - layout.left - right);
    layout.height = std::max(0.0, height - layout.top - bottom);
    return layout;
}

std::vector<ElevationPoint> elevationChartTrace(const ElevationPattern& pattern)
{
    std::vector<ElevationPoint> trace;
    const std::vector<ElevationPoint>& points = pattern.points;
    if (!(pattern.maximum > 0))
        return trace;
    constexpr double first = ElevationAngleAxis::first;
    constexpr double last = ElevationAngleAxis::last;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ElevationPoint& point = points[i];
        if (i > 0 && points[i - 1].angle < first && point.angle > first)
            trace.push_back({first, fieldBetween(points[i - 1], point, first)});
        if (point.angle >= first && point.angle <= last)
            trace.push_back(point);
        if (i > 0 && points[i - 1].angle < last && point.angle > last)
            trace.push_back({last, fieldBetween(points[i - 1], point, last)});
    }
    return trace;
}

void drawElevationChart(SheetSurface& surface, const ElevationPattern& pattern, double width, double height,
                        const ElevationChartText& text)
{
    surface.clear();
    useLabelFont(surface);
    surface.setLineStyle(SheetLineStyle::solid);
    const ElevationChartLayout chart = elevationChartLayout(surface, width, height);
    const double line = surface.textHeight("0");
    const double bottom = chart.top + chart.height;
    const double right = chart.left + chart.width;

    // The grid: a line every tenth of the field, the angle ticks across.
    surface.setDrawWidth(1);
    surface.setForeColor(sheetColors::black);
    for (int tenth = 0; tenth <= 10; ++tenth) {
        const double y = chart.point(0, tenth / 10.0).y;
        surface.line({chart.left, y}, {right, y}, tenth % 2 == 0 ? majorGrid : minorGrid);
        if (tenth % 2 == 0) {
            const std::string label = fixedDecimalText(tenth / 10.0, 1, HalfRounding::awayFromZero);
            printAt(surface, {chart.left - labelGap - surface.textWidth(label), y - line / 2}, label);
        }
    }
    for (const ElevationAngleAxis::Tick& tick : ElevationAngleAxis::ticks()) {
        const double x = chart.point(tick.angle, 0).x;
        surface.line({x, chart.top}, {x, bottom}, tick.major ? majorGrid : minorGrid);
        if (!tick.label.empty())
            printAt(surface, {x - surface.textWidth(tick.label) / 2, bottom + labelGap}, tick.label);
    }
    // The horizon, and where the expanded region ends.
    const double horizon = chart.point(0, 0).x;
    surface.setDrawWidth(2);
    surface.line({horizon, chart.top}, {horizon, bottom}, sheetColors::navy);
    surface.setDrawWidth(1);
    const double expandedEnd = chart.point(ElevationAngleAxis::expandedEnd, 0).x;
    surface.line({expandedEnd, chart.top}, {expandedEnd, bottom}, sheetColors::navy);
    surface.drawBox({chart.left, chart.top}, {right, bottom}, sheetColors::black, 1, false);

    // The axis titles: the field above the scale, the angle below the labels.
    printAt(surface, {chart.left - labelGap - surface.textWidth("0.0"), chart.top - 1.5 * line}, text.fieldAxis);
    printAt(surface, {chart.left + (chart.width - surface.textWidth(text.angleAxis)) / 2, bottom + labelGap + line},
            text.angleAxis);

    // The beam's tilt and the nulls below it.
    if (pattern.tilt && *pattern.tilt >= ElevationAngleAxis::first && *pattern.tilt <= ElevationAngleAxis::last) {
        const double x = chart.point(*pattern.tilt, 0).x;
        surface.setLineStyle(SheetLineStyle::dashDot);
        surface.line({x, chart.top}, {x, bottom}, sheetColors::red);
        surface.setLineStyle(SheetLineStyle::solid);
    }

    const std::vector<ElevationPoint> trace = elevationChartTrace(pattern);
    surface.setDrawWidth(2);
    surface.setForeColor(sheetColors::darkRed);
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const SheetPoint p = chart.point(trace[i].angle, trace[i].field);
        if (i == 0)
            surface.line(p, p);
        else
            surface.lineTo(p);
    }

    surface.setDrawWidth(1);
    const double mark = line / 3;
    for (const ElevationNull& null : pattern.nullsBelowBeam) {
        const SheetPoint p = chart.point(null.angle, null.fillPercent / 100);
        surface.line({p.x - mark, p.y - mark}, {p.x + mark, p.y + mark}, sheetColors::green);
        surface.line({p.x - mark, p.y + mark}, {p.x + mark, p.y - mark}, sheetColors::green);
    }
    surface.flush();
}

} // namespace lobex
