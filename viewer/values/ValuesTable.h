#pragma once
// The rows handed to the values window, and its own copy of the pattern
// built from them, with the dB texts.

#include <array>
#include <string>

namespace lobex {

// One azimuth of the pattern as the values window receives it.
struct ValuesRow {
    double horizontal = 0;
    double vertical = 0;
    friend bool operator==(const ValuesRow&, const ValuesRow&) = default;
};

struct ValuesTable {
    static constexpr int size = 361; // azimuths 0..359 used
    std::array<double, size> horizontalValues{};
    std::array<double, size> verticalValues{};
    std::array<std::string, size> verticalDbTexts{};
    std::array<std::string, size> horizontalDbTexts{};
};

} // namespace lobex
