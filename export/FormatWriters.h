#pragma once
// Writers of the exchange formats that the loader reads: NSMA (both cuts),
// MSI / Planet, EDX, FCC CSV and SPLAT! .az (one polarization each). Numbers
// always use "." as decimal point, since other programs read these files;
// lines end with CR LF as in every file the viewer writes.

#include "core/PatternDocument.h"

#include <string>

namespace lobex {

// Azimuth cuts from -180 to 180 in relative dB; a polarization whose values
// are all at or below the placeholder of a missing one (1e-9) is left out.
std::string nsmaExportContent(const PatternDocument& document);

// Attenuation in dB below the maximum, every degree.
std::string msiExportContent(const PatternDocument& document, Polarization polarization);

// Relative field (pattern type 1), every degree, ended with 999.
std::string edxExportContent(const PatternDocument& document, Polarization polarization);

// "azimuth,relative field" rows, every degree.
std::string fccCsvExportContent(const PatternDocument& document, Polarization polarization);

// Bearing 0, then azimuth and the field normalized to the maximum.
std::string splatAzExportContent(const PatternDocument& document, Polarization polarization);

} // namespace lobex
