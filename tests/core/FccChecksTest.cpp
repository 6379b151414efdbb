// The FCC directional-antenna rules a relative-field azimuth pattern is
// checked against: maximum-to-minimum ratio of the composite (15 dB), the
// change over any 10 degrees (2 dB, short-spaced stations only), every
// maximum and minimum, the vertical component, the authorized pattern, and
// the 10-degree tabulation normalized to 1.0.
#include "core/FccChecks.h"
#include "core/PatternLoader.h"
#include "core/PatternStatistics.h"
#include "core/Scaling.h"
#include "tests/support/FieldPatterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>
#include <string>

namespace lobex {
namespace {

using test::constant;
using test::fromDb;

const RuleResult& ruleNamed(const FccCheck& check, const std::string& key)
{
    const auto found = std::find_if(check.rules.begin(), check.rules.end(),
                                    [&](const RuleResult& rule) { return rule.key == key; });
    EXPECT_NE(found, check.rules.end()) << key;
    return *found;
}

// A horizontal pattern 1.0 everywhere but one notch; vertical 1e-9 as a .pat
// file leaves it, so the composite is the horizontal pattern.
struct RatioCase {
    const char* name;
    double notchDb;
    RuleVerdict verdict;
    bool passes;
};

class MaximumToMinimum : public ::testing::TestWithParam<RatioCase> {};

TEST_P(MaximumToMinimum, RatioOfTheCompositeAgainstFifteenDb)
{
    const RatioCase& c = GetParam();
    FieldArray horizontal = constant(1.0);
    horizontal[180] = fromDb(-c.notchDb);
    const FccCheck check = checkPattern(horizontal, constant(1e-9));
    const RuleResult& rule = ruleNamed(check, "maximumToMinimum");
    EXPECT_EQ(rule.paragraph, "73.316(b)(1)");
    ASSERT_TRUE(rule.measured.has_value());
    EXPECT_NEAR(*rule.measured, c.notchDb, 1e-9);
    EXPECT_EQ(rule.limit, 15.0);
    EXPECT_EQ(rule.azimuth, 0);
    EXPECT_EQ(rule.secondAzimuth, 180);
    EXPECT_EQ(rule.verdict, c.verdict);
    EXPECT_EQ(check.passes, c.passes);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaximumToMinimum,
                         ::testing::Values(RatioCase{"Ratio14_9", 14.9, RuleVerdict::pass, true},
                                           RatioCase{"Ratio15_0", 15.0, RuleVerdict::pass, true},
                                           RatioCase{"Ratio15_1", 15.1, RuleVerdict::fail, false}),
                         [](const ::testing::TestParamInfo<RatioCase>& caseInfo) { return std::string(caseInfo.param.name); });

// 0 dB up to azimuth 100, a straight fall in dB to -drop over 100..110, flat
// to 200, then a slow climb back over 200..359 (well under 2 dB per 10
// degrees). The ramp may sit across the 0/360 seam.
struct ChangeCase {
    const char* name;
    double dropDb;
    int rampStart;
    RuleVerdict verdict;
};

class TenDegreeChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(TenDegreeChange, LargestChangeOverTenDegreesAgainstTwoDb)
{
    const ChangeCase& c = GetParam();
    FieldArray horizontal{};
    for (int i = 0; i < 360; ++i) {
        double db = 0;
        if (i >= 100 && i <= 110)
            db = -c.dropDb * (i - 100) / 10.0;
        else if (i > 110 && i <= 200)
            db = -c.dropDb;
        else if (i > 200)
            db = -c.dropDb * (360 - i) / 160.0;
        horizontal[(i - 100 + c.rampStart + 360) % 360] = fromDb(db);
    }
    const FccCheck check = checkPattern(horizontal, constant(1e-9));
    const RuleResult& rule = ruleNamed(check, "tenDegreeChange");
    EXPECT_EQ(rule.paragraph, "73.316(b)(2)");
    ASSERT_TRUE(rule.measured.has_value());
    EXPECT_NEAR(*rule.measured, c.dropDb, 1e-9);
    EXPECT_EQ(rule.azimuth, c.rampStart);
    EXPECT_EQ(rule.secondAzimuth, (c.rampStart + 10) % 360);
    EXPECT_EQ(rule.verdict, c.verdict);
    EXPECT_NE(rule.appliesTo.find("73.213 or 73.215"), std::string::npos);
    // It binds short-spaced stations only: the overall verdict stands.
    EXPECT_TRUE(check.passes);
}

INSTANTIATE_TEST_SUITE_P(Cases, TenDegreeChange,
                         ::testing::Values(ChangeCase{"Change1_9", 1.9, 100, RuleVerdict::pass},
                                           ChangeCase{"Change2_1", 2.1, 100, RuleVerdict::fail},
                                           ChangeCase{"Change2_1AcrossTheSeam", 2.1, 355, RuleVerdict::fail}),
                         [](const ::testing::TestParamInfo<ChangeCase>& caseInfo) { return std::string(caseInfo.param.name); });

struct ExtremaCase {
    const char* name;
    std::vector<std::pair<int, double>> values; // azimuth, value; the rest 0.5
    std::vector<Extremum> expected;
};

class Extrema : public ::testing::TestWithParam<ExtremaCase> {};

TEST_P(Extrema, EveryMaximumAndMinimumOfTheCompositeWithItsAzimuth)
{
    const ExtremaCase& c = GetParam();
    FieldArray horizontal = constant(0.5);
    for (const auto& [azimuth, value] : c.values)
        horizontal[azimuth] = value;
    const FccCheck check = checkPattern(horizontal, constant(1e-9));
    ASSERT_EQ(check.extrema.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(check.extrema[i].azimuth, c.expected[i].azimuth) << i;
        EXPECT_DOUBLE_EQ(check.extrema[i].relativeField, c.expected[i].relativeField) << i;
        EXPECT_EQ(check.extrema[i].maximum, c.expected[i].maximum) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Extrema,
    ::testing::Values(
        ExtremaCase{"ConstantHasNone", {}, {}},
        ExtremaCase{"OnePeakAndTheRestAsOneMinimum", {{45, 1.0}}, {{45, 1.0, true}, {46, 0.5, false}}},
        ExtremaCase{"TwoLobesAndTwoNulls",
                    {{10, 1.0}, {100, 0.1}, {200, 0.8}, {300, 0.2}},
                    {{10, 1.0, true}, {100, 0.1, false}, {200, 0.8, true}, {300, 0.2, false}}},
        // A plateau counts once, at its first azimuth, also across the seam.
        ExtremaCase{"PlateauAcrossTheSeam",
                    {{358, 1.0}, {359, 1.0}, {0, 1.0}, {1, 1.0}, {180, 0.25}},
                    {{180, 0.25, false}, {358, 1.0, true}}}),
    [](const ::testing::TestParamInfo<ExtremaCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(FccTabulation, EveryTenDegreesNormalizedToOneWithEveryExtremumAdded)
{
    FieldArray horizontal = constant(0.4);
    horizontal[10] = 0.8;  // the maximum, on a 10-degree step
    horizontal[123] = 0.1; // a minimum between steps
    FieldArray vertical = constant(0.2);
    vertical[250] = 0.6;   // the composite takes the vertical here
    vertical[123] = 0.05;  // and the horizontal here
    const FccCheck check = checkPattern(horizontal, vertical);

    ASSERT_EQ(check.tabulation.size(), 36u + 2u); // 123 and 250 added; 10 is a step
    EXPECT_TRUE(std::is_sorted(check.tabulation.begin(), check.tabulation.end(),
                               [](const TabulationRow& a, const TabulationRow& b) { return a.azimuth < b.azimuth; }));
    const auto row = [&](int azimuth) {
        return *std::find_if(check.tabulation.begin(), check.tabulation.end(),
                             [&](const TabulationRow& r) { return r.azimuth == azimuth; });
    };
    EXPECT_DOUBLE_EQ(row(10).relativeField, 1.0);
    EXPECT_EQ(row(10).kind, TabulationKind::maximum);
    EXPECT_DOUBLE_EQ(row(20).relativeField, 0.5);
    EXPECT_EQ(row(20).kind, TabulationKind::step);
    EXPECT_DOUBLE_EQ(row(123).relativeField, 0.125);
    EXPECT_EQ(row(123).kind, TabulationKind::minimum);
    EXPECT_DOUBLE_EQ(row(250).relativeField, 0.75);
    EXPECT_EQ(row(250).kind, TabulationKind::maximum);
    const RuleResult& listing = ruleNamed(check, "maximaAndMinima");
    EXPECT_EQ(listing.verdict, RuleVerdict::listed);
    EXPECT_EQ(listing.paragraph, "73.316(c)(1)");
}

TEST(FccChecks, APatternWithNoValueAboveZeroIsNotChecked)
{
    const FccCheck check = checkPattern(constant(0.0), constant(0.0));
    EXPECT_FALSE(check.normalizable);
    EXPECT_TRUE(check.tabulation.empty());
    for (const std::string key : {"maximumToMinimum", "tenDegreeChange", "maximaAndMinima"})
        EXPECT_EQ(ruleNamed(check, key).verdict, RuleVerdict::notChecked) << key;
}

TEST(FccChecks, TheVerticalComponentIsShownButNeedsTheAuthorizedErp)
{
    FieldArray vertical = constant(0.5);
    vertical[90] = 0.9;
    const FccCheck check = checkPattern(constant(0.9), vertical);
    const RuleResult& rule = ruleNamed(check, "verticalComponent");
    EXPECT_EQ(rule.paragraph, "73.316(a)");
    EXPECT_EQ(rule.verdict, RuleVerdict::notChecked);
    ASSERT_TRUE(rule.measured.has_value());
    EXPECT_NEAR(*rule.measured, 0.0, 1e-12);
    EXPECT_EQ(rule.azimuth, 90);
    EXPECT_NE(rule.note.find("not in the pattern file"), std::string::npos);
}

// Both have their maximum, 1.0, at azimuth 0; the reference is 0.8
// elsewhere, the horizontal overallValue, raised to raisedValue at 77.
struct ReferenceCase {
    const char* name;
    double raisedValue;
    double overallValue;
    RuleVerdict within;
    RuleVerdict rms;
};

class AgainstTheAuthorizedPattern : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(AgainstTheAuthorizedPattern, ExcessAndRmsShare)
{
    const ReferenceCase& c = GetParam();
    FieldArray horizontal = constant(c.overallValue);
    horizontal[0] = 1.0;
    horizontal[77] = c.raisedValue;
    FieldArray reference = constant(0.8);
    reference[0] = 1.0;
    const FccCheck check = checkPattern(horizontal, constant(1e-9), &reference);
    const RuleResult& within = ruleNamed(check, "withinAuthorized");
    EXPECT_EQ(within.verdict, c.within);
    // Inside the reference the largest excess is 0, at the common maximum.
    EXPECT_EQ(within.azimuth, c.raisedValue > 0.8 ? 77 : 0);
    ASSERT_TRUE(within.measured.has_value());
    EXPECT_NEAR(*within.measured, std::max(c.raisedValue - 0.8, 0.0), 1e-12);
    EXPECT_EQ(within.limit, comparisonTolerance);
    const RuleResult& rms = ruleNamed(check, "compositeRms");
    EXPECT_EQ(rms.verdict, c.rms);
    EXPECT_EQ(check.passes, c.within == RuleVerdict::pass && c.rms == RuleVerdict::pass);
    EXPECT_EQ(check.verdict, check.passes ? RuleVerdict::pass : RuleVerdict::fail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AgainstTheAuthorizedPattern,
    ::testing::Values(ReferenceCase{"InsideAndFull", 0.79, 0.75, RuleVerdict::pass, RuleVerdict::pass},
                      ReferenceCase{"AboveAtOneAzimuth", 0.9, 0.75, RuleVerdict::fail, RuleVerdict::pass},
                      ReferenceCase{"ByExactlyTheTolerance", 0.801, 0.75, RuleVerdict::pass, RuleVerdict::pass},
                      ReferenceCase{"JustAboveTheTolerance", 0.8011, 0.75, RuleVerdict::fail, RuleVerdict::pass},
                      ReferenceCase{"InsideButTooWeak", 0.79, 0.6, RuleVerdict::pass, RuleVerdict::fail}),
    [](const ::testing::TestParamInfo<ReferenceCase>& caseInfo) { return std::string(caseInfo.param.name); });

// A pattern held against itself passes however it is scaled: as loaded,
// at RMS 1 and at maximum 1 (the reference stays as loaded).
struct ScaleCase {
    const char* name;
    std::optional<ScaleMode> scale;
};

class EqualToItsReference : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(EqualToItsReference, PassesAfterEveryScale)
{
    PatternDocument document;
    for (int azimuth = 0; azimuth < 360; ++azimuth) {
        document.horizontalField[azimuth] = 0.3 + 0.6 * std::pow(std::cos(azimuth * 3.14159265358979 / 360), 2);
        document.verticalField[azimuth] = 0.5 * document.horizontalField[azimuth];
    }
    const FieldArray reference = referenceField(document);
    if (GetParam().scale)
        scalePattern(document, *GetParam().scale);
    const FccCheck check = checkPattern(document.horizontalField, document.verticalField, &reference);
    const RuleResult& within = ruleNamed(check, "withinAuthorized");
    EXPECT_EQ(within.verdict, RuleVerdict::pass);
    EXPECT_NEAR(*within.measured, 0.0, 1e-12);
    const RuleResult& rms = ruleNamed(check, "compositeRms");
    EXPECT_EQ(rms.verdict, RuleVerdict::pass);
    EXPECT_NEAR(*rms.measured, 100.0, 1e-9);
    EXPECT_EQ(check.verdict, RuleVerdict::pass);
}

INSTANTIATE_TEST_SUITE_P(Cases, EqualToItsReference,
                         ::testing::Values(ScaleCase{"AsLoaded", std::nullopt}, ScaleCase{"RmsOne", ScaleMode::rms},
                                           ScaleCase{"MaximumOne", ScaleMode::maximum}),
                         [](const ::testing::TestParamInfo<ScaleCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

// The project's pair: a measured pattern whose level is above the
// authorized one's but whose shape stays inside it once both are normalized.
TEST(FccChecks, TheAuthorizedAndOverReferencePairNormalized)
{
    const auto load = [](const char* name) {
        LoadResult loaded = loadPatternFile(std::string(LOBEX_TEST_DATA "/exporter/") + name, PatternDocument());
        EXPECT_TRUE(std::holds_alternative<LoadSuccess>(loaded)) << name;
        return std::get<LoadSuccess>(loaded).document;
    };
    const PatternDocument authorized = load("authorized.pat");
    const PatternDocument measured = load("over-reference.pat");
    const FieldArray reference = referenceField(authorized);
    const FccCheck check = checkPattern(measured.horizontalField, measured.verticalField, &reference);
    const RuleResult& within = ruleNamed(check, "withinAuthorized");
    EXPECT_EQ(within.verdict, RuleVerdict::pass);
    ASSERT_TRUE(within.measured.has_value());
    EXPECT_LE(*within.measured, 0.0);
    const RuleResult& rms = ruleNamed(check, "compositeRms");
    ASSERT_TRUE(rms.measured.has_value());
    EXPECT_NEAR(*rms.measured, 55.7, 0.05);
    EXPECT_EQ(rms.verdict, RuleVerdict::fail);
    EXPECT_EQ(check.verdict, RuleVerdict::fail);
    EXPECT_EQ(checkSummary(check),
              "Fails: 73.316(c)(2) (RMS of the composite pattern at least 85 % of the authorized composite's). Also "
              "fails 73.316(b)(2) (Largest change of the composite pattern over any 10 degrees of azimuth), which "
              "binds short-spaced stations (73.213 or 73.215) only.");
}

// An empty pattern checks nothing: the overall verdict says so, also with
// a reference, and also as a .pat file of zeros loads (1e-9, the file's
// placeholder, as its vertical values).
TEST(FccChecks, AllZerosIsNotCheckedWithOrWithoutAReference)
{
    const FieldArray reference = constant(0.8);
    for (const double vertical : {0.0, placeholderField})
    for (const FieldArray* given : {static_cast<const FieldArray*>(nullptr), &reference}) {
        SCOPED_TRACE(vertical);
        const FccCheck check = checkPattern(constant(0.0), constant(vertical), given);
        EXPECT_EQ(check.verdict, RuleVerdict::notChecked);
        EXPECT_TRUE(check.passes);
        for (const RuleResult& rule : check.rules)
            EXPECT_EQ(rule.verdict, RuleVerdict::notChecked) << rule.key;
        EXPECT_EQ(checkSummary(check), "Not checked: no rule could be checked (no value of the pattern is above 0).");
    }
}

// The summary names the rules that fail, and only those.
struct SummaryCase {
    const char* name;
    double notchDb;    // at 180, against 1.0 elsewhere
    double reference;  // the reference elsewhere (1.0 at 180 and 0)
    const char* summary;
};

class CheckSummary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(CheckSummary, NamesTheFailingRules)
{
    const SummaryCase& c = GetParam();
    FieldArray horizontal = constant(1.0);
    horizontal[180] = fromDb(-c.notchDb);
    FieldArray reference = constant(c.reference);
    reference[0] = 1.0;
    const FccCheck check = checkPattern(horizontal, constant(1e-9), &reference);
    EXPECT_EQ(checkSummary(check), c.summary);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckSummary,
    ::testing::Values(
        SummaryCase{"NothingFails", 1.0, 1.0, "Passes: no rule that binds every directional antenna fails."},
        SummaryCase{"OnlyTheReferenceRules", 1.0, 0.5,
                    "Fails: 73.316(c)(2) (Neither polarization above the authorized composite pattern at any "
                    "azimuth)."},
        SummaryCase{"RatioAndShortSpaced", 16.0, 1.0,
                    "Fails: 73.316(b)(1) (Ratio of maximum to minimum radiation of the composite pattern). Also "
                    "fails 73.316(b)(2) (Largest change of the composite pattern over any 10 degrees of azimuth), "
                    "which binds short-spaced stations (73.213 or 73.215) only."}),
    [](const ::testing::TestParamInfo<SummaryCase>& caseInfo) { return std::string(caseInfo.param.name); });

// A null (0) makes the ratio and the change unbounded: a failure, never a
// made-up 480 dB.
TEST(FccChecks, ANullMakesTheRatioAndTheChangeUnbounded)
{
    FieldArray horizontal = constant(1.0);
    horizontal[200] = 0;
    const FccCheck check = checkPattern(horizontal, constant(0));
    for (const std::string key : {"maximumToMinimum", "tenDegreeChange"}) {
        const RuleResult& rule = ruleNamed(check, key);
        ASSERT_TRUE(rule.measured.has_value()) << key;
        EXPECT_EQ(*rule.measured, std::numeric_limits<double>::infinity()) << key;
        EXPECT_EQ(rule.verdict, RuleVerdict::fail) << key;
        EXPECT_NE(rule.note.find("null (0) at 200 degrees"), std::string::npos) << rule.note;
    }
}

// Ripple on a pattern of 0.5 with its one maximum, 1.0, at azimuth 0: with
// the default threshold (0.001) the ripple counts only when it stands out
// by that much; another threshold can be asked for. Without ripple the
// pattern has its maximum and one minimum (at 1, the first of the run).
struct RippleCase {
    const char* name;
    double ripple;    // added and taken off on alternate degrees
    double threshold;
    std::size_t extrema;
};

class Ripple : public ::testing::TestWithParam<RippleCase> {};

TEST_P(Ripple, CountsOnlyWhatStandsOut)
{
    const RippleCase& c = GetParam();
    FieldArray horizontal{};
    for (int azimuth = 1; azimuth < 360; ++azimuth)
        horizontal[azimuth] = 0.5 + (azimuth % 2 == 0 ? c.ripple : -c.ripple);
    horizontal[0] = 1.0;
    CheckOptions options;
    options.extremumThreshold = c.threshold;
    const FccCheck check = checkPattern(horizontal, constant(1e-9), nullptr, options);
    EXPECT_EQ(check.extrema.size(), c.extrema);
    for (std::size_t i = 1; i < check.extrema.size(); ++i)
        EXPECT_NE(check.extrema[i].maximum, check.extrema[i - 1].maximum) << i;
    EXPECT_NE(extremumRuleText(check).find(format0_000(c.threshold)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, Ripple,
                         ::testing::Values(RippleCase{"NoRipple", 0.0, defaultExtremumThreshold, 2},
                                           RippleCase{"RippleBelowThePrecision", 0.0004, defaultExtremumThreshold, 2},
                                           RippleCase{"RippleAboveThePrecision", 0.0006, defaultExtremumThreshold, 360},
                                           RippleCase{"RippleBelowAnAskedThreshold", 0.002, 0.01, 2},
                                           RippleCase{"RippleAboveAnAskedThreshold", 0.006, 0.01, 360}),
                         [](const ::testing::TestParamInfo<RippleCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

// The tabulation's 0 degrees: true north (the azimuths as they are) or the
// direction of maximum radiation (angles from the maximum, the true azimuth
// kept on each row).
struct StartCase {
    const char* name;
    TabulationStart start;
    int firstAzimuth;   // true azimuth of the first row
    int secondAzimuth;  // of the second
    int minimumAngle;   // angle of the minimum at true azimuth 215
};

class TabulationStarts : public ::testing::TestWithParam<StartCase> {};

TEST_P(TabulationStarts, RowsRunFromTheChosenZero)
{
    const StartCase& c = GetParam();
    FieldArray horizontal = constant(0.5);
    horizontal[35] = 0.9;  // the maximum
    horizontal[215] = 0.1; // a minimum
    CheckOptions options;
    options.tabulationStart = c.start;
    const FccCheck check = checkPattern(horizontal, constant(1e-9), nullptr, options);
    ASSERT_GE(check.tabulation.size(), 36u);
    EXPECT_EQ(check.tabulation[0].angle, 0);
    EXPECT_EQ(check.tabulation[0].azimuth, c.firstAzimuth);
    EXPECT_EQ(check.tabulation[1].azimuth, c.secondAzimuth);
    EXPECT_TRUE(std::is_sorted(check.tabulation.begin(), check.tabulation.end(),
                               [](const TabulationRow& a, const TabulationRow& b) { return a.angle < b.angle; }));
    const auto minimum = std::find_if(check.tabulation.begin(), check.tabulation.end(),
                                      [](const TabulationRow& row) { return row.azimuth == 215; });
    ASSERT_NE(minimum, check.tabulation.end());
    EXPECT_EQ(minimum->angle, c.minimumAngle);
    EXPECT_EQ(minimum->kind, TabulationKind::minimum);
    EXPECT_EQ(std::string(tabulationStartName(c.start)), c.start == TabulationStart::north ? "north" : "max");
}

INSTANTIATE_TEST_SUITE_P(Cases, TabulationStarts,
                         ::testing::Values(StartCase{"TrueNorth", TabulationStart::north, 0, 10, 215},
                                           StartCase{"Maximum", TabulationStart::maximum, 35, 45, 180}),
                         [](const ::testing::TestParamInfo<StartCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

TEST(FccChecks, WithoutAReferenceTheAuthorizedPatternRulesAreNotChecked)
{
    const FccCheck check = checkPattern(constant(0.7), constant(0.3));
    for (const std::string key : {"withinAuthorized", "compositeRms"}) {
        const RuleResult& rule = ruleNamed(check, key);
        EXPECT_EQ(rule.verdict, RuleVerdict::notChecked) << key;
        EXPECT_FALSE(rule.measured.has_value()) << key;
        EXPECT_NE(rule.note.find("authorized pattern"), std::string::npos) << key;
    }
}

} // namespace
} // namespace lobex
