#pragma once
// Reading pattern files into a document: the file's bytes, then the reader
// of its format (core/formats: the viewer's own .fig and plain .pat files
// and the exchange formats), found by content first and by name second
// (formats/FormatDetection.h). The reader works on a copy: on failure the
// caller's document is untouched. The dB texts are not computed here; the
// refill of the values window does that after every load.

#include "PatternDocument.h"
#include "formats/FormatDetection.h"
#include "formats/SourceFacts.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace lobex {

// The most bytes a pattern file may hold. A real one is a few kilobytes; a
// larger or endless input (a device such as /dev/zero, a picture with the
// wrong name) is refused without reading more than one byte beyond this.
inline constexpr std::size_t patternFileLimit = std::size_t{16} * 1024 * 1024;

// fig and pat: the viewer's own files, read on top of the previous
// document; imported: one of the exchange formats, read into a fresh one.
// other is only a name's kind: the loader never answers with it.
enum class PatternFileKind { fig, pat, other, imported };

// By the last three characters of the name, without regard to case.
PatternFileKind patternFileKind(std::string_view fileName);

struct LoadSuccess {
    PatternDocument document;  // the new document
    PatternFileKind kind;
    bool enablesMenus;         // fig: verticalField[0] > 0; pat: never; imported: always
    SourceFacts source;        // what the file held
};

struct LoadError {
    std::string message;       // names the file, what was wrong and where
};

using LoadResult = std::variant<LoadSuccess, LoadError>;

// Reads the named file. A .fig or plain .pat file is read on top of previous
// (slots and values it does not reach keep their previous content); the
// exchange formats give a fresh document. forced, when given, skips the
// detection; frequency (MHz) chooses the cuts of an NSMA file that holds
// several frequencies. A leading UTF-8 byte-order mark is skipped. Messages show the file name quoted, with control characters
// escaped; a file that no reader recognizes names the formats tried.
LoadResult loadPatternFile(const std::string& fileName, const PatternDocument& previous,
                           std::optional<SourceFormat> forced = std::nullopt,
                           std::optional<double> frequency = std::nullopt);

// Same from bytes already in memory; fileName takes part in the detection
// and names the file in messages. More than patternFileLimit bytes are
// refused as from a file.
LoadResult loadPatternBytes(std::string_view bytes, const std::string& fileName,
                            const PatternDocument& previous, std::optional<SourceFormat> forced = std::nullopt,
                            std::optional<double> frequency = std::nullopt);

// Same from an open stream, such as standard input, read up to the limit;
// fileName is what detection and the messages call it.
LoadResult loadPatternStream(std::FILE* file, const std::string& fileName, const PatternDocument& previous,
                             std::optional<SourceFormat> forced = std::nullopt,
                             std::optional<double> frequency = std::nullopt);

} // namespace lobex
