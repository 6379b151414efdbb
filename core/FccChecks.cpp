#include "FccChecks.h"

#include "PatternComparison.h"
#include "PatternStatistics.h"

#include <cmath>

#include <algorithm>
#include <cmath>

namespace lobex {

namespace {

constexpr int azimuthCount = 360;
constexpr int tabulationStep = 10;

int wrap(int azimuth)
{
    return ((azimuth % azimuthCount) + azimuthCount) % azimuthCount;
}

// The maxima and minima of a closed pattern that stand out by at least
// threshold (of the normalized values): a maximum counts once the values
// on both sides have fallen at least threshold below it before they rise
// above it again, a minimum likewise. Ripple smaller than the threshold
// makes no extremum; a run of equal values counts once, at its first
// azimuth; a constant pattern has none.
std::vector<Extremum> findExtrema(const std::array<double, 360>& composite, double normalizer, double threshold)
{
    std::array<double, 360> values{};
    for (int azimuth = 0; azimuth < azimuthCount; ++azimuth)
        values[azimuth] = composite[azimuth] / normalizer;
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    const auto standsOut = [threshold](double difference) {
        return difference > 0 && difference >= threshold - decimalSlack;
    };
    std::vector<Extremum> extrema;
    if (!standsOut(*highest - *lowest))
        return extrema;
    // Walk once round from the first azimuth of the highest run, which is a
    // maximum whatever the threshold.
    int start = static_cast<int>(highest - values.begin());
    while (values[wrap(start - 1)] == *highest && wrap(start - 1) != start)
        start = wrap(start - 1);
    extrema.push_back({start, values[start], true});
    bool seekingMinimum = true;
    int candidate = start;
    for (int step = 1; step <= azimuthCount; ++step) {
        const int azimuth = wrap(start + step);
        const double value = values[azimuth];
        if (seekingMinimum) {
            if (value < values[candidate]) {
                candidate = azimuth;
            } else if (standsOut(value - values[candidate])) {
                extrema.push_back({candidate, values[candidate], false});
                seekingMinimum = false;
                candidate = azimuth;
            }
        } else {
            if (value > values[candidate]) {
                candidate = azimuth;
            } else if (standsOut(values[candidate] - value)) {
                extrema.push_back({candidate, values[candidate], true});
                seekingMinimum = true;
                candidate = azimuth;
            }
        }
    }
    // The walk ends on the highest run again: a maximum still open there is
    // the first one.
    std::sort(extrema.begin(), extrema.end(),
              [](const Extremum& a, const Extremum& b) { return a.azimuth < b.azimuth; });
    return extrema;
}

std::string nullNote(int azimuth)
{
    return "The composite is a null (0) at " + std::to_string(azimuth) + " degrees: the figure is unbounded.";
}

RuleResult maximumToMinimumRule(const std::array<double, 360>& composite, bool normalizable)
{
    RuleResult rule;
    rule.key = "maximumToMinimum";
    rule.paragraph = "73.316(b)(1)";
    rule.rule = "Ratio of maximum to minimum radiation of the composite pattern";
    rule.limit = maximumToMinimumLimitDb;
    rule.unit = "dB";
    rule.appliesTo = "every directional antenna";
    if (!normalizable) {
        rule.note = "No value of the pattern is above 0.";
        return rule;
    }
    const PatternStatistics stats = computeStatistics(composite);
    const double ratio = levelDb(stats.maximumValue) - levelDb(stats.minimumValue);
    rule.measured = ratio;
    rule.azimuth = stats.maximumAzimuth;
    rule.secondAzimuth = stats.minimumAzimuth;
    rule.verdict = ratio <= maximumToMinimumLimitDb ? RuleVerdict::pass : RuleVerdict::fail;
    rule.note = std::isfinite(ratio) ? "From the maximum to the minimum." : nullNote(stats.minimumAzimuth);
    return rule;
}

RuleResult tenDegreeRule(const std::array<double, 360>& composite, bool normalizable)
{
    RuleResult rule;
    rule.key = "tenDegreeChange";
    rule.paragraph = "73.316(b)(2)";
    rule.rule = "Largest change of the composite pattern over any 10 degrees of azimuth";
    rule.limit = tenDegreeChangeLimitDb;
    rule.unit = "dB";
    rule.appliesTo = "stations authorized under 73.213 or 73.215 (short-spaced) only";
    if (!normalizable) {
        rule.note = "No value of the pattern is above 0.";
        return rule;
    }
    std::array<double, 360> levels{};
    for (int azimuth = 0; azimuth < azimuthCount; ++azimuth)
        levels[azimuth] = levelDb(composite[azimuth]);
    // Every pair of azimuths at most 10 degrees apart, across the seam too.
    // Two nulls side by side do not change; a null next to a value does,
    // without bound.
    double largest = -1;
    int from = 0;
    int to = 0;
    int nullAt = -1;
    for (int azimuth = 0; azimuth < azimuthCount; ++azimuth) {
        for (int step = 1; step <= tabulationStep; ++step) {
            const int other = wrap(azimuth + step);
            if (composite[azimuth] == 0 && composite[other] == 0)
                continue;
            const double change = std::fabs(levels[other] - levels[azimuth]);
            if (change > largest) {
                largest = change;
                from = azimuth;
                to = other;
                if (!std::isfinite(change))
                    nullAt = composite[azimuth] == 0 ? azimuth : other;
            }
        }
    }
    rule.measured = largest;
    rule.azimuth = from;
    rule.secondAzimuth = to;
    rule.verdict = largest <= tenDegreeChangeLimitDb ? RuleVerdict::pass : RuleVerdict::fail;
    rule.note = "Whether the station is authorized under 73.213 or 73.215 is not in the pattern file: "
                "the verdict counts only for such a station.";
    if (nullAt >= 0)
        rule.note += " " + nullNote(nullAt);
    return rule;
}
RuleResult extremaRule(const std::vector<Extremum>& extrema, bool normalizable)
{
    RuleResult rule;
    rule.key = "maximaAndMinima";
    rule.paragraph = "73.316(c)(1)";
    rule.rule = "Every maximum and minimum of the composite pattern, with its azimuth";
    rule.appliesTo = "every construction-permit application for a directional antenna";
    rule.verdict = RuleVerdict::listed;
    if (!normalizable) {
        rule.verdict = RuleVerdict::notChecked;
        rule.note = "No value of the pattern is above 0.";
        return rule;
    }
    const auto maxima = std::count_if(extrema.begin(), extrema.end(), [](const Extremum& e) { return e.maximum; });
    const auto minima = static_cast<std::ptrdiff_t>(extrema.size()) - maxima;
    if (extrema.empty())
        rule.note = "None: the composite pattern is the same at every azimuth.";
    else
        rule.note = std::to_string(maxima) + (maxima == 1 ? " maximum" : " maxima") + " and " +
                    std::to_string(minima) + (minima == 1 ? " minimum" : " minima") + ", in the tabulation.";
    return rule;
}

RuleResult verticalRule(const FieldArray& horizontal, const FieldArray& vertical)
{
    RuleResult rule;
    rule.key = "verticalComponent";
    rule.paragraph = "73.316(a)";
    rule.rule = "Vertically polarized ERP not above the authorized ERP";
    rule.unit = "dB";
    rule.appliesTo = "every station with circular or elliptical polarization";
    rule.verdict = RuleVerdict::notChecked;
    const PatternStatistics h = computeStatistics(horizontal);
    const PatternStatistics v = computeStatistics(vertical);
    if (h.maximumValue > 0 && v.maximumValue > 0) {
        rule.measured = fieldToDb(v.maximumValue) - fieldToDb(h.maximumValue);
        rule.azimuth = v.maximumAzimuth;
        rule.secondAzimuth = h.maximumAzimuth;
    }
    rule.note = "The authorized ERP is not in the pattern file. Shown: the vertical maximum relative to the "
                "horizontal maximum.";
    return rule;
}

RuleResult withinReferenceRule(const std::optional<PatternComparison>& comparison)
{
    RuleResult rule;
    rule.key = "withinAuthorized";
    rule.paragraph = "73.316(c)(2)";
    rule.rule = "Neither polarization above the authorized composite pattern at any azimuth";
    rule.limit = comparisonTolerance;
    rule.unit = "relative field";
    rule.appliesTo = "license applications: the measured pattern against the authorized one";
    if (!comparison) {
        rule.note = "Needs the authorized pattern as a reference.";
        return rule;
    }
    if (!comparison->comparable) {
        rule.note = !hasFieldAboveZero(comparison->patternMaximum) ? "No value of the pattern is above 0."
                                                      : "The reference has no value above 0.";
        return rule;
    }
    rule.measured = comparison->largestExcess;
    rule.azimuth = comparison->largestExcessAzimuth;
    rule.verdict = comparison->exceedsReference ? RuleVerdict::fail : RuleVerdict::pass;
    rule.note = "Measured: the largest excess of either polarization over the reference, both normalized to 1.0 "
                "at their composite maximum; an excess counts when it is above the limit (one unit of the "
                "tabulation's third decimal).";
    return rule;
}

RuleResult rmsShareRule(const std::array<double, 360>& composite, double compositeMaximum,
                        const FieldArray* reference)
{
    RuleResult rule;
    rule.key = "compositeRms";
    rule.paragraph = "73.316(c)(2)";
    rule.rule = "RMS of the composite pattern at least 85 % of the authorized composite's";
    rule.limit = compositeRmsShareLimitPercent;
    rule.unit = "%";
    rule.appliesTo = "license applications: the measured pattern against the authorized one";
    if (reference == nullptr) {
        rule.note = "Needs the authorized pattern as a reference.";
        return rule;
    }
    const double referenceMaximum = fieldMaximum(*reference);
    const double authorizedRms = computeStatistics(*reference).rmsValue;
    if (!hasFieldAboveZero(referenceMaximum) || !(authorizedRms > 0)) {
        rule.note = "The reference has no value above 0.";
        return rule;
    }
    if (!hasFieldAboveZero(compositeMaximum)) {
        rule.note = "No value of the pattern is above 0.";
        return rule;
    }
    // Both normalized to 1.0 at their maximum.
    const double share = 100.0 * (computeStatistics(composite).rmsValue / compositeMaximum) /
                         (authorizedRms / referenceMaximum);
    rule.measured = share;
    rule.verdict = share >= compositeRmsShareLimitPercent ? RuleVerdict::pass : RuleVerdict::fail;
    rule.note = "Both normalized to 1.0 at their composite maximum.";
    return rule;
}

std::vector<TabulationRow> tabulate(const std::array<double, 360>& composite, double normalizer,
                                    const std::vector<Extremum>& extrema, int zeroAzimuth)
{
    std::vector<TabulationRow> rows;
    for (int angle = 0; angle < azimuthCount; angle += tabulationStep) {
        const int azimuth = wrap(zeroAzimuth + angle);
        rows.push_back({azimuth, angle, composite[azimuth] / normalizer, TabulationKind::step});
    }
    for (const Extremum& extremum : extrema) {
        const TabulationKind kind = extremum.maximum ? TabulationKind::maximum : TabulationKind::minimum;
        auto same = std::find_if(rows.begin(), rows.end(),
                                 [&](const TabulationRow& row) { return row.azimuth == extremum.azimuth; });
        if (same != rows.end())
            same->kind = kind;
        else
            rows.push_back({extremum.azimuth, wrap(extremum.azimuth - zeroAzimuth), extremum.relativeField, kind});
    }
    std::sort(rows.begin(), rows.end(), [](const TabulationRow& a, const TabulationRow& b) { return a.angle < b.angle; });
    return rows;
}

} // namespace

FccCheck checkPattern(const FieldArray& horizontal, const FieldArray& vertical, const FieldArray* reference,
                      const CheckOptions& options)
{
    FccCheck check;
    check.options = options;
    check.composite = compositeField(horizontal, vertical);
    const auto highest = std::max_element(check.composite.begin(), check.composite.end());
    check.compositeMaximum = *highest;
    check.maximumAzimuth = static_cast<int>(highest - check.composite.begin());
    check.normalizable = hasFieldAboveZero(check.compositeMaximum);
    if (check.normalizable) {
        check.extrema = findExtrema(check.composite, check.compositeMaximum, options.extremumThreshold);
        const int zeroAzimuth = options.tabulationStart == TabulationStart::maximum ? check.maximumAzimuth : 0;
        check.tabulation = tabulate(check.composite, check.compositeMaximum, check.extrema, zeroAzimuth);
    }
    if (reference != nullptr)
        check.comparison = comparePatterns(horizontal, vertical, *reference);
    check.rules.push_back(maximumToMinimumRule(check.composite, check.normalizable));
    check.rules.push_back(tenDegreeRule(check.composite, check.normalizable));
    check.rules.push_back(extremaRule(check.extrema, check.normalizable));
    check.rules.push_back(verticalRule(horizontal, vertical));
    check.rules.push_back(withinReferenceRule(check.comparison));
    check.rules.push_back(rmsShareRule(check.composite, check.compositeMaximum, reference));
    bool anyChecked = false;
    for (const RuleResult& rule : check.rules) {
        if (rule.verdict == RuleVerdict::fail && rule.key != "tenDegreeChange")
            check.passes = false;
        if (rule.verdict == RuleVerdict::pass || rule.verdict == RuleVerdict::fail)
            anyChecked = true;
    }
    check.verdict = !check.passes ? RuleVerdict::fail : anyChecked ? RuleVerdict::pass : RuleVerdict::notChecked;
    return check;
}

const char* verdictText(RuleVerdict verdict)
{
    switch (verdict) {
    case RuleVerdict::pass:
        return "pass";
    case RuleVerdict::fail:
        return "fail";
    case RuleVerdict::notChecked:
        return "not checked";
    case RuleVerdict::listed:
        return "listed";
    }
    return "";
}

const char* tabulationKindText(TabulationKind kind)
{
    switch (kind) {
    case TabulationKind::step:
        return "";
    case TabulationKind::maximum:
        return "maximum";
    case TabulationKind::minimum:
        return "minimum";
    }
    return "";
}

std::string checkFigureText(double value, char decimalPoint)
{
    return std::isfinite(value) ? format0_000(value, decimalPoint) : std::string("null");
}

const char* tabulationStartName(TabulationStart start)
{
    return start == TabulationStart::maximum ? "max" : "north";
}

std::string checkSummary(const FccCheck& check)
{
    if (check.verdict == RuleVerdict::notChecked)
        return "Not checked: no rule could be checked (no value of the pattern is above 0).";
    std::string failing;
    std::string shortSpaced;
    for (const RuleResult& rule : check.rules) {
        if (rule.verdict != RuleVerdict::fail)
            continue;
        const std::string named = rule.paragraph + " (" + rule.rule + ")";
        if (rule.key == "tenDegreeChange")
            shortSpaced = named;
        else
            failing += (failing.empty() ? "" : "; ") + named;
    }
    std::string text = check.verdict == RuleVerdict::fail ? "Fails: " + failing + "."
                                                          : std::string("Passes: no rule that binds every "
                                                                        "directional antenna fails.");
    if (!shortSpaced.empty())
        text += " Also fails " + shortSpaced + ", which binds short-spaced stations (73.213 or 73.215) only.";
    return text;
}

std::string checkNormalizationText(const FccCheck& check, char decimalPoint)
{
    if (!check.normalizable)
        return "Not normalized: no value of the pattern is above 0.";
    std::string text = "Normalized: the composite pattern is taken as 1.0 at its maximum (" +
                       std::to_string(check.maximumAzimuth) + " degrees) for the rules and the tabulation";
    text += check.comparison ? ", the reference likewise at its own." : ".";
    if (maximumIsNotOne(check.compositeMaximum))
        text += " Notice: the pattern's composite maximum as loaded is " +
                format0_000(check.compositeMaximum, decimalPoint) + ", not 1.0.";
    if (check.comparison && hasFieldAboveZero(check.comparison->referenceMaximum) &&
        maximumIsNotOne(check.comparison->referenceMaximum))
        text += " Notice: the reference's maximum as loaded is " +
                format0_000(check.comparison->referenceMaximum, decimalPoint) + ", not 1.0.";
    return text;
}

std::string extremumRuleText(const FccCheck& check, char decimalPoint)
{
    const bool precision = check.options.extremumThreshold == defaultExtremumThreshold;
    return "Maxima and minima: one counts when it stands out from the values on both sides by at least " +
           format0_000(check.options.extremumThreshold, decimalPoint) +
           (precision ? " (the tabulation's precision)" : "") + " of normalized relative field.";
}

std::string tabulationStartText(const FccCheck& check)
{
    if (check.options.tabulationStart == TabulationStart::maximum)
        return "Tabulated from the direction of maximum radiation: 0 degrees is the maximum at true azimuth " +
               std::to_string(check.maximumAzimuth) + " degrees.";
    return "Tabulated from true north: 0 degrees is true north.";
}

} // namespace lobex
