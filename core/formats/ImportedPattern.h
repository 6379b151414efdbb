#pragma once
// A pattern read from one of the exchange formats, already brought to the
// 360 whole degrees, before it becomes a document.

#include "SourceFacts.h"
#include "core/AntennaFacts.h"

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lobex {

using WholeDegrees = std::array<double, 360>;

struct ImportedPattern {
    std::optional<WholeDegrees> horizontal;
    std::optional<WholeDegrees> vertical;
    // Header texts of the format, UTF-8; empty when the format has none.
    std::string name;
    std::string maker;
    std::string frequency;
    std::string comment;
    // When not empty, the comment is these header fields' values joined by
    // "; ", in place of `comment`. The document takes them over once the
    // file's bytes are given back: a comment may be megabytes long.
    std::vector<std::size_t> commentFields;
    SourceFacts facts;
    // Maker, model, gain, tilt, frequency and elevation cuts as numbers.
    AntennaFacts antenna;
};

// A reader's answer: the pattern, or what was wrong and on which line.
using ReadOutcome = std::variant<ImportedPattern, std::string>;

} // namespace lobex
