#include "FormatWriters.h"

#include "core/ElevationPattern.h"
#include "core/NumberText.h"
#include "core/formats/AzimuthResampler.h"
#include "core/formats/FormatText.h"

#include <cstdio>
#include <optional>
#include <vector>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace lobex {

namespace {

constexpr std::size_t azimuthCount = 360;
constexpr const char* lineEnd = "\r\n";
// The quietest level written in dB: a null of the pattern reads back as
// -100 dB, a relative field of 0.00001.
constexpr double floorDb = -100;
constexpr double missingPlaceholder = 1e-9;
constexpr double splatFloor = 1e-5;

// A header text on one line: control characters (C0, DEL and C1, which is
// C2 80..9F in UTF-8) and the separators of the formats (commas, quotation
// marks) become blanks, and the blanks at either end go. Appended straight
// to out: a comment may be megabytes long.
void appendOneLine(std::string& out, const std::string& text)
{
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out.push_back(' ');
            ++i;
            continue;
        }
        out.push_back(byte < 0x20 || byte == 0x7F || c == ',' || c == '\'' || c == '"' ? ' ' : c);
    }
    const auto first = out.find_first_not_of(' ', start);
    if (first == std::string::npos) {
        out.resize(start);
        return;
    }
    out.erase(start, first - start);
    out.resize(out.find_last_not_of(' ') + 1);
}

std::string oneLine(const std::string& text)
{
    std::string out;
    appendOneLine(out, text);
    return out;
}

double maximumOf(const FieldArray& field)
{
    double maximum = field[0];
    for (std::size_t i = 1; i < azimuthCount; ++i)
        maximum = std::max(maximum, field[i]);
    return maximum;
}

// The field at an azimuth as dB below the maximum (0 at the maximum, never
// below floorDb).
double relativeDb(double value, double maximum)
{
    if (!(maximum > 0) || !(value > 0))
        return floorDb;
    return std::max(floorDb, 20 * std::log10(value / maximum));
}

std::string fixed(double value, int decimals)
{
    return fixedDecimalText(value, decimals, HalfRounding::awayFromZero);
}

// A relative field with at least minimum decimals and as many more as keep
// four significant digits, so that a deep null survives: 0.00001234 is not
// written as 0.0000.
std::string surviving(double value, int minimum)
{
    int decimals = minimum;
    if (value > 0 && value < 1) {
        const int needed = 3 - static_cast<int>(std::floor(std::log10(value)));
        decimals = std::clamp(needed, minimum, 15);
    }
    return fixed(value, decimals);
}

// The maker's name stands before the model in the header's antenna text
// of an imported file; the model alone is what MODNUM and NAME hold.
std::string modelName(const PatternDocument& document)
{
    const std::string antenna = oneLine(document.header.antenna());
    const std::string maker = oneLine(document.antennaFacts.maker);
    if (!maker.empty() && antenna.rfind(maker + " ", 0) == 0)
        return antenna.substr(maker.size() + 1);
    return antenna;
}

std::string antennaName(const PatternDocument& document)
{
    std::string name = oneLine(document.header.antenna());
    if (name.empty())
        name = oneLine(document.header.callSign() + document.header.figureNumber());
    return name;
}

// The document's common maximum: the larger of both polarizations' maxima,
// the placeholder of a missing one aside. Formats that count from a
// maximum count from this one, so V keeps its level against H.
double commonMaximum(const PatternDocument& document)
{
    double maximum = 0;
    for (const FieldArray* field : {&document.horizontalField, &document.verticalField}) {
        if (carriesPolarization(*field))
            maximum = std::max(maximum, maximumOf(*field));
    }
    return maximum;
}

void appendNsmaCut(std::string& out, const FieldArray& field, const char* polarization, double reference)
{
    out += std::string("PATCUT:,AZ,") + lineEnd;
    out += std::string("POLARI:,") + polarization + "," + lineEnd;
    out += std::string("NUPOIN:,361,") + lineEnd;
    out += std::string("FSTLST:,-180.00,180.00,") + lineEnd;
    for (int angle = -180; angle <= 180; ++angle) {
        const std::size_t azimuth = static_cast<std::size_t>((angle + 360) % 360);
        out += fixed(angle, 2) + "," + fixed(relativeDb(field[azimuth], reference), 2) + "," + lineEnd;
    }
}

