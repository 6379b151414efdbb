// NSMA WG16.99.050 antenna pattern files (.adf), after the published NSMA
// Recommendation WG16.99.050 "Antenna Systems - Standard Format for Digitized
// Antenna Patterns" (5/20/99): "KEY:,value" header lines (REVNUM, ANTMAN,
// MODNUM, DESCR1.., LOWFRQ, HGHFRQ, GUNITS, ...), then cuts, each opened by
// PATCUT (the cut), POLARI (the polarization) and NUPOIN (the number of
// points), followed by angle,value lines from -180 to 180.
#include "FormatReaders.h"

#include "AzimuthResampler.h"
#include "FormatText.h"
#include "HeaderText.h"

#include <map>

namespace lobex {

namespace {

struct KeyLine {
    std::string key;   // upper case, without the colon
    std::string value; // the rest after ":," with its trailing comma removed
};

std::optional<KeyLine> keyLine(std::string_view line)
{
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 8)
        return std::nullopt;
    for (char c : line.substr(0, colon)) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return std::nullopt;
    }
    std::string_view value = line.substr(colon + 1);
    if (!value.empty() && value.front() == ',')
        value.remove_prefix(1);
    value = trimmed(value);
    while (!value.empty() && value.back() == ',')
        value.remove_suffix(1);
    return KeyLine{upperAscii(line.substr(0, colon)), std::string(trimmed(value))};
}

bool isAzimuthCut(const std::string& cut)
{
    return cut == "AZ" || cut == "H" || cut == "HORIZONTAL" || cut == "AZIMUTH";
}

} // namespace

bool looksLikeNsma(std::string_view bytes)
{
    for (const TextLine& line : splitLines(bytes.substr(0, 64 * 1024))) {
        if (startsWithNoCase(line.text, "REVNUM:") || startsWithNoCase(line.text, "PATCUT:"))
            return true;
    }
    return false;
}

ReadOutcome readNsma(std::string_view bytes)
{
    ImportedPattern pattern;
    pattern.facts.format = SourceFormat::nsma;
    const std::vector<TextLine> lines = splitLines(bytes);
    std::map<std::string, std::string> header;
    SourceUnits units = SourceUnits::dB;
    bool inCuts = false;
    std::size_t i = 0;
    while (i < lines.size()) {
        const TextLine& line = lines[i];
        if (line.text.empty()) {
            ++i;
            continue;
        }
        const std::optional<KeyLine> key = keyLine(line.text);
        if (!key)
            return "line " + std::to_string(line.number) + ": expected a \"KEY:,value\" line";
        if (key->key != "PATCUT") {
            if (!inCuts) {
                header[key->key] = key->value;
                pattern.facts.headerFields.emplace_back(key->key, windows1252ToUtf8(key->value));
                if (key->key == "GUNITS") {
                    const std::string gunits = upperAscii(key->value);
                    units = gunits.find("DB") != std::string::npos ? SourceUnits::dB : SourceUnits::relativeField;
                }
            }
            ++i;
            continue;
        }
        // One cut: PATCUT, then its keyword lines, then NUPOIN points.
        inCuts = true;
        const std::string cut = upperAscii(key->value);
        const int cutLine = line.number;
        std::string polarization;
        std::optional<long> count;
        ++i;
        while (i < lines.size()) {
            const std::optional<KeyLine> inner = keyLine(lines[i].text);
            if (!inner || inner->key == "PATCUT")
                break;
            if (inner->key == "POLARI")
                polarization = upperAscii(inner->value);
            if (inner->key == "NUPOIN") {
                const std::optional<double> n = fieldNumber(inner->value);
                if (!n || *n < 0 || *n > 100000 || *n != static_cast<long>(*n))
                    return "line " + std::to_string(lines[i].number) + ": NUPOIN is not a count of points";
                count = static_cast<long>(*n);
            }
            ++i;
        }
        if (!count)
            return "line " + std::to_string(cutLine) + ": the cut has no NUPOIN line";
        std::vector<AzimuthSample> samples;
        for (long n = 0; n < *count; ++n) {
            while (i < lines.size() && lines[i].text.empty())
                ++i;
            if (i >= lines.size())
                return "line " + std::to_string(cutLine) + ": the cut announces " + std::to_string(*count) +
                       " points and the file ends after " + std::to_string(n);
            const std::optional<std::vector<double>> numbers = numberFields(lines[i].text);
            if (!numbers || numbers->size() < 2)
                return "line " + std::to_string(lines[i].number) + ": expected an angle and a value";
            samples.push_back({(*numbers)[0], (*numbers)[1], lines[i].number});
            ++i;
        }
        if (!isAzimuthCut(cut))
            continue;
        const bool horizontal = polarization == "H/H";
        if (!horizontal && polarization != "V/V")
            continue; // cross-polar cuts are not drawn
        if (horizontal ? pattern.facts.horizontalFound : pattern.facts.verticalFound)
            continue; // the first cut of each polarization counts
        if (auto error = storeCut(pattern, horizontal, std::move(samples), units))
            return *error;
    }
    if (!pattern.facts.horizontalFound && !pattern.facts.verticalFound)
        return "the file holds no azimuth cut with polarization H/H or V/V";
    const auto text = [&header](const char* key) {
        const auto found = header.find(key);
        return found == header.end() ? std::string() : windows1252ToUtf8(found->second);
    };
    pattern.name = text("MODNUM");
    pattern.maker = text("ANTMAN");
    const std::string low = text("LOWFRQ");
    const std::string high = text("HGHFRQ");
    pattern.frequency = high.empty() || high == low ? low : low.empty() ? high : low + "-" + high;
    pattern.comment = text("DESCR1");
    cleanHeaderTexts(pattern);
    return pattern;
}

} // namespace lobex
