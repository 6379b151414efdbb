// MSI / Planet antenna files (.msi, .pln), after the published description
// of the Planet antenna format (for example Radio Mobile's "Definitions: MSI"
// page): keyword lines (NAME, MAKE, FREQUENCY, H_WIDTH, V_WIDTH,
// FRONT_TO_BACK, GAIN, TILT, POLARIZATION, COMMENT), the label and value
// separated by blanks; then "HORIZONTAL 360" with azimuth and attenuation in
// dB below the maximum per line, and "VERTICAL 360", the elevation cut.
#include "FormatReaders.h"

#include "AzimuthResampler.h"
#include "FormatText.h"
#include "HeaderText.h"
#include "core/NumberText.h"

#include <cmath>

namespace lobex {

namespace {

struct Keyword {
    std::string_view word;
    std::string_view rest;
};

Keyword splitKeyword(std::string_view line)
{
    std::size_t end = 0;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t')
        ++end;
    return {line.substr(0, end), trimmed(line.substr(end))};
}

// "HORIZONTAL 360" or "VERTICAL 360": the block's point count.
std::optional<long> blockCount(std::string_view line, std::string_view word)
{
    const Keyword keyword = splitKeyword(line);
    if (upperAscii(keyword.word) != word)
        return std::nullopt;
    const std::optional<double> count = fieldNumber(keyword.rest);
    if (!count || *count < 0 || *count > 100000 || *count != static_cast<long>(*count))
        return std::nullopt;
    return static_cast<long>(*count);
}

// "VERTICAL", "V", "VERT" and the vendor spelling "POL_V".
bool isVerticalPolarization(std::string_view value)
{
    std::string word = upperAscii(trimmed(value));
    if (word.rfind("POL_", 0) == 0 || word.rfind("POL-", 0) == 0)
        word = word.substr(4);
    return !word.empty() && word.front() == 'V';
}

// Attenuation is dB below the maximum, never negative. Some vendors write
// every value with a minus sign; that habit is read as the magnitude and
// said in the source report. Mixed signs are refused at the first negative.
std::optional<std::string> checkAttenuationSigns(std::vector<AzimuthSample>& samples, ImportedPattern& pattern)
{
    const AzimuthSample* firstNegative = nullptr;
    bool anyPositive = false;
    for (const AzimuthSample& sample : samples) {
        if (sample.value < 0 && firstNegative == nullptr)
            firstNegative = &sample;
        anyPositive = anyPositive || sample.value > 0;
    }
    if (firstNegative == nullptr)
        return std::nullopt;
    if (anyPositive)
        return "line " + std::to_string(firstNegative->line) + ": attenuation " +
               plainNumberText(firstNegative->value) +
               " is negative; MSI gives dB below the maximum (0 or more)";
    for (AzimuthSample& sample : samples)
        sample.value = -sample.value;
    pattern.facts.headerFields.emplace_back("Attenuation sign",
                                            "every value written negative; read as dB below the maximum");
    return std::nullopt;
}

// The numbers of a keyword's value: "10.0 dBd" gives 10, "470-860 MHz"
// gives 470 and 860.
std::vector<double> numbersIn(std::string_view value)
{
    std::vector<double> numbers;
    std::size_t i = 0;
    while (i < value.size()) {
        const bool sign = value[i] == '-' && (numbers.empty() && (i == 0 || value[i - 1] == ' '));
        if (!(value[i] >= '0' && value[i] <= '9') && !sign) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < value.size() && ((value[end] >= '0' && value[end] <= '9') || value[end] == '.'))
            ++end;
        if (const std::optional<double> number = fieldNumber(value.substr(i, end - i)))
            numbers.push_back(*number);
        i = end;
    }
    return numbers;
}

// GAIN (with its unit, dBd when none is given), TILT and FREQUENCY as
// numbers for the writers. A value without a number stays a text of the
// source report only.
void noteAntennaFact(const std::string& word, const std::string& value, ImportedPattern& pattern)
{
    if (word != "GAIN" && word != "TILT" && word != "FREQUENCY")
        return;
    const std::vector<double> numbers = numbersIn(value);
    if (numbers.empty())
        return;
    if (word == "GAIN") {
        const std::string upper = upperAscii(value);
        const bool dBi = upper.find("DBI") != std::string::npos;
        pattern.antenna.gain = AntennaGain{numbers.front(), dBi ? GainUnit::dBi : GainUnit::dBd};
        if (!dBi && upper.find("DBD") == std::string::npos)
            pattern.facts.headerFields.emplace_back("Gain unit", "not given; read as dBd");
    } else if (word == "TILT") {
        pattern.antenna.electricalTilt = numbers.front();
    } else {
        pattern.antenna.lowFrequency = numbers.front();
        pattern.antenna.highFrequency = numbers.size() > 1 ? numbers[1] : numbers.front();
    }
}

} // namespace

