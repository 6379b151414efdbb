#pragma once
// The loaded pattern and the viewer state that travels with it. Texts are
// UTF-8 (file bytes are read as Windows-1252 and converted on load).

#include "AntennaFacts.h"
#include "PatternHeader.h"

#include <array>
#include <string>

namespace lobex {

enum class Polarization { horizontal, vertical };

using FieldArray = std::array<double, 461>;

struct PatternDocument {
    PatternHeader header;
    FieldArray horizontalField{};
    FieldArray verticalField{};
    std::array<std::string, 461> verticalDb{};
    std::array<std::string, 361> horizontalDb{};
    std::array<double, 761> scratchVertical{};
    std::array<double, 761> scratchHorizontal{};

    // State the main window keeps as text.
    std::string Textaz = "0";        // total rotation since the last .fig load
    std::string antitext = "antitext"; // anti-rotation bracket azimuth, 0..360

    // The just-rotated flag (Text3): set by a rotation, cleared by a load
    // and by drawing the screen sheet.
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

} // namespace lobex
