#include "CheckJson.h"

#include "StatsJson.h"

namespace lobex {

namespace {

std::string ruleJson(const RuleResult& rule)
{
    std::string out = "{\n";
    out += "      \"key\": " + jsonString(rule.key) + ",\n";
    out += "      \"paragraph\": " + jsonString(rule.paragraph) + ",\n";
    out += "      \"rule\": " + jsonString(rule.rule) + ",\n";
    out += "      \"appliesTo\": " + jsonString(rule.appliesTo) + ",\n";
    out += "      \"limit\": " + jsonOptional(rule.limit) + ",\n";
    out += "      \"unit\": " + jsonString(rule.unit) + ",\n";
    out += "      \"measured\": " + jsonOptional(rule.measured) + ",\n";
    out += "      \"azimuth\": " + jsonOptional(rule.azimuth) + ",\n";
    out += "      \"secondAzimuth\": " + jsonOptional(rule.secondAzimuth) + ",\n";
    out += "      \"verdict\": " + jsonString(verdictText(rule.verdict)) + ",\n";
    out += "      \"note\": " + jsonString(rule.note) + "\n";
    out += "    }";
    return out;
}

} // namespace

std::string checkJson(const FccCheck& check, bool withReference)
{
    std::string out = "{\n";
    out += "  \"verdict\": " + jsonString(verdictText(check.verdict)) + ",\n";
    out += std::string("  \"reference\": ") + (withReference ? "true" : "false") + ",\n";
    out += "  \"rules\": [";
    for (std::size_t i = 0; i < check.rules.size(); ++i)
        out += (i == 0 ? "\n    " : ",\n    ") + ruleJson(check.rules[i]);
    out += "\n  ],\n  \"extrema\": [";
    for (std::size_t i = 0; i < check.extrema.size(); ++i) {
        const Extremum& extremum = check.extrema[i];
        out += i == 0 ? "\n    " : ",\n    ";
        out += "{\"azimuth\": " + std::to_string(extremum.azimuth) +
               ", \"relativeField\": " + jsonNumber(extremum.relativeField) +
               ", \"kind\": " + (extremum.maximum ? "\"maximum\"" : "\"minimum\"") + "}";
    }
    out += check.extrema.empty() ? "],\n" : "\n  ],\n";
    const bool fromMaximum = check.options.tabulationStart == TabulationStart::maximum;
    out += "  \"tabulation\": [";
    for (std::size_t i = 0; i < check.tabulation.size(); ++i) {
        const TabulationRow& row = check.tabulation[i];
        out += i == 0 ? "\n    " : ",\n    ";
        if (fromMaximum)
            out += "{\"angle\": " + std::to_string(row.angle) + ", \"azimuth\": " + std::to_string(row.azimuth);
        else
            out += "{\"azimuth\": " + std::to_string(row.azimuth);
        out += ", \"relativeField\": " + jsonNumber(row.relativeField) +
               ", \"kind\": " + jsonString(row.kind == TabulationKind::step ? "step" : tabulationKindText(row.kind)) +
               "}";
    }
    out += check.tabulation.empty() ? "],\n" : "\n  ],\n";
    // How the verdicts were reached, in words and figures.
    out += "  \"summary\": " + jsonString(checkSummary(check)) + ",\n";
    out += "  \"method\": {\n";
    out += "    \"normalization\": " + jsonString(checkNormalizationText(check)) + ",\n";
    out += "    \"compositeMaximum\": " + jsonNumber(check.compositeMaximum) + ",\n";
    if (check.comparison)
        out += "    \"referenceMaximum\": " + jsonNumber(check.comparison->referenceMaximum) + ",\n";
    out += "    \"tolerance\": " + jsonNumber(comparisonTolerance) + ",\n";
    out += "    \"toleranceRule\": " + jsonString(toleranceText()) + ",\n";
    out += "    \"extremumThreshold\": " + jsonNumber(check.options.extremumThreshold) + ",\n";
    out += "    \"extremumRule\": " + jsonString(extremumRuleText(check)) + ",\n";
    out += "    \"tabulationStart\": " + jsonString(tabulationStartName(check.options.tabulationStart)) + ",\n";
    out += "    \"tabulationStartRule\": " + jsonString(tabulationStartText(check)) + "\n";
    out += "  }\n";
    out += "}\n";
    return out;
}

} // namespace lobex
