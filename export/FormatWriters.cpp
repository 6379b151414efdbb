#include "FormatWriters.h"

#include "core/NumberText.h"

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

std::string antennaName(const PatternDocument& document)
{
    std::string name = oneLine(document.header.antenna());
    if (name.empty())
        name = oneLine(document.header.callSign() + document.header.figureNumber());
    return name;
}

void appendNsmaCut(std::string& out, const FieldArray& field, const char* polarization)
{
    const double maximum = maximumOf(field);
    out += std::string("PATCUT:,AZ,") + lineEnd;
    out += std::string("POLARI:,") + polarization + "," + lineEnd;
    out += std::string("NUPOIN:,361,") + lineEnd;
    out += std::string("FSTLST:,-180.00,180.00,") + lineEnd;
    for (int angle = -180; angle <= 180; ++angle) {
        const std::size_t azimuth = static_cast<std::size_t>((angle + 360) % 360);
        out += fixed(angle, 2) + "," + fixed(relativeDb(field[azimuth], maximum), 2) + "," + lineEnd;
    }
}

bool carriesPattern(const FieldArray& field)
{
    return maximumOf(field) > missingPlaceholder;
}

} // namespace

std::string nsmaExportContent(const PatternDocument& document)
{
    const PatternHeader& header = document.header;
    const bool horizontal = carriesPattern(document.horizontalField);
    const bool vertical = carriesPattern(document.verticalField);
    std::string out;
    out.reserve(header.comments().size() + 16384);
    const auto line = [&out](const char* key, const std::string& value) {
        out += key;
        out += ":,";
        out += value;
        out += ",";
        out += lineEnd;
    };
    line("REVNUM", "NSMA WG16.99.050");
    line("REVDAT", "19990520");
    line("ANTMAN", "");
    line("MODNUM", oneLine(header.antenna()));
    line("PATNUM", oneLine(header.callSign() + header.figureNumber()));
    out += "DESCR1:,";
    appendOneLine(out, header.comments());
    out += ",";
    out += lineEnd;
    line("DTDATA", oneLine(header.date()));
    line("LOWFRQ", oneLine(header.frequency()));
    line("HGHFRQ", oneLine(header.frequency()));
    line("GUNITS", "DBI/DBR");
    line("PATTYP", "TYPICAL");
    line("NUMCUT", std::to_string((horizontal ? 1 : 0) + (vertical ? 1 : 0)));
    if (horizontal || !vertical)
        appendNsmaCut(out, document.horizontalField, "H/H");
    if (vertical)
        appendNsmaCut(out, document.verticalField, "V/V");
    return out;
}

std::string msiExportContent(const PatternDocument& document, Polarization polarization)
{
    const FieldArray& field = document.field(polarization);
    const double maximum = maximumOf(field);
    const PatternHeader& header = document.header;
    std::string out;
    out.reserve(header.comments().size() + 16384);
    out += "NAME " + antennaName(document) + lineEnd;
    if (!oneLine(header.frequency()).empty())
        out += "FREQUENCY " + oneLine(header.frequency()) + lineEnd;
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
        out += std::to_string(azimuth) + " " + fixed(-relativeDb(field[azimuth], maximum), 2) + lineEnd;
    return out;
}

std::string edxExportContent(const PatternDocument& document, Polarization polarization)
{
    const FieldArray& field = document.field(polarization);
    std::string name = antennaName(document).substr(0, 20);
    if (name.empty())
        name = "pattern";
    std::string out = "'" + name + "', 0, 1" + lineEnd;
    for (std::size_t azimuth = 0; azimuth < azimuthCount; ++azimuth)
        out += std::to_string(azimuth) + ", " + fixed(field[azimuth], 4) + lineEnd;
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
    const double maximum = maximumOf(field);
    std::string out = std::string("0") + lineEnd;
    for (std::size_t azimuth = 0; azimuth < azimuthCount; ++azimuth) {
        const double normalized = maximum > 0 ? std::max(0.0, field[azimuth] / maximum) : 0;
        out += std::to_string(azimuth) + " " + fixed(normalized, 4) + lineEnd;
    }
    return out;
}

} // namespace lobex
