#pragma once
// The three exports of one polarization: text, spread sheet (CSV) and
// ComStudy. Contents are built in memory as 8-bit text with CR LF line ends
// and written whole or not at all.

#include "viewer/core/PatternDocument.h"

#include <string>

namespace lobex {

enum class ExportFormat { text, csv, comstudy };

// callSign and figureNumber trimmed, then "h.txt", "v.csv", "h.pat", ...
std::string proposedFileName(const PatternHeader& header, ExportFormat format, Polarization polarization);

// The suffix alone ("h.txt", "v.csv", "h.pat"), for batch names.
std::string exportSuffix(ExportFormat format, Polarization polarization);

std::string textExportContent(const PatternDocument& document, Polarization polarization,
                              char decimalPoint = '.');
std::string csvExportContent(const PatternDocument& document, Polarization polarization,
                             char decimalPoint = '.');

struct ComStudyData {
    double maximum = 0;
    double rms = 0;          // of the normalized values
    double powerFactor = 0;  // (1 / rms)^2
    bool normalizable = true; // false when the maximum is 0 or below
};

// Normalizes the polarization into document.scratchVertical and returns the
// heading figures.
ComStudyData computeComStudy(PatternDocument& document, Polarization polarization);

// Text of the confirmation box shown before a ComStudy file is written.
std::string comStudyConfirmationText(const ComStudyData& data, char decimalPoint = '.');

// File content from the normalized values in document.scratchVertical.
std::string comStudyExportContent(const PatternDocument& document, const ComStudyData& data,
                                  char decimalPoint = '.');

} // namespace lobex
