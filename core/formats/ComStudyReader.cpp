// ComStudy pattern files as the viewer's own ComStudy export writes them
// (the layout it has always written): "Pattern RMS=..." and
// "Power Factor=..." lines, then one line per 5 degrees with the azimuth
// and the normalized relative field. The numbers carry the decimal
// separator of the writer's locale, a point or a comma.
#include "FormatReaders.h"

#include "AzimuthResampler.h"
#include "FormatText.h"
#include "HeaderText.h"

namespace lobex {

namespace {

std::string withPoint(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c == ',')
            c = '.';
    }
    return out;
}

} // namespace

bool looksLikeComStudy(std::string_view bytes)
{
    const std::vector<TextLine> lines = splitLines(bytes.substr(0, 256));
    return lines.size() >= 2 && startsWithNoCase(lines[0].text, "Pattern RMS=") &&
           startsWithNoCase(lines[1].text, "Power Factor=");
}

ReadOutcome readComStudy(std::string_view bytes)
{
    ImportedPattern pattern;
    pattern.facts.format = SourceFormat::comstudy;
    const std::vector<TextLine> lines = splitLines(bytes);
    if (lines.size() < 2 || !startsWithNoCase(lines[0].text, "Pattern RMS=") ||
        !startsWithNoCase(lines[1].text, "Power Factor="))
        return "line 1: expected the \"Pattern RMS=\" and \"Power Factor=\" lines";
    for (int n = 0; n < 2; ++n) {
        const std::string_view text = lines[static_cast<std::size_t>(n)].text;
        const auto equals = text.find('=');
        pattern.facts.headerFields.emplace_back(std::string(text.substr(0, equals)),
                                                std::string(trimmed(text.substr(equals + 1))));
    }
    std::vector<AzimuthSample> samples;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (lines[i].text.empty())
            continue;
        const std::string text = withPoint(lines[i].text);
        const std::optional<std::vector<double>> numbers = numberFields(text);
        if (!numbers || numbers->size() != 2)
            return "line " + std::to_string(lines[i].number) + ": expected an azimuth and a value";
        samples.push_back({(*numbers)[0], (*numbers)[1], lines[i].number});
    }
    if (auto error = storeCut(pattern, true, std::move(samples), SourceUnits::relativeField))
        return *error;
    cleanHeaderTexts(pattern);
    return pattern;
}

} // namespace lobex
