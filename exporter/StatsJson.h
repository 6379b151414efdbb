#pragma once
// The stats output: header texts, rotation state, mounting note and the
// figures of both polarizations, and what the file held, as one JSON object.

#include "viewer/core/PatternDocument.h"
#include "viewer/core/formats/SourceFacts.h"

#include <string>

namespace lobex {

// mountingNote is the note the sheet shows for the document as it stands.
// With source, a "source" object tells what the file held: format,
// polarizations found, units, step, whether values were interpolated and
// the format's own header fields.
std::string statsJson(const PatternDocument& document, const std::string& mountingNote,
                      const SourceFacts* source = nullptr);

} // namespace lobex
