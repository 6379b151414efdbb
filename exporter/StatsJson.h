#pragma once
// The stats output: header texts, rotation state, mounting note and the
// figures of both polarizations, and what the file held, as one JSON object.

#include "core/MountingNote.h"
#include "core/PatternComparison.h"
#include "core/PatternDocument.h"
#include "core/formats/SourceFacts.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lobex {

// mountingNote is the note the sheet shows for the document as it stands.
// With source, a "source" object tells what the file held: format,
// polarizations found, units, step, whether values were interpolated and
// the format's own header fields. With a comparison (--compare), the object
// ends with "comparison": the RMS ratios, the largest excess with its azimuth
// and polarization, whether either polarization exceeds the reference, and
// one row a degree.
std::string statsJson(const PatternDocument& document, const std::string& mountingNote,
                      const SourceFacts* source = nullptr, const PatternComparison* comparison = nullptr);

// The same JSON handed to put in parts of about 64 KiB, the note given as its
// parts, so that neither the note nor the whole JSON is held: a header text
// may be megabytes long, and the JSON holds it twice. False when put refused
// a part (the parts after it are not handed on).
bool writeStatsJson(const std::function<bool(std::string_view)>& put, const PatternDocument& document,
                    const MountingNoteParts& note, const SourceFacts* source = nullptr,
                    const PatternComparison* comparison = nullptr);

// A JSON string of UTF-8 text, control characters escaped.
std::string jsonString(const std::string& text);
// Shortest text that reads back as the same double, "." as point; null for
// a value that is not finite.
std::string jsonNumber(double value);
// A figure that may be absent: null where it is.
std::string jsonOptional(const std::optional<double>& value);
std::string jsonOptional(const std::optional<int>& value);

} // namespace lobex
