// SPLAT! azimuth pattern files (.az), after the SPLAT! manual page
// ("Antenna Radiation Pattern Parameters"): the first line holds the
// bearing by which the pattern is rotated (degrees clockwise from true
// north), then one line per azimuth with the azimuth (0 to 360) and the
// normalized field (0 to 1), separated by white space.
#include "FormatReaders.h"

#include "AzimuthResampler.h"
#include "FormatText.h"
#include "HeaderText.h"
#include "core/NumberText.h"

#include <cmath>

namespace lobex {

namespace {

bool isBlankSeparated(std::string_view line)
{
    return line.find(',') == std::string_view::npos && line.find(';') == std::string_view::npos;
}

} // namespace

bool looksLikeSplatAz(std::string_view bytes)
{
    std::vector<TextLine> lines;
    for (const TextLine& line : splitLines(bytes.substr(0, 4096))) {
        if (!line.text.empty())
            lines.push_back(line);
        if (lines.size() == 3)
            break;
    }
    if (lines.size() < 3)
        return false;
    const auto bearing = numberFields(lines[0].text);
    const auto row = numberFields(lines[1].text);
    return bearing && bearing->size() == 1 && isBlankSeparated(lines[0].text) && row && row->size() == 2 &&
           isBlankSeparated(lines[1].text);
}

ReadOutcome readSplatAz(std::string_view bytes)
{
    ImportedPattern pattern;
    pattern.facts.format = SourceFormat::splatAz;
    std::optional<double> bearing;
    std::vector<AzimuthSample> samples;
    for (const TextLine& line : splitLines(bytes)) {
        if (line.text.empty())
            continue;
        const std::optional<std::vector<double>> numbers = numberFields(line.text);
        if (!bearing) {
            if (!numbers || numbers->size() != 1 || !(std::abs((*numbers)[0]) <= 360))
                return "line " + std::to_string(line.number) + ": expected the bearing (one number, -360 to 360)";
            bearing = (*numbers)[0];
            continue;
        }
        if (!numbers || numbers->size() != 2)
            return "line " + std::to_string(line.number) + ": expected an azimuth and a normalized field";
        samples.push_back({(*numbers)[0], (*numbers)[1], line.number});
    }
    if (!bearing)
        return "the file is empty";
    pattern.facts.headerFields.emplace_back("Bearing", plainNumberText(*bearing));
    if (auto error = storeCut(pattern, true, std::move(samples), SourceUnits::relativeField))
        return *error;
    // The pattern turns clockwise by the bearing: what the file gives at
    // azimuth a lies at a + bearing.
    const WholeDegrees unrotated = *pattern.horizontal;
    double shift = std::fmod(*bearing, 360.0);
    if (shift < 0)
        shift += 360;
    const double whole = std::floor(shift);
    const double fraction = shift - whole;
    if (fraction != 0)
        pattern.facts.interpolated = true;
    for (int degree = 0; degree < 360; ++degree) {
        // Source position degree - shift, between two whole degrees.
        const int below = ((degree - static_cast<int>(whole) - 1) % 360 + 360) % 360;
        const int above = (below + 1) % 360;
        const double t = 1 - fraction; // weight of the upper neighbour
        (*pattern.horizontal)[static_cast<std::size_t>(degree)] =
            fraction == 0 ? unrotated[static_cast<std::size_t>(above)]
                          : unrotated[static_cast<std::size_t>(below)] * (1 - t) +
                                unrotated[static_cast<std::size_t>(above)] * t;
    }
    cleanHeaderTexts(pattern);
    return pattern;
}

} // namespace lobex
