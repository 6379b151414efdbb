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
    out += "  \"verdict\": " + jsonString(check.passes ? "pass" : "fail") + ",\n";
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
    out += "  \"tabulation\": [";
    for (std::size_t i = 0; i < check.tabulation.size(); ++i) {
        const TabulationRow& row = check.tabulation[i];
        out += i == 0 ? "\n    " : ",\n    ";
        out += "{\"azimuth\": " + std::to_string(row.azimuth) + ", \"relativeField\": " + jsonNumber(row.relativeField) +
               ", \"kind\": " + jsonString(row.kind == TabulationKind::step ? "step" : tabulationKindText(row.kind)) +
               "}";
    }
    out += check.tabulation.empty() ? "]\n" : "\n  ]\n";
    out += "}\n";
    return out;
}

} // namespace lobex
