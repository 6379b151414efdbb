#pragma once
// Reading .fig and .pat pattern files into a document. The reader works on a
// copy: on failure the caller's document is untouched. The dB texts are not
// computed here; the refill of the values window does that after every load.

#include "PatternDocument.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

namespace lobex {

// The most bytes a pattern file may hold. A real one is a few kilobytes; a
// larger or endless input (a device such as /dev/zero, a picture with the
// wrong name) is refused without reading more than one byte beyond this.
inline constexpr std::size_t patternFileLimit = std::size_t{16} * 1024 * 1024;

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
// keep their previous content). A name of another kind is opened and nothing
// is read from it. Messages show the file name quoted, with control
// characters escaped.
LoadResult loadPatternFile(const std::string& fileName, const PatternDocument& previous);

// Same from bytes already in memory; fileName names the kind and the messages.
// More than patternFileLimit bytes are refused as from a file.
LoadResult loadPatternBytes(std::string_view bytes, const std::string& fileName,
                            const PatternDocument& previous);

// The same three with the kind given instead of taken from the name: for
// standard input and for names that do not tell (/dev/stdin, a pipe).
// loadPatternStream reads an open stream, such as stdin, up to the limit;
// fileName is what the messages call it.
LoadResult loadPatternFile(const std::string& fileName, PatternFileKind kind, const PatternDocument& previous);
LoadResult loadPatternBytes(std::string_view bytes, const std::string& fileName, PatternFileKind kind,
                            const PatternDocument& previous);
LoadResult loadPatternStream(std::FILE* file, const std::string& fileName, PatternFileKind kind,
                             const PatternDocument& previous);

} // namespace lobex
