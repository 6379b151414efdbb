#include "BeamFigures.h"

#include "ElevationPattern.h"
#include "NumberText.h"

#include <algorithm>
#include <cmath>

namespace lobex {

namespace {

constexpr int azimuthCount = 360;
const double halfPower = 1 / std::sqrt(2.0);

double at(const FieldArray& field, int azimuth)
{
    return field[static_cast<std::size_t>(((azimuth % azimuthCount) + azimuthCount) % azimuthCount)];
}

double wrapped(double azimuth)
{
    azimuth = std::fmod(azimuth, 360.0);
    return azimuth < 0 ? azimuth + 360 : azimuth;
}

// The -3 dB edge walking from the maximum in direction (+1 clockwise, -1
// counter-clockwise); nothing when the field never falls that low.
std::optional<double> edge(const FieldArray& field, int peak, double level, int direction)
{
    for (int step = 1; step < azimuthCount; ++step) {
        const double inner = at(field, peak + direction * (step - 1));
        const double outer = at(field, peak + direction * step);
        if (outer < level) {
            const double t = (inner - level) / (inner - outer);
            return wrapped(peak + direction * (step - 1 + t));
        }
    }
    return std::nullopt;
}

} // namespace

AzimuthFigures azimuthFigures(const FieldArray& field)
{
    AzimuthFigures figures;
    int peak = 0;
    double sumOfSquares = 0;
    for (int a = 0; a < azimuthCount; ++a) {
        if (at(field, a) > at(field, peak))
            peak = a;
        sumOfSquares += at(field, a) * at(field, a);
    }
    const double maximum = at(field, peak);
    if (!(maximum > 0))
        return figures;
    figures.horizontalDirectivityDb = 10 * std::log10(maximum * maximum / (sumOfSquares / azimuthCount));

    const double level = maximum * halfPower;
    const std::optional<double> counterClockwise = edge(field, peak, level, -1);
    const std::optional<double> clockwise = edge(field, peak, level, +1);
    if (counterClockwise && clockwise)
        figures.halfPower = HalfPowerBeam{wrapped(*clockwise - *counterClockwise), *counterClockwise, *clockwise};

    const double back = at(field, peak + 180);
    if (back > 0)
        figures.frontToBackDb = 20 * std::log10(maximum / back);

    // Local minima below the half-power level; a flat bottom counts once,
    // at its middle.
    for (int a = 0; a < azimuthCount; ++a) {
        const double value = at(field, a);
        if (!(value < level) || at(field, a - 1) <= value)
            continue;
        int end = a;
        while (end - a < azimuthCount - 1 && at(field, end + 1) == value)
            ++end;
        if (at(field, end + 1) < value)
            continue;
        PatternNull null{wrapped((a + end) / 2.0), std::nullopt};
        if (value > 0)
            null.depthDb = 20 * std::log10(maximum / value);
        figures.nulls.push_back(null);
    }
    std::sort(figures.nulls.begin(), figures.nulls.end(),
              [](const PatternNull& x, const PatternNull& y) { return x.azimuth < y.azimuth; });
    return figures;
}

ElevationFigures elevationFigures(const ElevationCut& cut)
{
    ElevationFigures figures;
    const std::vector<ElevationPoint> points = depressionOrder(cut);
    if (points.size() < 2)
        return figures;
    std::size_t peak = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].field > points[peak].field)
            peak = i;
    }
    const double maximum = points[peak].field;
    if (!(maximum > 0))
        return figures;
    figures.tilt = points[peak].angle;

    const double level = maximum * halfPower;
    std::optional<double> above;
    std::optional<double> below;
    for (std::size_t i = peak; i > 0; --i) {
        if (points[i - 1].field < level) {
            const double t = (points[i].field - level) / (points[i].field - points[i - 1].field);
            above = points[i].angle + t * (points[i - 1].angle - points[i].angle);
            break;
        }
    }
    for (std::size_t i = peak; i + 1 < points.size(); ++i) {
        if (points[i + 1].field < level) {
            const double t = (points[i].field - level) / (points[i].field - points[i + 1].field);
            below = points[i].angle + t * (points[i + 1].angle - points[i].angle);
            break;
        }
    }
    if (above && below)
        figures.halfPowerWidth = *below - *above;

    // The first minimum going down from the maximum: follow the field while
    // it falls or stays flat; the null is where the bottom is first reached.
    if (peak + 1 < points.size()) {
        std::size_t bottom = peak + 1;
        for (std::size_t i = peak + 1; i < points.size() && points[i].field <= points[i - 1].field; ++i) {
            if (points[i].field < points[bottom].field)
                bottom = i;
        }
        if (points[bottom].field < maximum) {
            figures.firstNull = points[bottom].angle;
            figures.nullFillPercent = 100 * points[bottom].field / maximum;
        }
    }
    return figures;
}

