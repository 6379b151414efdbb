// Column files: the FCC / TVStudy pattern CSV ("azimuth,relative field" rows
// at any whole or fractional step, as the FCC's CDBS and LMS pattern tables
// and TVStudy's pattern CSV files list them) and plain CSV or tab-separated
// columns: an azimuth column and one or two value columns (horizontal, then
// vertical), with or without a header line naming them; a header that
// contains "dB" means the values are dB.
#include "FormatReaders.h"

#include "AzimuthResampler.h"
#include "FormatText.h"
#include "HeaderText.h"

namespace lobex {

namespace {

// Detection looks at the first rows only: a bad row further down is then
// reported by the reader of the format, naming its line.
constexpr std::size_t rowsLookedAt = 8;

bool isFccRow(std::string_view line)
{
    if (line.find(',') == std::string_view::npos || line.find('\t') != std::string_view::npos ||
        line.find(';') != std::string_view::npos)
        return false;
    const std::optional<std::vector<double>> numbers = numberFields(line);
    return numbers && numbers->size() == 2;
}

std::vector<TextLine> filledLines(std::string_view bytes)
{
    std::vector<TextLine> lines;
    for (const TextLine& line : splitLines(bytes)) {
        if (!line.text.empty())
            lines.push_back(line);
    }
    return lines;
}

bool isColumnsRow(std::string_view line)
{
    const std::optional<std::vector<double>> numbers = rowNumbers(line);
    return numbers && (numbers->size() == 2 || numbers->size() == 3);
}

} // namespace

bool looksLikeFccCsv(std::string_view bytes)
{
    const std::vector<TextLine> lines = filledLines(bytes.substr(0, 4096));
    if (lines.size() < 2)
        return false;
    // The last line of the sample may be cut short.
    for (std::size_t i = 0; i + 1 < lines.size() && i < rowsLookedAt; ++i) {
        if (!isFccRow(lines[i].text))
            return false;
    }
    return true;
}

ReadOutcome readFccCsv(std::string_view bytes)
{
    ImportedPattern pattern;
    pattern.facts.format = SourceFormat::fccCsv;
    std::vector<AzimuthSample> samples;
    for (const TextLine& line : filledLines(bytes)) {
        const std::optional<std::vector<double>> numbers = numberFields(line.text);
        if (!numbers || numbers->size() != 2)
            return "line " + std::to_string(line.number) + ": expected \"azimuth,relative field\"";
        samples.push_back({(*numbers)[0], (*numbers)[1], line.number});
    }
    if (auto error = storeCut(pattern, true, std::move(samples), SourceUnits::relativeField))
        return *error;
    cleanHeaderTexts(pattern);
    return pattern;
}

bool looksLikeColumns(std::string_view bytes)
{
    const std::vector<TextLine> lines = filledLines(bytes.substr(0, 4096));
    std::size_t first = 0;
    if (!lines.empty() && !rowNumbers(lines[0].text))
        first = 1; // the header line
    if (lines.size() < first + 2)
        return false;
    for (std::size_t i = first; i + 1 < lines.size() && i < first + rowsLookedAt; ++i) {
        if (!isColumnsRow(lines[i].text))
            return false;
    }
    return true;
}

ReadOutcome readColumns(std::string_view bytes)
{
    ImportedPattern pattern;
    pattern.facts.format = SourceFormat::columns;
    const std::vector<TextLine> lines = filledLines(bytes);
    std::size_t first = 0;
    SourceUnits units = SourceUnits::relativeField;
    if (!lines.empty() && !rowNumbers(lines[0].text)) {
        const std::string header = windows1252ToUtf8(lines[0].text);
        pattern.facts.headerFields.emplace_back("Header line", header);
        if (upperAscii(header).find("DB") != std::string::npos)
            units = SourceUnits::dB;
        first = 1;
    }
    std::vector<AzimuthSample> horizontal;
    std::vector<AzimuthSample> vertical;
    std::size_t columns = 0;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::optional<std::vector<double>> numbers = rowNumbers(lines[i].text);
        if (!numbers || numbers->size() < 2 || numbers->size() > 3)
            return "line " + std::to_string(lines[i].number) + ": expected an azimuth and one or two values";
        if (columns == 0)
            columns = numbers->size();
        if (numbers->size() != columns)
            return "line " + std::to_string(lines[i].number) + ": " + std::to_string(numbers->size()) +
                   " columns where the first row has " + std::to_string(columns);
        horizontal.push_back({(*numbers)[0], (*numbers)[1], lines[i].number});
        if (columns == 3)
            vertical.push_back({(*numbers)[0], (*numbers)[2], lines[i].number});
    }
    // dB of both columns count from one reference, so that V keeps its
    // level against H.
    std::optional<double> reference = largestSample(horizontal);
    if (const std::optional<double> largest = largestSample(vertical); largest && reference && *largest > *reference)
        reference = largest;
    if (units != SourceUnits::dB)
        reference.reset();
    if (auto error = storeCut(pattern, true, std::move(horizontal), units, reference))
        return *error;
    if (columns == 3) {
        if (auto error = storeCut(pattern, false, std::move(vertical), units, reference))
            return *error;
    }
    cleanHeaderTexts(pattern);
    return pattern;
}

} // namespace lobex
