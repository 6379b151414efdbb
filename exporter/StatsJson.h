#pragma once
// The stats output: header texts, rotation state, mounting note and the
// figures of both polarizations as one JSON object.

#include "viewer/core/PatternDocument.h"

#include <string>

namespace lobex {

// mountingNote is the note the sheet shows for the document as it stands.
std::string statsJson(const PatternDocument& document, const std::string& mountingNote);

} // namespace lobex
