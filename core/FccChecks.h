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

enum class RuleVerdict {
    pass,
    fail,
    notChecked, // the rule needs something the pattern file does not hold
    listed,     // a listing the rules ask for, with no limit to pass or fail
};

struct RuleResult {
    std::string key;       // stable name for scripts: "maximumToMinimum", ...
    std::string paragraph; // "73.316(b)(1)"
    std::string rule;      // what is measured, in a few words
    std::optional<double> limit;
    std::string unit;      // of limit and measured: "dB" or "%"
    std::optional<double> measured;
    std::optional<int> azimuth;       // where the measured value is reached
    std::optional<int> secondAzimuth; // the other end, for a ratio or a change
    RuleVerdict verdict = RuleVerdict::notChecked;
    std::string appliesTo; // to which stations or applications the rule applies
    std::string note;      // what the check could not see, or how to read it
};

struct Extremum {
    int azimuth = 0;
    double relativeField = 0; // composite, 1.0 at the maximum
    bool maximum = false;     // else a minimum
};

enum class TabulationKind { step, maximum, minimum };

struct TabulationRow {
    int azimuth = 0;
    double relativeField = 0;
    TabulationKind kind = TabulationKind::step;
};

struct FccCheck {
    std::array<double, 360> composite{};    // as in the file, not normalized
    bool normalizable = false;              // some composite value is above 0
    std::vector<Extremum> extrema;          // by azimuth
    std::vector<TabulationRow> tabulation;  // every 10 degrees and every extremum, by azimuth
    std::vector<RuleResult> rules;
    // False when a rule that applies to every directional antenna fails.
    // Rules for some stations only ((b)(2)) and those not checked do not
    // count; each rule's own verdict says what it found.
    bool passes = true;
};

// reference is the authorized pattern (a composite, see referenceField in
// PatternComparison.h) when one is loaded; without it the rules that need it
// are not checked.
FccCheck checkPattern(const FieldArray& horizontal, const FieldArray& vertical,
                      const FieldArray* reference = nullptr);

// "pass", "fail", "not checked", "listed".
const char* verdictText(RuleVerdict verdict);
// "", "maximum", "minimum".
const char* tabulationKindText(TabulationKind kind);

} // namespace lobex
