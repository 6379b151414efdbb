#pragma once
// The stats output: header texts, rotation state, mounting note and the
// figures of both polarizations as one JSON object.

#include "viewer/core/PatternComparison.h"
#include "viewer/core/PatternDocument.h"

#include <string>

namespace lobex {

// mountingNote is the note the sheet shows for the document as it stands.
// With a comparison (--compare), the object ends with "comparison": the RMS
// ratios, the largest excess with its azimuth and polarization, whether either
// polarization exceeds the reference, and one row a degree.
std::string statsJson(const PatternDocument& document, const std::string& mountingNote,
                      const PatternComparison* comparison = nullptr);

// A JSON string of UTF-8 text, control characters escaped.
std::string jsonString(const std::string& text);
// Shortest text that reads back as the same double, "." as point; null for
// a value that is not finite.
std::string jsonNumber(double value);

} // namespace lobex