bool looksLikeMsi(std::string_view bytes)
{
    for (const TextLine& line : splitLines(bytes.substr(0, 64 * 1024))) {
        if (blockCount(line.text, "HORIZONTAL"))
            return true;
    }
    return false;
}

ReadOutcome readMsi(std::string_view bytes)
{
    ImportedPattern pattern;
    pattern.facts.format = SourceFormat::msi;
    const std::vector<TextLine> lines = splitLines(bytes);
    bool verticalPolarization = false;
    std::optional<std::vector<AzimuthSample>> horizontalBlock;
    std::optional<std::vector<AzimuthSample>> verticalBlock;
    std::size_t i = 0;
    bool first = true;
    while (i < lines.size()) {
        const TextLine& line = lines[i];
        if (line.text.empty()) {
            ++i;
            continue;
        }
        const bool horizontal = blockCount(line.text, "HORIZONTAL").has_value();
        const std::optional<long> count =
            horizontal ? blockCount(line.text, "HORIZONTAL") : blockCount(line.text, "VERTICAL");
        if (count) {
            std::vector<AzimuthSample> samples;
            const int blockLine = line.number;
            ++i;
            for (long n = 0; n < *count; ++n) {
                while (i < lines.size() && lines[i].text.empty())
                    ++i;
                if (i >= lines.size())
                    return "line " + std::to_string(blockLine) + ": the block announces " + std::to_string(*count) +
                           " points and the file ends after " + std::to_string(n);
                const std::optional<std::vector<double>> numbers = numberFields(lines[i].text);
                if (!numbers || numbers->size() != 2)
                    return "line " + std::to_string(lines[i].number) + ": expected an angle and an attenuation";
                samples.push_back({(*numbers)[0], (*numbers)[1], lines[i].number});
                ++i;
            }
            if (horizontal) {
                if (horizontalBlock)
                    return "line " + std::to_string(blockLine) + ": a second HORIZONTAL block";
                horizontalBlock = std::move(samples);
            } else if (!verticalBlock) {
                verticalBlock = std::move(samples);
            }
            first = false;
            continue;
        }
        const Keyword keyword = splitKeyword(line.text);
        std::string word = upperAscii(keyword.word);
        std::string value = windows1252ToUtf8(keyword.rest);
        if (first && word != "NAME") {
            // Some files give the name alone on the first line.
            word = "NAME";
            value = windows1252ToUtf8(line.text);
        }
        first = false;
        // The value goes to the source's fields and is copied from there; the
        // comment, which may be megabytes long, is not copied: the document
        // takes it from its field.
        const std::string& kept = pattern.facts.headerFields.emplace_back(word, std::move(value)).second;
        if (word == "NAME")
            pattern.name = kept;
        else if (word == "MAKE")
            pattern.maker = kept;
        else if (word == "FREQUENCY")
            pattern.frequency = kept;
        else if (word == "COMMENT")
            pattern.commentFields = {pattern.facts.headerFields.size() - 1};
        else if (word == "POLARIZATION")
            verticalPolarization = isVerticalPolarization(kept);
        // A fact may add a field of its own, which moves the fields; it reads
        // a copy of its (short) value.
        if (word == "GAIN" || word == "TILT" || word == "FREQUENCY")
            noteAntennaFact(word, std::string(kept), pattern);
        ++i;
    }
    if (!horizontalBlock)
        return "the file has no HORIZONTAL block";
    if (auto error = checkAttenuationSigns(*horizontalBlock, pattern))
        return *error;
    if (auto error = storeCut(pattern, !verticalPolarization, std::move(*horizontalBlock), SourceUnits::attenuation))
        return *error;
    if (verticalBlock && !verticalBlock->empty()) {
        if (auto error = checkAttenuationSigns(*verticalBlock, pattern))
            return *error;
        ElevationCut cut;
        cut.vertical = verticalPolarization;
        for (const AzimuthSample& sample : *verticalBlock)
            cut.points.push_back({sample.azimuth, std::pow(10.0, -sample.value / 20)});
        pattern.antenna.elevationCuts.push_back(std::move(cut));
        pattern.facts.headerFields.emplace_back("VERTICAL (elevation cut, kept, not drawn)",
                                                std::to_string(verticalBlock->size()) + " points");
    }
    pattern.antenna.polarization = verticalPolarization ? "vertical" : "horizontal";
    cleanHeaderTexts(pattern);
    return pattern;
}

} // namespace lobex