// An elevation cut's value as dB: the cut holds relative field against the
// same reference as read (0 dB is a field of 1).
double elevationDb(double field)
{
    return field > 0 ? std::max(floorDb, 20 * std::log10(field)) : floorDb;
}

void appendNsmaElevationCut(std::string& out, const ElevationCut& cut)
{
    out += std::string("PATCUT:,EL,") + lineEnd;
    out += std::string("POLARI:,") + (cut.vertical ? "V/V" : "H/H") + "," + lineEnd;
    out += "NUPOIN:," + std::to_string(cut.points.size()) + "," + lineEnd;
    out += "FSTLST:," + fixed(cut.points.front().angle, 2) + "," + fixed(cut.points.back().angle, 2) + "," + lineEnd;
    for (const ElevationPoint& point : cut.points)
        out += plainNumberText(point.angle) + "," + fixed(elevationDb(point.field), 2) + "," + lineEnd;
}

// "June 3  2024", "2024-06-03", "6/3/2024" or "20240603" as NSMA's
// yyyymmdd; nothing for a text that is not such a date.
std::optional<std::string> nsmaDate(const std::string& text)
{
    static constexpr const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                             "jul", "aug", "sep", "oct", "nov", "dec"};
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
        if (c == ' ' || c == ',' || c == '/' || c == '-' || c == '.') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    const auto number = [](const std::string& w) -> std::optional<int> {
        if (w.empty() || w.size() > 8 || w.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoi(w);
    };
    int year = 0, month = 0, day = 0;
    if (words.size() == 1 && words[0].size() == 8 && number(words[0])) {
        year = std::stoi(words[0].substr(0, 4));
        month = std::stoi(words[0].substr(4, 2));
        day = std::stoi(words[0].substr(6, 2));
    } else if (words.size() == 3) {
        int monthName = 0;
        for (int m = 0; m < 12; ++m) {
            if (words[0].rfind(months[m], 0) == 0)
                monthName = m + 1;
        }
        if (monthName != 0 && number(words[1]) && number(words[2])) {
            month = monthName;
            day = *number(words[1]);
            year = *number(words[2]);
        } else if (number(words[0]) && number(words[1]) && number(words[2])) {
            if (words[0].size() == 4) {
                year = *number(words[0]);
                month = *number(words[1]);
                day = *number(words[2]);
            } else {
                month = *number(words[0]);
                day = *number(words[1]);
                year = *number(words[2]);
            }
        }
    }
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    char out[9];
    std::snprintf(out, sizeof out, "%04d%02d%02d", year, month, day);
    return std::string(out);
}

} // namespace

std::optional<FrequencyRange> frequencyRange(const PatternDocument& document)
{
    const AntennaFacts& facts = document.antennaFacts;
    if (facts.lowFrequency)
        return FrequencyRange{*facts.lowFrequency, facts.highFrequency.value_or(*facts.lowFrequency)};
    // The header's text: "101.5", "101.5 MHz", "88-108 MHz", "1200 kHz".
    const std::string text = oneLine(document.header.frequency());
    std::vector<double> numbers;
    std::string unit;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || c == '.') {
            std::size_t end = i;
            while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.'))
                ++end;
            const std::optional<double> value = parseDecimal(text.substr(i, end - i));
            if (!value)
                return std::nullopt;
            numbers.push_back(*value);
            i = end;
        } else if (c == ' ' || c == '-' || (c == 't' && text.compare(i, 2, "to") == 0)) {
            i += c == 't' ? 2 : 1;
        } else {
            unit = upperAscii(text.substr(i));
            break;
        }
    }
    if (numbers.empty() || numbers.size() > 2)
        return std::nullopt;
    double scale = 1;
    if (unit == "KHZ")
        scale = 0.001;
    else if (unit == "GHZ")
        scale = 1000;
    else if (!unit.empty() && unit != "MHZ")
        return std::nullopt;
    return FrequencyRange{numbers.front() * scale, numbers.back() * scale};
}

bool carriesPolarization(const FieldArray& field)
{
    return maximumOf(field) > missingPlaceholder;
}

