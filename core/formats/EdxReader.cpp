// EDX antenna pattern files (.pat), after EDX Wireless's published
// "Understanding EDX Format Antenna Pattern Files": a first line with the
// antenna name in quotation marks, the gain (the antenna's maximum, dBi)
// and KYPAT (1: relative field, 2: relative dB); then azimuth,value pairs (0 to 360 or -180 to 180) ending
// with 999; then the elevation slices (count and points per slice, each
// slice's azimuth, elevation,value pairs).
#include "FormatReaders.h"

#include "AzimuthResampler.h"
#include "FormatText.h"
#include "HeaderText.h"

#include <cmath>

namespace lobex {

namespace {

struct FirstLine {
    std::string name;
    std::string gain;
    int kypat = 0;
};

std::optional<FirstLine> firstLine(std::string_view line)
{
    if (line.empty() || (line.front() != '\'' && line.front() != '"'))
        return std::nullopt;
    const auto close = line.find(line.front(), 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    FirstLine result;
    result.name = std::string(trimmed(line.substr(1, close - 1)));
    std::string_view rest = trimmed(line.substr(close + 1));
    if (!rest.empty() && rest.front() == ',')
        rest.remove_prefix(1);
    const std::optional<std::vector<double>> numbers = numberFields(rest);
    if (!numbers || numbers->size() != 2)
        return std::nullopt;
    // A quoted number is a quoted CSV cell, not an antenna name.
    if (fieldNumber(result.name))
        return std::nullopt;
    // The pattern type is a small whole number; the reader says which ones
    // it takes.
    if ((*numbers)[1] != std::floor((*numbers)[1]) || std::abs((*numbers)[1]) > 99)
        return std::nullopt;
    const std::vector<std::string_view> fields = splitFields(rest);
    result.gain = std::string(fields.front());
    result.kypat = static_cast<int>((*numbers)[1]);
    return result;
}

const TextLine* firstFilledLine(const std::vector<TextLine>& lines)
{
    for (const TextLine& line : lines) {
        if (!line.text.empty())
            return &line;
    }
    return nullptr;
}

} // namespace

bool looksLikeEdx(std::string_view bytes)
{
    const std::size_t end = bytes.find_first_of("\r\n");
    const std::vector<TextLine> lines = splitLines(bytes.substr(0, end == std::string_view::npos ? 4096 : end));
    const TextLine* first = firstFilledLine(lines);
    return first != nullptr && firstLine(first->text).has_value();
}

ReadOutcome readEdx(std::string_view bytes)
{
    ImportedPattern pattern;
    pattern.facts.format = SourceFormat::edx;
    const std::vector<TextLine> lines = splitLines(bytes);
    std::size_t i = 0;
    while (i < lines.size() && lines[i].text.empty())
        ++i;
    if (i >= lines.size())
        return "the file is empty";
    const std::optional<FirstLine> head = firstLine(lines[i].text);
    if (!head)
        return "line " + std::to_string(lines[i].number) +
               ": expected the quoted antenna name, the gain and the pattern type (1 or 2)";
    if (head->kypat != 1 && head->kypat != 2)
        return "line " + std::to_string(lines[i].number) + ": pattern type (KYPAT) " + std::to_string(head->kypat) +
               " is neither 1 (relative field) nor 2 (relative dB)";
    pattern.name = windows1252ToUtf8(head->name);
    pattern.facts.headerFields.emplace_back("Antenna Type", pattern.name);
    pattern.facts.headerFields.emplace_back("GAIN", head->gain);
    pattern.facts.headerFields.emplace_back("KYPAT", std::to_string(head->kypat));
    // EDX's programs do not use the gain of a co-polarized file, and files
    // made for them often give 0 (as our writer does without a gain): 0,
    // an isotropic radiator, counts as not given.
    if (const std::optional<double> gain = fieldNumber(head->gain); gain && *gain != 0)
        pattern.antenna.gain = AntennaGain{*gain, GainUnit::dBi};
    ++i;

    std::vector<AzimuthSample> samples;
    bool ended = false;
    for (; i < lines.size(); ++i) {
        if (lines[i].text.empty())
            continue;
        const std::optional<std::vector<double>> numbers = numberFields(lines[i].text);
        if (numbers && numbers->size() == 1 && (*numbers)[0] == 999) {
            ended = true;
            ++i;
            break;
        }
        if (!numbers || numbers->size() != 2)
            return "line " + std::to_string(lines[i].number) + ": expected an azimuth and a value, or 999";
        samples.push_back({(*numbers)[0], (*numbers)[1], lines[i].number});
    }
    if (!ended)
        return "the azimuth values do not end with 999";
    // The elevation slices are told, not drawn.
    for (; i < lines.size(); ++i) {
        if (lines[i].text.empty())
            continue;
        const std::optional<std::vector<double>> numbers = numberFields(lines[i].text);
        if (numbers && numbers->size() == 2)
            pattern.facts.headerFields.emplace_back("Elevation slices (not drawn)",
                                                    std::string(splitFields(lines[i].text).front()));
        break;
    }
    const SourceUnits units = head->kypat == 2 ? SourceUnits::dB : SourceUnits::relativeField;
    if (auto error = storeCut(pattern, true, std::move(samples), units))
        return *error;
    cleanHeaderTexts(pattern);
    return pattern;
}

} // namespace lobex
