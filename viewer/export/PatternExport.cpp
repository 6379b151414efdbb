#include "PatternExport.h"

#include "viewer/core/NumberText.h"
#include "viewer/core/PatternStatistics.h"

#include <cmath>

namespace lobex {

namespace {

constexpr std::size_t azimuthCount = 360;
constexpr const char* lineEnd = "\r\n";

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
    if (!(value < 0))
        out.push_back(' ');
    appendPlainNumber(out, value, decimalPoint);
    out.push_back(' ');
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
    }
    return suffix;
}

std::string proposedFileName(const PatternHeader& header, ExportFormat format, Polarization polarization)
{
    std::string name = trimBlanks(header.callSign()) + trimBlanks(header.figureNumber());
    // Header texts come from the pattern file: a slash in them must not lead
    // the proposed name into another folder.
    for (char& c : name) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    return name + exportSuffix(format, polarization);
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
    out += "'Azmuth', 'Field Value', 'dB Gain'";
    out += lineEnd;
    for (std::size_t azimuth = 0; azimuth < azimuthCount; ++azimuth) {
        const double value = field[azimuth];
        out += std::to_string(azimuth);
        out += ", ";
        appendFixedDecimal(out, value, 3, HalfRounding::awayFromZero, decimalPoint);
        out += ", ";
        appendFixedDecimal(out, fieldToDb(value), 6, HalfRounding::awayFromZero, decimalPoint);
        out += lineEnd;
    }
    return out;
}

ComStudyData computeComStudy(PatternDocument& document, Polarization polarization)
{
    const FieldArray& field = document.field(polarization);
    ComStudyData data;
    data.maximum = computeStatistics(field).maximumValue;
    if (!(data.maximum > 0)) {
        data.normalizable = false;
        return data;
    }
    double sumOfSquares = 0;
    for (std::size_t azimuth = 0; azimuth < azimuthCount; ++azimuth) {
        const double normalized = field[azimuth] / data.maximum;
        document.scratchVertical[azimuth] = normalized;
        sumOfSquares += normalized * normalized;
    }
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

std::string comStudyExportContent(const PatternDocument& document, const ComStudyData& data, char decimalPoint)
{
    std::string out;
    out.reserve(74 * 16);
    out += "Pattern RMS=" + formatHash3(data.rms, decimalPoint) + lineEnd;
    out += "Power Factor=" + formatHash3(data.powerFactor, decimalPoint) + lineEnd;
    for (std::size_t azimuth = 0; azimuth < azimuthCount; azimuth += 5) {
        std::string label = std::to_string(azimuth);
        label.insert(0, 3 - label.size(), ' ');
        out += label;
        out += "     ";
        appendFixedDecimal(out, document.scratchVertical[azimuth], 3, HalfRounding::awayFromZero, decimalPoint);
        out += lineEnd;
    }
    return out;
}

} // namespace lobex
