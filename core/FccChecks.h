#pragma once
// The FCC's rules for FM directional antennas (47 CFR 73.316) that a
// relative-field azimuth pattern can be checked against, and the 10-degree
// tabulation an application must carry.
//
// What the rules of 47 CFR 73.316 ("FM antenna systems", the FM broadcast
// rules as published in the eCFR) ask, in short:
// (a)    Horizontal polarization is the standard; circular or elliptical is
//        allowed, and the added vertically polarized ERP never exceeds the
//        authorized ERP.
// (b)(1) A directional antenna whose horizontal-plane ratio of maximum to
//        minimum radiation is above 15 dB is not accepted.
// (b)(2) A directional antenna that protects short-spaced stations under
//        73.213 or 73.215 is not authorized when its pattern varies by more
//        than 2 dB per 10 degrees of azimuth.
// (c)(1) The construction-permit application tabulates the composite
//        pattern, 1.0 in the direction of maximum radiation, at steps of at
//        most 10 degrees, and adds every maximum and minimum with its
//        azimuth.
// (c)(2) For the license, neither measured polarization may exceed the
//        authorized composite pattern in any direction, and the RMS of the
//        measured composite is at least 85 percent of that of the
//        authorized one.
//
// The composite pattern is taken here as the larger magnitude of the
// horizontal and the vertical field at each azimuth: the envelope of both
// components, the pattern a station is authorized by.

#include "PatternComparison.h"
#include "PatternDocument.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace lobex {

inline constexpr double maximumToMinimumLimitDb = 15.0;
inline constexpr double tenDegreeChangeLimitDb = 2.0;
inline constexpr double compositeRmsShareLimitPercent = 85.0;
// A maximum or minimum counts when it stands out from the values on both
// sides by at least this much (relative field, 1.0 at the maximum): the
// precision of the tabulation's three decimals.
inline constexpr double defaultExtremumThreshold = 0.001;

enum class RuleVerdict {
    pass,
    fail,
    notChecked, // the rule needs something the pattern file does not hold
    listed,     // a listing the rules ask for, with no limit to pass or fail
};

// Where the tabulation's 0 degrees lies: at true north (the azimuths as in
// the file), or in the direction of maximum radiation. The rule names the
// maximum first and allows true north for an asymmetrical pattern.
enum class TabulationStart { north, maximum };

struct CheckOptions {
    TabulationStart tabulationStart = TabulationStart::north;
    double extremumThreshold = defaultExtremumThreshold;
};

struct RuleResult {
    std::string key;       // stable name for scripts: "maximumToMinimum", ...
    std::string paragraph; // "73.316(b)(1)"
    std::string rule;      // what is measured, in a few words
    std::optional<double> limit;
    std::string unit;      // of limit and measured: "dB", "%" or "relative field"
    // Not finite where a null (a value of exactly 0) makes the figure
    // unbounded: the writers show it as a null.
    std::optional<double> measured;
    std::optional<int> azimuth;       // where the measured value is reached
    std::optional<int> secondAzimuth; // the other end, for a ratio or a change
    RuleVerdict verdict = RuleVerdict::notChecked;
    std::string appliesTo; // to which stations or applications the rule applies
    std::string note;      // what the check could not see, or how to read it
};

struct Extremum {
    int azimuth = 0;          // true azimuth
    double relativeField = 0; // composite, 1.0 at the maximum
    bool maximum = false;     // else a minimum
};

enum class TabulationKind { step, maximum, minimum };

struct TabulationRow {
    int azimuth = 0; // true azimuth
    int angle = 0;   // from the tabulation's 0 degrees: the azimuth itself from north
    double relativeField = 0;
    TabulationKind kind = TabulationKind::step;
};

struct FccCheck {
    std::array<double, 360> composite{};    // as in the file, not normalized
    bool normalizable = false;              // some composite value is above 0
    double compositeMaximum = 0;            // what the composite was divided by
    int maximumAzimuth = 0;                 // where it is reached first
    CheckOptions options;                   // as asked
    std::vector<Extremum> extrema;          // by azimuth
    std::vector<TabulationRow> tabulation;  // every 10 degrees and every extremum, by angle
    std::vector<RuleResult> rules;
    // False when a rule that applies to every directional antenna fails.
    // Rules for some stations only ((b)(2)) and those not checked do not
    // count; each rule's own verdict says what it found.
    bool passes = true;
    // The overall verdict: fail as passes says, pass when some rule could
    // be checked, otherwise not checked.
    RuleVerdict verdict = RuleVerdict::notChecked;
    // The comparison the rules on the authorized pattern used.
    std::optional<PatternComparison> comparison;
};

// reference is the authorized pattern (a composite, see referenceField in
// PatternComparison.h) when one is loaded; without it the rules that need it
// are not checked. Both are normalized to 1.0 at their composite maximum.
FccCheck checkPattern(const FieldArray& horizontal, const FieldArray& vertical,
                      const FieldArray* reference = nullptr, const CheckOptions& options = {});

// "pass", "fail", "not checked", "listed".
const char* verdictText(RuleVerdict verdict);
// "", "maximum", "minimum".
const char* tabulationKindText(TabulationKind kind);
// "north", "max": the values of --tabulation-start.
const char* tabulationStartName(TabulationStart start);

// A figure with three decimals, or "null" where a null (0) leaves it
// unbounded or undefined: how the windows and the exhibit show a figure.
std::string checkFigureText(double value, char decimalPoint = '.');

// What the windows, the JSON and the exhibit say in words:
// the overall verdict naming every rule that fails;
std::string checkSummary(const FccCheck& check);
// how the pattern was normalized, with a notice when its maximum is not 1.0;
std::string checkNormalizationText(const FccCheck& check, char decimalPoint = '.');
// when a maximum or minimum counts;
std::string extremumRuleText(const FccCheck& check, char decimalPoint = '.');
// where the tabulation's 0 degrees lies.
std::string tabulationStartText(const FccCheck& check);

} // namespace lobex
