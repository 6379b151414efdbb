#include "ElevationPattern.h"

#include "NumberText.h"

#include <algorithm>
#include <cmath>

namespace lobex {

namespace {

constexpr double nadir = 90;

std::string oneDecimal(double value)
{
    return fixedDecimalText(value, 1, HalfRounding::awayFromZero);
}

std::string degreesText(double angle)
{
    return oneDecimal(angle) + "\u00B0";
}

std::string nullText(const ElevationNull& null)
{
    return oneDecimal(null.fillPercent) + " % at " + degreesText(null.angle);
}

} // namespace

std::vector<ElevationPoint> depressionOrder(const ElevationCut& cut)
{
    std::vector<ElevationPoint> points = cut.points;
    for (ElevationPoint& point : points) {
        point.angle = std::fmod(point.angle, 360.0);
        if (point.angle > 180)
            point.angle -= 360;
        if (point.angle <= -180)
            point.angle += 360;
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const ElevationPoint& x, const ElevationPoint& y) { return x.angle < y.angle; });
    return points;
}

ElevationPattern elevationPattern(const ElevationCut& cut)
{
    ElevationPattern pattern;
    pattern.points = depressionOrder(cut);
    std::vector<ElevationPoint>& points = pattern.points;
    if (points.empty())
        return pattern;
    std::size_t peak = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].field > points[peak].field)
            peak = i;
    }
    pattern.maximum = points[peak].field;
    if (!(pattern.maximum > 0))
        return pattern;
    for (ElevationPoint& point : points)
        point.field /= pattern.maximum;
    pattern.tilt = points[peak].angle;

    // Down from the maximum: follow the field while it falls or stays flat,
    // the null being where the bottom is first reached; then while it rises
    // or stays flat to the next top, and down again to the next null.
    std::size_t i = peak + 1;
    double top = points[peak].field;
    while (i < points.size()) {
        std::size_t bottom = i;
        for (; i < points.size() && points[i].field <= points[i - 1].field; ++i) {
            if (points[i].field < points[bottom].field)
                bottom = i;
        }
        if (points[bottom].angle > nadir)
            break;
        // After the first, a null needs the field to rise again behind it:
        // where the cut ends falling, its last point is no minimum.
        const bool rises = i < points.size();
        if (points[bottom].field < top && (pattern.nullsBelowBeam.empty() || rises))
            pattern.nullsBelowBeam.push_back({points[bottom].angle, 100 * points[bottom].field});
        for (; i < points.size() && points[i].field >= points[i - 1].field; ++i) {
        }
        top = points[i - 1].field;
    }
    return pattern;
}

std::vector<ElevationRow> elevationRows(const ElevationPattern& pattern)
{
    std::vector<ElevationRow> rows;
    rows.reserve(pattern.points.size());
    for (const ElevationPoint& point : pattern.points) {
        const double field = pattern.maximum > 0 ? point.field : 0;
        rows.push_back({plainNumberText(point.angle), fixedDecimalText(field, 3, HalfRounding::awayFromZero),
                        field > 0 ? fixedDecimalText(20 * std::log10(field), 2, HalfRounding::awayFromZero)
                                  : std::string("zero field")});
    }
    return rows;
}

ElevationFigureText beamTiltText(const ElevationPattern& pattern)
{
    if (!pattern.tilt)
        return {"none", "the cut holds no value above 0, so it has no maximum"};
    const double tilt = *pattern.tilt;
    const std::string where = tilt == 0 ? "at the horizon"
                              : tilt > 0 ? degreesText(tilt) + " below the horizon"
                                         : degreesText(-tilt) + " above the horizon";
    return {where, "the depression angle of the maximum field, where the main beam points"};
}

ElevationFigureText nullFillText(const ElevationPattern& pattern)
{
    const std::vector<ElevationNull>& nulls = pattern.nullsBelowBeam;
    if (nulls.empty())
        return {"none", "the field has no minimum below the main beam down to 90\u00B0"};
    std::string value = "first null " + nullText(nulls[0]);
    if (nulls.size() > 1)
        value += ", second null " + nullText(nulls[1]);
    return {value, "the field left in the minima below the main beam, in percent of the maximum field: "
                   "filled nulls keep the coverage close to the antenna"};
}

std::vector<std::string> elevationCutNames(const std::vector<ElevationCut>& cuts)
{
    std::vector<std::string> names;
    for (const ElevationCut& cut : cuts) {
        names.push_back(std::string(cut.vertical ? "Vertical" : "Horizontal") + " polarization, azimuth " +
                        plainNumberText(cut.azimuth) + "\u00B0");
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto same = std::count(names.begin(), names.end(), names[i]);
        if (same < 2)
            continue;
        const std::string shared = names[i];
        int number = 0;
        for (std::string& name : names) {
            if (name == shared)
                name += " (" + std::to_string(++number) + " of " + std::to_string(same) + ")";
        }
    }
    return names;
}

} // namespace lobex