namespace {

} // namespace

std::string nsmaExportContent(const PatternDocument& document)
{
    const PatternHeader& header = document.header;
    const AntennaFacts& facts = document.antennaFacts;
    const bool horizontal = carriesPolarization(document.horizontalField);
    const bool vertical = carriesPolarization(document.verticalField);
    const double reference = commonMaximum(document);
    std::string out;
    out.reserve(header.comments().size() + 16384);
    const auto line = [&out](const char* key, const std::string& value) {
        out += key;
        out += ":,";
        out += value;
        out += ",";
        out += lineEnd;
    };
    const std::optional<FrequencyRange> frequency = frequencyRange(document);
    line("REVNUM", "NSMA WG16.99.050");
    line("REVDAT", "19990520");
    line("ANTMAN", oneLine(facts.maker));
    line("MODNUM", modelName(document));
    line("PATNUM", oneLine(header.callSign() + header.figureNumber()));
    out += "DESCR1:,";
    appendOneLine(out, header.comments());
    out += ",";
    out += lineEnd;
    line("DTDATA", nsmaDate(oneLine(header.date())).value_or(""));
    line("LOWFRQ", frequency ? plainNumberText(frequency->low) : "");
    line("HGHFRQ", frequency ? plainNumberText(frequency->high) : "");
    line("GUNITS", facts.gain && facts.gain->unit == GainUnit::dBd ? "DBD/DBR" : "DBI/DBR");
    if (facts.gain)
        line("MDGAIN", plainNumberText(facts.gain->value));
    if (facts.electricalTilt)
        line("ELTILT", plainNumberText(*facts.electricalTilt));
    line("PATTYP", "TYPICAL");
    line("NUMCUT", std::to_string((horizontal || !vertical ? 1 : 0) + (vertical ? 1 : 0) +
                                  static_cast<int>(writableElevationCuts(document).size())));
    if (horizontal || !vertical)
        appendNsmaCut(out, document.horizontalField, "H/H", reference);
    if (vertical)
        appendNsmaCut(out, document.verticalField, "V/V", reference);
    for (const ElevationCut* cut : writableElevationCuts(document))
        appendNsmaElevationCut(out, *cut);
    line("ENDFIL", "EOF");
    return out;
}

std::string msiExportContent(const PatternDocument& document, Polarization polarization)
{
    const FieldArray& field = document.field(polarization);
    const double reference = commonMaximum(document);
    const PatternHeader& header = document.header;
    const AntennaFacts& facts = document.antennaFacts;
    std::string out;
    out.reserve(header.comments().size() + 16384);
    if (!oneLine(facts.maker).empty()) {
        std::string model = modelName(document);
        out += "NAME " + (model.empty() ? antennaName(document) : model) + lineEnd;
        out += "MAKE " + oneLine(facts.maker) + lineEnd;
    } else {
        out += "NAME " + antennaName(document) + lineEnd;
    }
    if (!oneLine(header.frequency()).empty())
        out += "FREQUENCY " + oneLine(header.frequency()) + lineEnd;
    if (facts.gain)
        out += "GAIN " + plainNumberText(facts.gain->value) + (facts.gain->unit == GainUnit::dBd ? " dBd" : " dBi") +
               lineEnd;
    if (facts.electricalTilt)
        out += "TILT " + plainNumberText(*facts.electricalTilt) + lineEnd;
    out += std::string("POLARIZATION ") +
           (polarization == Polarization::horizontal ? "HORIZONTAL" : "VERTICAL") + lineEnd;
    // The comment line only when the comment shows something.
    constexpr std::string_view commentKey = "COMMENT ";
    const std::size_t beforeComment = out.size();
    out += commentKey;
    appendOneLine(out, header.comments());
    if (out.size() == beforeComment + commentKey.size())
        out.resize(beforeComment);
    else
        out += lineEnd;
    out += std::string("HORIZONTAL 360") + lineEnd;
    for (std::size_t azimuth = 0; azimuth < azimuthCount; ++azimuth)
        out += std::to_string(azimuth) + " " + fixed(-relativeDb(field[azimuth], reference), 2) + lineEnd;
    if (const std::optional<WholeDegrees> elevation = msiElevationBlock(document, polarization)) {
        out += std::string("VERTICAL 360") + lineEnd;
        for (std::size_t angle = 0; angle < azimuthCount; ++angle)
            out += std::to_string(angle) + " " + fixed(-elevationDb((*elevation)[angle]), 2) + lineEnd;
    }
    return out;
}

