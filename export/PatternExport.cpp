/*
 * Turns one polarization of a document into text, CSV or ComStudy content in memory, and proposes
 * the name of the file that takes it. The text and CSV forms walk the 360 whole degrees of the
 * field directly. ComStudy goes in two steps: computeComStudy normalizes the field, and its result
 * feeds both the confirmation text and the file content, so the two show the same power factor.
 * Names are put together from a cleaned base and a format suffix, with the length cap applied
 * last.
 */
#include "PatternExport.h"

#include "core/NumberText.h"
#include "core/PatternStatistics.h"

#include <cmath>

namespace lobex {

namespace {

constexpr std::size_t azimuthCount = 360;
constexpr const char* lineEnd = "\r\n";

// Removes the blank character alone; tabs and other white space stay. A text of nothing but blanks
// gives an empty string, which proposedBaseName relies on to detect a header without a name.
std::string trimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

char polarizationLetter(Polarization polarization)
{
    return polarization == Polarization::horizontal ? 'h' : 'v';
}

// A printed number: a blank in the place of the sign of a value that is not
// negative, the general form, and a trailing blank.
void appendPrintedNumber(std::string& out, double value, char decimalPoint)
{
    // Written as a negated comparison so that a NaN, which compares false with everything, also
    // gets the leading blank.
    if (!(value < 0))
        out.push_back(' ');
    appendPlainNumber(out, value, decimalPoint);
    out.push_back(' ');
}

// The length of the invisible format character (U+061C, U+200B..U+200F,
// U+202A..U+202E, U+2060..U+2064, U+2066..U+2069, U+FEFF) that starts at
// text[at] in UTF-8, or 0.
std::size_t invisibleFormatCharacterAt(const std::string& text, std::size_t at)
{
    // Reads past the end as 0, which matches no byte tested below, so a sequence cut off at the
    // end of the text counts as no format character.
    auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    if (byte(at) == 0xD8 && byte(at + 1) == 0x9C)
        return 2; // U+061C
    if (byte(at) == 0xEF && byte(at + 1) == 0xBB && byte(at + 2) == 0xBF)
        return 3; // U+FEFF
    if (byte(at) != 0xE2)
        return 0;
    const unsigned second = byte(at + 1);
    const unsigned third = byte(at + 2);
    // The third byte holds the low six bits of the code: E2 80 8B is U+200B, E2 80 AE is U+202E
    // and E2 81 A0 is U+2060. E2 81 A5 (U+2065) falls in the gap between the last two ranges and
    // is kept.
    const bool invisible = (second == 0x80 && ((third >= 0x8B && third <= 0x8F) || (third >= 0xAA && third <= 0xAE))) ||
                           (second == 0x81 && ((third >= 0xA0 && third <= 0xA4) || (third >= 0xA6 && third <= 0xA9)));
    return invisible ? 3 : 0;
}

} // namespace

std::string exportSuffix(ExportFormat format, Polarization polarization)
{
    std::string suffix(1, polarizationLetter(polarization));
    switch (format) {
    case ExportFormat::text:
        return suffix + ".txt";
    case ExportFormat::csv:
        return suffix + ".csv";
    case ExportFormat::comstudy:
        return suffix + ".pat";
    case ExportFormat::nsma:
        return ".adf";
    case ExportFormat::msi:
        return suffix + ".msi";
    case ExportFormat::edx:
        return suffix + "-edx.pat";
    case ExportFormat::fccCsv:
        return suffix + "-fcc.csv";
    case ExportFormat::splatAz:
        return suffix + ".az";
    case ExportFormat::fccElevationXml:
        return suffix + "-elevation.xml";
    }
    // Reached only with a value that is none of the enumerators.
    return suffix;
}

std::string proposedBaseName(const PatternHeader& header, const std::string& inputFileName)
{
    std::string name = trimBlanks(header.callSign()) + trimBlanks(header.figureNumber());
    if (name.empty()) {
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
        // taken.
        name = inputFileName.substr(inputFileName.find_last_of('/') + 1);
        const auto dot = name.find_last_of('.');
        // A dot in first place starts the name rather than a suffix, so ".site" is not erased to
        // nothing; "site.v2.pat" becomes "site.v2".
        if (dot != std::string::npos && dot > 0)
            name.erase(dot);
    }
    // Header texts and file names are outside text: nothing in them may lead
    // the name into another folder, hide it, make it look like an option, or
    // put control characters (C0, DEL, and C1 in UTF-8) or characters that
    // change how the name is shown (U+202E, U+200B and their kin) into it.
    std::string plain;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const bool c1Control = byte == 0xC2 && i + 1 < name.size() &&
                               static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                               static_cast<unsigned char>(name[i + 1]) <= 0x9F;
        if (c1Control) {
            plain.push_back('_');
            // The second byte of the pair is consumed here, so one control character gives one "_"
            // and no stray continuation byte is left.
            ++i;
        } else if (const std::size_t invisible = invisibleFormatCharacterAt(name, i)) {
            plain.push_back('_');
            // One less than the length, since the loop's own increment steps over the remaining
            // byte.
            i += invisible - 1;
        } else if (byte < 0x20 || byte == 0x7F || byte == '/') {
            plain.push_back('_');
        } else {
            plain.push_back(name[i]);
        }
    }
    if (plain.empty())
        return "pattern";
    // Tested after the replacements, on the first byte that will really stand in the name.
    if (plain.front() == '-' || plain.front() == '.')
        plain.front() = '_';
    return plain;
}

