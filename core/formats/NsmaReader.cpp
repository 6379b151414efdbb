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

#include "core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace lobex {

namespace {

struct KeyLine {
    std::string key;   // upper case, without the colon
    std::string_view value; // the rest after ":," with its trailing comma removed, in the file's bytes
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
    return KeyLine{upperAscii(line.substr(0, colon)), trimmed(value)};
}

bool isAzimuthCut(const std::string& cut)
{
    return cut == "AZ" || cut == "H" || cut == "HORIZONTAL" || cut == "AZIMUTH";
}

bool isElevationCut(const std::string& cut)
{
    return cut == "EL" || cut == "V" || cut == "VERTICAL" || cut == "ELEVATION";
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

namespace {

struct NsmaCut {
    std::vector<AzimuthSample> samples;
    bool found = false;
};

std::string lineText(int line)
{
    return "line " + std::to_string(line);
}

} // namespace

ReadOutcome readNsma(std::string_view bytes, std::optional<double> frequency)
{
    ImportedPattern pattern;
    pattern.facts.format = SourceFormat::nsma;
    const std::vector<TextLine> lines = splitLines(bytes);
    // The values in the file's bytes: a description may be megabytes long.
    std::map<std::string, std::string_view> header;
    SourceUnits units = SourceUnits::dB;
    bool inCuts = false;
    // PATFRE opens the cuts of one frequency; a file of several holds one
    // group each. Only the chosen group's cuts are read.
    std::vector<std::string> frequencies;
    std::vector<double> frequencyValues;
    std::optional<std::size_t> currentFrequency;
    NsmaCut horizontalCut;
    NsmaCut verticalCut;
    std::optional<std::size_t> horizontalFrequency;
    std::optional<std::size_t> verticalFrequency;
    const auto notePatfre = [&](const KeyLine& key, int number) -> std::optional<std::string> {
        const std::optional<double> value = fieldNumber(key.value);
        if (!value)
            return lineText(number) + ": PATFRE is not a frequency in MHz";
        frequencies.emplace_back(key.value);
        frequencyValues.push_back(*value);
        currentFrequency = frequencies.size() - 1;
        return std::nullopt;
    };
    std::size_t i = 0;
    while (i < lines.size()) {
        const TextLine& line = lines[i];
        if (line.text.empty()) {
            ++i;
            continue;
        }
        const std::optional<KeyLine> key = keyLine(line.text);
        if (!key)
            return lineText(line.number) + ": expected a \"KEY:,value\" line";
        if (key->key != "PATCUT") {
            if (key->key == "PATFRE") {
                if (auto error = notePatfre(*key, line.number))
                    return *error;
            }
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
        int countLine = cutLine;
        ++i;
        while (i < lines.size()) {
            const std::optional<KeyLine> inner = keyLine(lines[i].text);
            if (!inner || inner->key == "PATCUT")
                break;
            if (inner->key == "POLARI")
                polarization = upperAscii(inner->value);
            if (inner->key == "PATFRE") {
                if (auto error = notePatfre(*inner, lines[i].number))
                    return *error;
            }
            if (inner->key == "NUPOIN") {
                const std::optional<double> n = fieldNumber(inner->value);
                if (!n || *n < 0 || *n > 100000 || *n != static_cast<long>(*n))
                    return lineText(lines[i].number) + ": NUPOIN is not a count of points";
                count = static_cast<long>(*n);
                countLine = lines[i].number;
            }
            ++i;
        }
        if (!count)
            return lineText(cutLine) + ": the cut has no NUPOIN line";
        std::vector<AzimuthSample> samples;
        for (long n = 0; n < *count; ++n) {
            while (i < lines.size() && lines[i].text.empty())
                ++i;
            if (i >= lines.size())
                return lineText(countLine) + ": NUPOIN announces " + std::to_string(*count) +
                       " points and the file ends after " + std::to_string(n);
            const std::optional<std::vector<double>> numbers = numberFields(lines[i].text);
            if (!numbers && keyLine(lines[i].text))
                return lineText(countLine) + ": NUPOIN announces " + std::to_string(*count) + " points and " +
                       lineText(lines[i].number) + " (" + std::string(keyLine(lines[i].text)->key) +
                       ") follows after " + std::to_string(n);
            if (!numbers || numbers->size() < 2)
                return lineText(lines[i].number) + ": expected an angle and a value";
            samples.push_back({(*numbers)[0], (*numbers)[1], lines[i].number});
            ++i;
        }
        const bool horizontal = polarization == "H/H";
        if (!horizontal && polarization != "V/V")
            continue; // cross-polar cuts are not drawn
        const bool inChosenGroup = !currentFrequency ||
                                   (frequency ? std::abs(frequencyValues[*currentFrequency] - *frequency) < 1e-6
                                              : std::abs(frequencyValues[*currentFrequency] -
                                                         frequencyValues.front()) < 1e-9);
        if (isElevationCut(cut) && inChosenGroup) {
            // Kept as the file gives it: the angles at their own step, dB
            // (DBR, 0 at the maximum) as 10^(dB/20).
            ElevationCut elevation;
            elevation.vertical = !horizontal;
            for (const AzimuthSample& sample : samples) {
                if (!std::isfinite(sample.value) || (units != SourceUnits::dB && sample.value < 0))
                    return lineText(sample.line) + ": the elevation value is out of range";
                elevation.points.push_back(
                    {sample.azimuth, units == SourceUnits::dB ? std::pow(10.0, sample.value / 20) : sample.value});
            }
            pattern.antenna.elevationCuts.push_back(std::move(elevation));
            continue;
        }
        if (!isAzimuthCut(cut))
            continue;
        NsmaCut& target = horizontal ? horizontalCut : verticalCut;
        if (target.found)
            continue; // the first cut of each polarization and frequency counts
        std::optional<std::size_t>& targetFrequency = horizontal ? horizontalFrequency : verticalFrequency;
        // Without a choice, the first frequency group's cuts count.
        if (!inChosenGroup)
            continue;
        target.samples = std::move(samples);
        target.found = true;
        targetFrequency = currentFrequency;
    }
    if (frequency && !frequencies.empty() && !horizontalCut.found && !verticalCut.found) {
        std::string held;
        for (const std::string& f : frequencies)
            held += (held.empty() ? "" : ", ") + f;
        return "the file holds no azimuth cut at " + plainNumberText(*frequency) + " MHz (PATFRE: " + held + ")";
    }
    if (!horizontalCut.found && !verticalCut.found)
        return "the file holds no azimuth cut with polarization H/H or V/V";
    // dB values of both cuts count from one reference, so that V keeps its
    // level against H.
    std::optional<double> reference;
    if (units == SourceUnits::dB) {
        for (const NsmaCut* cut : {&horizontalCut, &verticalCut}) {
            const std::optional<double> largest = cut->found ? largestSample(cut->samples) : std::nullopt;
            if (largest && (!reference || *largest > *reference))
                reference = largest;
        }
    }
    if (horizontalCut.found) {
        if (auto error = storeCut(pattern, true, std::move(horizontalCut.samples), units, reference))
            return *error;
    }
    if (verticalCut.found) {
        if (auto error = storeCut(pattern, false, std::move(verticalCut.samples), units, reference))
            return *error;
    }
    const auto text = [&header](const char* key) {
        const auto found = header.find(key);
        return found == header.end() ? std::string() : windows1252ToUtf8(found->second);
    };
    pattern.name = text("MODNUM");
    pattern.maker = text("ANTMAN");
    const std::string low = text("LOWFRQ");
    const std::string high = text("HGHFRQ");
    pattern.frequency = high.empty() || high == low ? low : low.empty() ? high : low + "-" + high;
    std::vector<std::string> distinct;
    for (const std::string& f : frequencies) {
        if (std::find(distinct.begin(), distinct.end(), f) == distinct.end())
            distinct.push_back(f);
    }
    if (distinct.size() > 1) {
        const std::optional<std::size_t> used = horizontalCut.found ? horizontalFrequency : verticalFrequency;
        const std::string usedText = used ? frequencies[*used] : distinct.front();
        std::string all;
        for (const std::string& f : distinct)
            all += (all.empty() ? "" : ", ") + f;
        pattern.facts.headerFields.emplace_back(
            "Frequency used", windows1252ToUtf8(usedText) + " MHz of " + std::to_string(distinct.size()) + " (" +
                                  windows1252ToUtf8(all) + "; lobex-export --frequency chooses)");
        pattern.frequency = windows1252ToUtf8(usedText);
        for (const std::string& f : distinct) {
            const auto at = std::find(frequencies.begin(), frequencies.end(), f) - frequencies.begin();
            pattern.facts.frequencies.push_back(
                {windows1252ToUtf8(f), frequencyValues[static_cast<std::size_t>(at)]});
            if (f == usedText)
                pattern.facts.frequencyUsed = pattern.facts.frequencies.size() - 1;
        }
    }
    // The antenna's numbers for the writers.
    pattern.antenna.maker = pattern.maker;
    pattern.antenna.model = pattern.name;
    const auto number = [&text](const char* key) { return fieldNumber(text(key)); };
    pattern.antenna.lowFrequency = number("LOWFRQ");
    pattern.antenna.highFrequency = number("HGHFRQ");
    if (!pattern.antenna.lowFrequency)
        pattern.antenna.lowFrequency = pattern.antenna.highFrequency;
    if (!pattern.antenna.highFrequency)
        pattern.antenna.highFrequency = pattern.antenna.lowFrequency;
    if (distinct.size() > 1 && !frequencies.empty()) {
        const std::optional<std::size_t> used = horizontalCut.found ? horizontalFrequency : verticalFrequency;
        pattern.antenna.lowFrequency = frequencyValues[used.value_or(0)];
        pattern.antenna.highFrequency = pattern.antenna.lowFrequency;
    }
    if (const std::optional<double> gain = number("MDGAIN")) {
        const std::string gunits = upperAscii(text("GUNITS"));
        pattern.antenna.gain = AntennaGain{*gain, gunits.rfind("DBD", 0) == 0 ? GainUnit::dBd : GainUnit::dBi};
    }
    pattern.antenna.electricalTilt = number("ELTILT");
    if (horizontalCut.found != verticalCut.found)
        pattern.antenna.polarization = horizontalCut.found ? "horizontal" : "vertical";
    // The comment is DESCR1 and COMNT1, those of them that say something,
    // joined by "; ": the document takes them from their fields (the last of
    // each key's), as a description may be megabytes long.
    for (const char* key : {"DESCR1", "COMNT1"}) {
        const auto& fields = pattern.facts.headerFields;
        for (std::size_t at = fields.size(); at-- > 0;) {
            if (fields[at].first == key) {
                if (!fields[at].second.empty())
                    pattern.commentFields.push_back(at);
                break;
            }
        }
    }
    cleanHeaderTexts(pattern);
    return pattern;
}

} // namespace lobex