std::string edxExportContent(const PatternDocument& document, Polarization polarization)
{
    const FieldArray& field = document.field(polarization);
    std::string name = antennaName(document).substr(0, 20);
    if (name.empty())
        name = "pattern";
    // The gain EDX holds is the antenna's maximum in dBi; 0 when not known.
    const AntennaFacts& facts = document.antennaFacts;
    const std::string gain = facts.gain ? plainNumberText(facts.gain->dBi()) : std::string("0");
    std::string out = "'" + name + "', " + gain + ", 1" + lineEnd;
    for (std::size_t azimuth = 0; azimuth < azimuthCount; ++azimuth)
        out += std::to_string(azimuth) + ", " + surviving(field[azimuth], 4) + lineEnd;
    out += std::string("999") + lineEnd;
    return out;
}

std::string fccCsvExportContent(const PatternDocument& document, Polarization polarization)
{
    const FieldArray& field = document.field(polarization);
    std::string out;
    for (std::size_t azimuth = 0; azimuth < azimuthCount; ++azimuth)
        out += std::to_string(azimuth) + "," + fixed(field[azimuth], 4) + lineEnd;
    return out;
}

std::string splatAzExportContent(const PatternDocument& document, Polarization polarization)
{
    const FieldArray& field = document.field(polarization);
    const double reference = commonMaximum(document);
    std::string out = std::string("0") + lineEnd;
    for (std::size_t azimuth = 0; azimuth < azimuthCount; ++azimuth) {
        // SPLAT! takes the logarithm of the value: a zero would be an
        // infinite loss, so the quietest value is that of -100 dB.
        const double normalized = reference > 0 ? std::max(splatFloor, field[azimuth] / reference) : splatFloor;
        out += std::to_string(azimuth) + " " + surviving(normalized, 7) + lineEnd;
    }
    return out;
}

ElevationCsv elevationCsvContent(const PatternDocument& document, Polarization polarization)
{
    ElevationCsv result;
    for (const ElevationCut& cut : document.antennaFacts.elevationCuts) {
        if (cut.vertical != (polarization == Polarization::vertical) || cut.points.empty())
            continue;
        std::vector<ElevationPoint> points = cut.points;
        for (ElevationPoint& point : points) {
            point.angle = std::fmod(point.angle, 360.0);
            if (point.angle > 180)
                point.angle -= 360;
        }
        std::stable_sort(points.begin(), points.end(),
                         [](const ElevationPoint& a, const ElevationPoint& b) { return a.angle < b.angle; });
        result.content = std::string("Depression angle,Relative field") + lineEnd;
        for (const ElevationPoint& point : points)
            result.content += plainNumberText(point.angle) + "," + surviving(point.field, 4) + lineEnd;
        return result;
    }
    result.error = std::string("the pattern holds no ") +
                   (polarization == Polarization::horizontal ? "horizontal" : "vertical") +
                   " elevation cut (the file gave none), so there is nothing to write";
    return result;
}

