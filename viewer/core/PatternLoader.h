#pragma once
// Reading .fig and .pat pattern files into a document. The reader works on a
// copy: on failure the caller's document is untouched. The dB texts are not
// computed here; the refill of the values window does that after every load.

#include "PatternDocument.h"

#include <string>
#include <string_view>
#include <variant>

namespace lobex {

enum class PatternFileKind { fig, pat, other };

// By the last three characters of the name, without regard to case.
PatternFileKind patternFileKind(std::string_view fileName);

struct LoadSuccess {
    PatternDocument document;  // the new document (== previous for kind other)
    PatternFileKind kind;
    bool enablesMenus;         // kind != pat and verticalField[0] > 0
};

struct LoadError {
    std::string message;       // names the file, what was wrong and where
};

using LoadResult = std::variant<LoadSuccess, LoadError>;

// Reads the named file on top of previous (slots and values it does not reach
// keep their previous content).
LoadResult loadPatternFile(const std::string& fileName, const PatternDocument& previous);

// Same from bytes already in memory; fileName names the kind and the messages.
LoadResult loadPatternBytes(std::string_view bytes, const std::string& fileName,
                            const PatternDocument& previous);

} // namespace lobex
