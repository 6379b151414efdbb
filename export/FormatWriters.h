#pragma once
// Writers of the exchange formats that the loader reads: NSMA (both cuts),
// MSI / Planet, EDX, FCC CSV and SPLAT! .az (one polarization each). Numbers
// always use "." as decimal point, since other programs read these files;
// lines end with CR LF as in every file the viewer writes.

#include "core/PatternDocument.h"
#include "core/formats/ImportedPattern.h"

#include <optional>
#include <vector>

#include <string>

namespace lobex {

// Levels: NSMA, MSI and SPLAT! count from a maximum, and count from the
// document's common one (the larger of both polarizations' maxima), so V
// keeps its level against H; EDX and FCC CSV hold the relative field as the
// document holds it.

// Whether a polarization holds a pattern: some value above the placeholder
// of a missing one (1e-9).
bool carriesPolarization(const FieldArray& field);

// Azimuth cuts from -180 to 180 in dB below the common maximum, then the
// elevation cuts; a polarization the document does not carry is left out.
// Header: ANTMAN, MODNUM, DTDATA as yyyymmdd, numeric LOWFRQ and HGHFRQ
// (MHz), gain (MDGAIN with GUNITS DBD or DBI) and tilt (ELTILT) when known;
// ends with ENDFIL:,EOF.
std::string nsmaExportContent(const PatternDocument& document);

// NAME, MAKE, FREQUENCY, GAIN, TILT, POLARIZATION, COMMENT; attenuation in
// dB below the common maximum, every degree; the elevation cut of the
// polarization as VERTICAL 360 when it goes round the circle.
std::string msiExportContent(const PatternDocument& document, Polarization polarization);

// The gain in dBi (0 when not known), then relative field (pattern type
// 1), every degree, ended with 999; at least 4 decimals and as many as
// keep 4 significant digits.
std::string edxExportContent(const PatternDocument& document, Polarization polarization);

// "azimuth,relative field" rows, every degree.
std::string fccCsvExportContent(const PatternDocument& document, Polarization polarization);

// Bearing 0, then azimuth and the field over the common maximum, at least 7
// decimals and 4 significant digits, never below 0.00001 (-100 dB).
std::string splatAzExportContent(const PatternDocument& document, Polarization polarization);

// The frequency in MHz: the file's numbers, or the header's text read as
// "101.5", "101.5 MHz", "88-108 MHz" or "1200 kHz".
struct FrequencyRange {
    double low = 0;
    double high = 0;
};
std::optional<FrequencyRange> frequencyRange(const PatternDocument& document);

// The first elevation cut of the polarization as CSV: a heading line, then
// "depression angle,relative field" rows in angle order (degrees below the
// horizon; above it negative), the field as read, four significant digits.
// Refused with the reason when the document holds no such cut.
struct ElevationCsv {
    std::string content;
    std::string error;
    bool ok() const { return error.empty(); }
};
ElevationCsv elevationCsvContent(const PatternDocument& document, Polarization polarization);

// The elevation cut of the polarization as the FCC's elevation-pattern XML
// (LMS and TVStudy): an elevationPattern root in the
// http://mb.fcc.gov/elevationPattern namespace holding one elevationData
// element per point, each with depressionAgle (sic, the FCC's spelling;
// degrees below the horizon, -90 to 90, three decimals, ascending) and
// fieldValue (relative field, four decimals, 0.001 to 1: a cut above 1 is
// written relative to its maximum). The format
// holds one cut at no azimuth: the first cut of the polarization is
// written, the points beyond 90 degrees from the horizon are dropped and
// named in leftOut with anything else the cut loses. Refused with the
// reason when no cut of the polarization has two points to write.
struct FccElevationXml {
    std::string content;
    std::string error;
    std::vector<std::string> leftOut;
    bool ok() const { return error.empty(); }
};
FccElevationXml fccElevationXmlContent(const PatternDocument& document, Polarization polarization);

// The least relative field the FCC's elevation pattern takes.
inline constexpr double fccElevationFieldFloor = 0.001;

// The elevation cuts NSMA writes (two points or more each).
std::vector<const ElevationCut*> writableElevationCuts(const PatternDocument& document);

// The polarization's elevation cut at the 360 whole degrees of MSI's
// VERTICAL block; nothing when there is none that goes round the circle.
std::optional<WholeDegrees> msiElevationBlock(const PatternDocument& document, Polarization polarization);

} // namespace lobex
