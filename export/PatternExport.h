#pragma once
// The three exports of one polarization: text, spread sheet (CSV) and
// ComStudy. Contents are built in memory as 8-bit text with CR LF line ends
// and written whole or not at all.

#include "core/PatternDocument.h"

#include <array>
#include <string>

namespace lobex {

// The viewer's three exports, then the exchange formats (FormatWriters.h),
// then the FCC's elevation-pattern XML, which holds an elevation cut alone.
enum class ExportFormat { text, csv, comstudy, nsma, msi, edx, fccCsv, splatAz, fccElevationXml };

// The base of every proposed output name: callSign directly followed by
// figureNumber, each without leading and trailing blanks; when both are
// empty, the input file's name without its last suffix. A proposed name is
// always a plain visible name in the current folder: slashes, control
// characters and the invisible characters that change how a name is shown
// (bidirectional overrides such as U+202E, zero-width characters such as
// U+200B) become "_", and so does a leading "-" or "."; "pattern" when
// nothing is left.
std::string proposedBaseName(const PatternHeader& header, const std::string& inputFileName);

// The longest name a folder takes (NAME_MAX of Linux file systems), in bytes.
constexpr std::size_t longestFileName = 255;

// base followed by suffix, base cut (never inside a character) so that the
// whole is at most longestFileName bytes and the suffix stays whole.
std::string cappedFileName(std::string base, const std::string& suffix);

// The proposed base name of the document, then "h.txt", "v.csv", "h.pat", ...,
// capped as above.
std::string proposedFileName(const PatternDocument& document, ExportFormat format, Polarization polarization);

// The suffix alone ("h.txt", "v.csv", "h.pat"), for batch names; the
// exchange formats: ".adf" (both cuts), "h.msi", "h-edx.pat", "h-fcc.csv",
// "h.az"; the FCC's elevation XML "h-elevation.xml".
std::string exportSuffix(ExportFormat format, Polarization polarization);

// The spread sheet's field separator for a decimal separator: ", ", or "; "
// where the decimal separator is itself a comma (as spreadsheets of those
// locales expect).
std::string csvFieldSeparator(char decimalPoint);

std::string textExportContent(const PatternDocument& document, Polarization polarization,
                              char decimalPoint = '.');
std::string csvExportContent(const PatternDocument& document, Polarization polarization,
                             char decimalPoint = '.');

struct ComStudyData {
    double maximum = 0;
    double rms = 0;          // of the normalized values
    double powerFactor = 0;  // (1 / rms)^2
    bool normalizable = true; // false when the maximum is 0 or below
    // Each azimuth's value divided by the maximum; all 0 when not
    // normalizable.
    std::array<double, 360> normalized{};
};

// Normalizes the polarization: the normalized values and the heading figures.
ComStudyData computeComStudy(const PatternDocument& document, Polarization polarization);

// Text of the confirmation box shown before a ComStudy file is written.
std::string comStudyConfirmationText(const ComStudyData& data, char decimalPoint = '.');

// File content from the normalized values and the heading figures.
std::string comStudyExportContent(const ComStudyData& data, char decimalPoint = '.');

} // namespace lobex
