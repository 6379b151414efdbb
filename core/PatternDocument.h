#pragma once
// The loaded pattern and the viewer state that travels with it. Texts are
// UTF-8 (file bytes are read as Windows-1252 and converted on load).

#include "AntennaFacts.h"
#include "PatternHeader.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace lobex {

enum class Polarization { horizontal, vertical };

// One field value per whole degree of azimuth, 0..359.
inline constexpr std::size_t patternAzimuths = 360;
// A closed trace: azimuths 0..360, element 360 a copy of element 0, so that
// the curve is drawn from 0 round to 360 without a wrap.
inline constexpr std::size_t closedTraceLength = patternAzimuths + 1;
// The field arrays: a closed trace and 100 spare elements after it that
// nothing reads or writes (they stay 0).
inline constexpr std::size_t fieldArrayLength = closedTraceLength + 100;

using FieldArray = std::array<double, fieldArrayLength>;

struct PatternDocument {
    PatternHeader header;
    FieldArray horizontalField{};
    FieldArray verticalField{};
    std::array<std::string, fieldArrayLength> verticalDb{};
    std::array<std::string, closedTraceLength> horizontalDb{};

    // Degrees turned since the last .fig load (the Textaz field): the sum of
    // every rotation amount, each first brought into 0..359, so a turn by 10
    // and back by -10 leaves 360. Not brought into any range.
    long long totalRotation = 0;

    // The anti-rotation bracket's azimuth in 0..360 for the mounting note
    // (the antitext field): none before the first .fig load and after one
    // whose file has no bracket item.
    std::optional<double> bracketAzimuth;

    // The just-rotated flag (Text3): set by a rotation, cleared by a load
    // and by the window once the sheet drawn after the rotation has shown
    // the index-plate sentence.
    bool justRotated = false;

    // Name of the pattern file last loaded, without its folder: proposed
    // output names fall back on it when the header names nothing.
    std::string sourceFileName;

    // What an exchange-format file told of the antenna beyond the azimuth
    // values; empty after a .fig or .pat load.
    AntennaFacts antennaFacts;

    const FieldArray& field(Polarization p) const
    {
        return p == Polarization::horizontal ? horizontalField : verticalField;
    }
    FieldArray& field(Polarization p)
    {
        return p == Polarization::horizontal ? horizontalField : verticalField;
    }
};

// Copies element 0 into element 360 of both fields and of verticalDb, so
// that every reader of a closed trace finds it closed. The window does this
// whenever it shows or prints the sheet.
void closeTraces(PatternDocument& document);

} // namespace lobex