FccElevationXml fccElevationXmlContent(const PatternDocument& document, Polarization polarization)
{
    FccElevationXml result;
    const char* polarizationName = polarization == Polarization::horizontal ? "horizontal" : "vertical";
    const auto cut = std::find_if(document.antennaFacts.elevationCuts.begin(),
                                  document.antennaFacts.elevationCuts.end(), [&](const ElevationCut& each) {
                                      return each.vertical == (polarization == Polarization::vertical) &&
                                             !each.points.empty();
                                  });
    if (cut == document.antennaFacts.elevationCuts.end()) {
        result.error = std::string("the pattern holds no ") + polarizationName +
                       " elevation cut (the file gave none), so there is nothing to write";
        return result;
    }
    // The file's angles (MSI 0..359, NSMA -180..180) as depression angles
    // from -180 to 180; the FCC's pattern spans -90 to 90 only.
    std::vector<ElevationPoint> points = depressionOrder(*cut);
    const auto beyondRange = std::remove_if(points.begin(), points.end(),
                                            [](const ElevationPoint& point) { return std::abs(point.angle) > 90; });
    const auto beyond = static_cast<std::size_t>(points.end() - beyondRange);
    points.erase(beyondRange, points.end());
    // One value an angle, as written (to the thousandth): the first kept.
    std::size_t repeated = 0;
    std::vector<ElevationPoint> unique;
    for (const ElevationPoint& point : points) {
        if (!unique.empty() && fixed(unique.back().angle, 3) == fixed(point.angle, 3)) {
            ++repeated;
            continue;
        }
        unique.push_back(point);
    }
    if (unique.size() < 2) {
        result.error = std::string("the ") + polarizationName + " elevation cut has " +
                       std::to_string(unique.size()) +
                       (unique.size() == 1 ? " point" : " points") +
                       " within 90 degrees of the horizon; the FCC's elevation pattern needs 2 or more";
        return result;
    }
    // Relative field reaches 1 at most: a cut above it (positive dB in
    // NSMA) is written relative to its own maximum.
    double maximum = 0;
    for (const ElevationPoint& point : unique)
        maximum = std::max(maximum, point.field);
    const double scale = maximum > 1 ? maximum : 1;
    std::size_t raised = 0;
    std::string out = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + lineEnd +
                      "<elevationPattern xmlns=\"http://mb.fcc.gov/elevationPattern\">" + lineEnd;
    for (const ElevationPoint& point : unique) {
        double field = point.field / scale;
        if (!(field >= fccElevationFieldFloor)) {
            field = fccElevationFieldFloor;
            ++raised;
        }
        out += std::string("  <elevationData>") + lineEnd;
        out += "    <depressionAgle>" + fixed(point.angle, 3) + "</depressionAgle>" + lineEnd;
        out += "    <fieldValue>" + fixed(field, 4) + "</fieldValue>" + lineEnd;
        out += std::string("  </elevationData>") + lineEnd;
    }
    out += std::string("</elevationPattern>") + lineEnd;
    result.content = std::move(out);
    if (scale > 1)
        result.leftOut.push_back("the cut's level (its maximum, " + plainNumberText(maximum) + ", written as 1)");
    if (cut->azimuth != 0)
        result.leftOut.push_back("the cut's azimuth (" + degreesInWords(cut->azimuth) + ")");
    const auto counted = [](std::size_t count, const char* one, const char* many) {
        return count == 1 ? std::string("the ") + one : "the " + std::to_string(count) + " " + many;
    };
    if (beyond > 0)
        result.leftOut.push_back(counted(beyond, "cut point", "cut points") + " more than 90 degrees from the horizon");
    if (repeated > 0)
        result.leftOut.push_back(counted(repeated, "repeated cut angle", "repeated cut angles"));
    if (raised > 0)
        result.leftOut.push_back("the depth of " + std::to_string(raised) + " cut " +
                                 (raised == 1 ? "value" : "values") + " below 0.001 (written as 0.001)");
    return result;
}

std::vector<const ElevationCut*> writableElevationCuts(const PatternDocument& document)
{
    std::vector<const ElevationCut*> cuts;
    for (const ElevationCut& cut : document.antennaFacts.elevationCuts) {
        if (cut.points.size() >= 2)
            cuts.push_back(&cut);
    }
    return cuts;
}

std::optional<WholeDegrees> msiElevationBlock(const PatternDocument& document, Polarization polarization)
{
    for (const ElevationCut& cut : document.antennaFacts.elevationCuts) {
        if (cut.vertical != (polarization == Polarization::vertical))
            continue;
        std::vector<AzimuthSample> samples;
        int line = 0;
        for (const ElevationPoint& point : cut.points) {
            double angle = std::fmod(point.angle, 360.0);
            if (angle < 0)
                angle += 360;
            samples.push_back({angle, point.field, ++line});
        }
        auto resampled = resampleToWholeDegrees(std::move(samples), "elevation");
        if (const auto* values = std::get_if<ResampledCut>(&resampled))
            return values->values;
    }
    return std::nullopt;
}

} // namespace lobex