namespace {

std::string oneDecimal(double value)
{
    return fixedDecimalText(value, 1, HalfRounding::awayFromZero);
}

std::string twoDecimals(double value)
{
    return fixedDecimalText(value, 2, HalfRounding::awayFromZero);
}

} // namespace

std::vector<std::pair<std::string, std::string>> beamFigureRows(const PatternDocument& document)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (Polarization polarization : {Polarization::horizontal, Polarization::vertical}) {
        const FieldArray& field = document.field(polarization);
        if (!(*std::max_element(field.begin(), field.begin() + azimuthCount) > 1e-9))
            continue; // the placeholder of a polarization the file did not hold
        const std::string name = polarization == Polarization::horizontal ? "Horizontal " : "Vertical ";
        const AzimuthFigures figures = azimuthFigures(field);
        rows.emplace_back(name + "half-power beamwidth",
                          figures.halfPower
                              ? oneDecimal(figures.halfPower->width) + " degrees, from " +
                                    oneDecimal(figures.halfPower->firstEdge) + " to " +
                                    oneDecimal(figures.halfPower->secondEdge) +
                                    ": the width between the azimuths where the field is 3 dB below its maximum"
                              : "not defined: the field stays within 3 dB of its maximum all around");
        rows.emplace_back(name + "front-to-back ratio",
                          figures.frontToBackDb
                              ? twoDecimals(*figures.frontToBackDb) +
                                    " dB: the maximum over the field 180 degrees from it"
                              : "not defined: the field 180 degrees from the maximum is zero");
        std::string nulls;
        for (const PatternNull& null : figures.nulls) {
            nulls += nulls.empty() ? "" : ", ";
            nulls += plainNumberText(null.azimuth) + " (" +
                     (null.depthDb ? twoDecimals(*null.depthDb) + " dB" : std::string("zero field")) + ")";
        }
        rows.emplace_back(name + "nulls",
                          nulls.empty() ? "none: no minimum lies 3 dB or more below the maximum"
                                        : nulls + ": azimuths of the minima below -3 dB, with their depth below "
                                                  "the maximum");
        rows.emplace_back(name + "horizontal-plane directivity",
                          figures.horizontalDirectivityDb
                              ? twoDecimals(*figures.horizontalDirectivityDb) +
                                    " dB: the maximum's power over the mean power around the horizon"
                              : "not defined: no value above 0");
        for (const ElevationCut& cut : document.antennaFacts.elevationCuts) {
            if (cut.vertical != (polarization == Polarization::vertical))
                continue;
            const ElevationFigures elevation = elevationFigures(cut);
            const std::string cutName = name + "elevation cut ";
            rows.emplace_back(cutName + "tilt", elevation.tilt ? oneDecimal(*elevation.tilt) +
                                                                     " degrees: the angle of the maximum below the "
                                                                     "horizon"
                                                               : "not defined: no value above 0");
            rows.emplace_back(cutName + "half-power beamwidth",
                              elevation.halfPowerWidth
                                  ? oneDecimal(*elevation.halfPowerWidth) +
                                        " degrees: the width between the angles 3 dB below the maximum"
                                  : "not defined: the field does not fall 3 dB on both sides");
            rows.emplace_back(cutName + "first null",
                              elevation.firstNull
                                  ? oneDecimal(*elevation.firstNull) + " degrees below the horizon, filled to " +
                                        oneDecimal(*elevation.nullFillPercent) +
                                        " % of the maximum field: the first minimum below the beam"
                                  : "not defined: no minimum below the beam");
        }
    }
    return rows;
}

} // namespace lobex