std::string cappedFileName(std::string base, const std::string& suffix)
{
    if (base.size() + suffix.size() > longestFileName) {
        std::size_t cut = suffix.size() < longestFileName ? longestFileName - suffix.size() : 0;
        // A byte of the form 10xxxxxx continues a UTF-8 character. With "h.txt" the cut starts at
        // 250; if byte 250 is such a byte, the cut moves back to the character's lead byte, and
        // the whole character is dropped. base[cut] is in range because the cut is below
        // base.size() whenever the name is too long.
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        base.resize(cut);
    }
    return base + suffix;
}

std::string proposedFileName(const PatternDocument& document, ExportFormat format, Polarization polarization)
{
    // Capped after cleaning, because replacing a character of several bytes by "_" shortens the
    // base.
    return cappedFileName(proposedBaseName(document.header, document.sourceFileName), exportSuffix(format, polarization));
}

std::string csvFieldSeparator(char decimalPoint)
{
    return decimalPoint == ',' ? "; " : ", ";
}

std::string textExportContent(const PatternDocument& document, Polarization polarization, char decimalPoint)
{
    const FieldArray& field = document.field(polarization);
    std::string out;
    out.reserve(362 * 24);
    out += polarization == Polarization::horizontal ? "Horizontal Polarization" : "Vertical Polarization";
    out += lineEnd;
    out += "Azimith  Field";
    out += lineEnd;
    for (std::size_t azimuth = 0; azimuth < azimuthCount; ++azimuth) {
        appendPrintedNumber(out, static_cast<double>(azimuth), decimalPoint);
        out += "   ";
        appendPrintedNumber(out, field[azimuth], decimalPoint);
        out += lineEnd;
    }
    return out;
}

std::string csvExportContent(const PatternDocument& document, Polarization polarization, char decimalPoint)
{
    const FieldArray& field = document.field(polarization);
    std::string out;
    out.reserve(361 * 32);
    const std::string separator = csvFieldSeparator(decimalPoint);
    out += "'Azmuth'" + separator + "'Field Value'" + separator + "'dB Gain'";
    out += lineEnd;
    for (std::size_t azimuth = 0; azimuth < azimuthCount; ++azimuth) {
        const double value = field[azimuth];
        out += std::to_string(azimuth);
        out += separator;
        // Halves go away from zero: 0.0625 is written as 0.063.
        appendFixedDecimal(out, value, 3, HalfRounding::awayFromZero, decimalPoint);
        out += separator;
        // Taken from the unrounded value, so a field shown as 0.000 in the column before can still
        // have its own dB figure.
        appendFixedDecimal(out, fieldToDb(value), 6, HalfRounding::awayFromZero, decimalPoint);
        out += lineEnd;
    }
    return out;
}

ComStudyData computeComStudy(const PatternDocument& document, Polarization polarization)
{
    const FieldArray& field = document.field(polarization);
    ComStudyData data;
    data.maximum = computeStatistics(field).maximumValue;
    // Also true for a NaN maximum. The early return keeps the division below from a zero divisor
    // and leaves the figures and normalized values at 0.
    if (!(data.maximum > 0)) {
        data.normalizable = false;
        return data;
    }
    double sumOfSquares = 0;
    for (std::size_t azimuth = 0; azimuth < azimuthCount; ++azimuth) {
        const double normalized = field[azimuth] / data.maximum;
        data.normalized[azimuth] = normalized;
        sumOfSquares += normalized * normalized;
    }
    // Taken over all 360 degrees, though the file lists only every fifth. A field at its maximum
    // everywhere gives 1; one at its maximum over half the circle and 0 elsewhere gives about
    // 0.707, hence a power factor of 2.
    data.rms = std::sqrt(sumOfSquares / static_cast<double>(azimuthCount));
    const double inverse = 1.0 / data.rms;
    data.powerFactor = inverse * inverse;
    return data;
}

std::string comStudyConfirmationText(const ComStudyData& data, char decimalPoint)
{
    return "The pattern will be saved with a maximum field value of 1.000 and a Power Factor=" +
           formatHash3(data.powerFactor, decimalPoint) + ". Do you want to continue ?";
}

// Does not look at normalizable; data that could not be normalized would come out as a table of
// zeros, so that flag is the caller's to check.
std::string comStudyExportContent(const ComStudyData& data, char decimalPoint)
{
    std::string out;
    out.reserve(74 * 16);
    out += "Pattern RMS=" + formatHash3(data.rms, decimalPoint) + lineEnd;
    out += "Power Factor=" + formatHash3(data.powerFactor, decimalPoint) + lineEnd;
    // Gives 72 rows, 0 to 355.
    for (std::size_t azimuth = 0; azimuth < azimuthCount; azimuth += 5) {
        std::string label = std::to_string(azimuth);
        // Right-aligns the azimuth in three columns, as in "  5". The subtraction cannot wrap,
        // since no azimuth here has more than three digits.
        label.insert(0, 3 - label.size(), ' ');
        out += label;
        out += "     ";
        appendFixedDecimal(out, data.normalized[azimuth], 3, HalfRounding::awayFromZero, decimalPoint);
        out += lineEnd;
    }
    return out;
}

} // namespace lobex
