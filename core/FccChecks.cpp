#include "FccChecks.h"

#include "PatternComparison.h"
#include "PatternStatistics.h"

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

// Local maxima and minima of a closed pattern. A run of equal values counts
// once, at its first azimuth; a constant pattern has none.
std::vector<Extremum> findExtrema(const std::array<double, 360>& values, double normalizer)
{
    std::vector<Extremum> extrema;
    // Start at the first azimuth whose value differs from the one before it,
    // so that no run is split at the 0/360 seam.
    int start = -1;
    for (int azimuth = 0; azimuth < azimuthCount; ++azimuth) {
        if (values[azimuth] != values[wrap(azimuth - 1)]) {
            start = azimuth;
            break;
        }
    }
    if (start < 0)
        return extrema;

    struct Run {
        int first;
        double value;
    };
    std::vector<Run> runs;
    for (int step = 0; step < azimuthCount; ++step) {
        const int azimuth = wrap(start + step);
        if (runs.empty() || values[azimuth] != runs.back().value)
            runs.push_back({azimuth, values[azimuth]});
    }
    const std::size_t count = runs.size();
    for (std::size_t i = 0; i < count; ++i) {
        const double before = runs[(i + count - 1) % count].value;
        const double after = runs[(i + 1) % count].value;
        const double value = runs[i].value;
        if (value > before && value > after)
            extrema.push_back({runs[i].first, value / normalizer, true});
        else if (value < before && value < after)
            extrema.push_back({runs[i].first, value / normalizer, false});
    }
    std::sort(extrema.begin(), extrema.end(),
              [](const Extremum& a, const Extremum& b) { return a.azimuth < b.azimuth; });
    return extrema;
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
    const double ratio = fieldToDb(stats.maximumValue) - fieldToDb(stats.minimumValue);
    rule.measured = ratio;
    rule.azimuth = stats.maximumAzimuth;
    rule.secondAzimuth = stats.minimumAzimuth;
    rule.verdict = ratio <= maximumToMinimumLimitDb ? RuleVerdict::pass : RuleVerdict::fail;
    rule.note = "From the maximum to the minimum.";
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
        levels[azimuth] = fieldToDb(composite[azimuth]);
    // Every pair of azimuths at most 10 degrees apart, across the seam too.
    double largest = -1;
    int from = 0;
    int to = 0;
    for (int azimuth = 0; azimuth < azimuthCount; ++azimuth) {
        for (int step = 1; step <= tabulationStep; ++step) {
            const int other = wrap(azimuth + step);
            const double change = std::fabs(levels[other] - levels[azimuth]);
            if (change > largest) {
                largest = change;
                from = azimuth;
                to = other;
            }
        }
    }
    rule.measured = largest;
    rule.azimuth = from;
    rule.secondAzimuth = to;
    rule.verdict = largest <= tenDegreeChangeLimitDb ? RuleVerdict::pass : RuleVerdict::fail;
    rule.note = "Whether the station is authorized under 73.213 or 73.215 is not in the pattern file: "
                "the verdict counts only for such a station.";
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

RuleResult withinReferenceRule(const FieldArray& horizontal, const FieldArray& vertical, const FieldArray* reference)
{
    RuleResult rule;
    rule.key = "withinAuthorized";
    rule.paragraph = "73.316(c)(2)";
    rule.rule = "Neither polarization above the authorized composite pattern at any azimuth";
    rule.limit = 0.0;
    rule.unit = "dB";
    rule.appliesTo = "license applications: the measured pattern against the authorized one";
    if (reference == nullptr) {
        rule.note = "Needs the authorized pattern as a reference.";
        return rule;
    }
    const PatternComparison comparison = comparePatterns(horizontal, vertical, *reference);
    rule.measured = comparison.largestExcessDb;
    rule.azimuth = comparison.largestExcessAzimuth;
    rule.verdict = comparison.exceedsReference ? RuleVerdict::fail : RuleVerdict::pass;
    rule.note = "Measured: the largest excess of either polarization over the reference.";
    return rule;
}

RuleResult rmsShareRule(const std::array<double, 360>& composite, const FieldArray* reference)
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
    const double authorizedRms = computeStatistics(*reference).rmsValue;
    if (!(authorizedRms > 0)) {
        rule.note = "The reference has no value above 0.";
        return rule;
    }
    const double share = 100.0 * computeStatistics(composite).rmsValue / authorizedRms;
    rule.measured = share;
    rule.verdict = share >= compositeRmsShareLimitPercent ? RuleVerdict::pass : RuleVerdict::fail;
    return rule;
}

std::vector<TabulationRow> tabulate(const std::array<double, 360>& composite, double normalizer,
                                    const std::vector<Extremum>& extrema)
{
    std::vector<TabulationRow> rows;
    for (int azimuth = 0; azimuth < azimuthCount; azimuth += tabulationStep)
        rows.push_back({azimuth, composite[azimuth] / normalizer, TabulationKind::step});
    for (const Extremum& extremum : extrema) {
        const TabulationKind kind = extremum.maximum ? TabulationKind::maximum : TabulationKind::minimum;
        auto same = std::find_if(rows.begin(), rows.end(),
                                 [&](const TabulationRow& row) { return row.azimuth == extremum.azimuth; });
        if (same != rows.end())
            same->kind = kind;
        else
            rows.push_back({extremum.azimuth, extremum.relativeField, kind});
    }
    std::sort(rows.begin(), rows.end(),
              [](const TabulationRow& a, const TabulationRow& b) { return a.azimuth < b.azimuth; });
    return rows;
}

} // namespace

FccCheck checkPattern(const FieldArray& horizontal, const FieldArray& vertical, const FieldArray* reference)
{
    FccCheck check;
    check.composite = compositeField(horizontal, vertical);
    const double maximum = *std::max_element(check.composite.begin(), check.composite.end());
    check.normalizable = maximum > 0;
    if (check.normalizable) {
        check.extrema = findExtrema(check.composite, maximum);
        check.tabulation = tabulate(check.composite, maximum, check.extrema);
    }
    check.rules.push_back(maximumToMinimumRule(check.composite, check.normalizable));
    check.rules.push_back(tenDegreeRule(check.composite, check.normalizable));
    check.rules.push_back(extremaRule(check.extrema, check.normalizable));
    check.rules.push_back(verticalRule(horizontal, vertical));
    check.rules.push_back(withinReferenceRule(horizontal, vertical, reference));
    check.rules.push_back(rmsShareRule(check.composite, reference));
    for (const RuleResult& rule : check.rules) {
        if (rule.verdict == RuleVerdict::fail && rule.key != "tenDegreeChange")
            check.passes = false;
    }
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

} // namespace lobex
