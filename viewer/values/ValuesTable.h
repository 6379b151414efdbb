#pragma once
// The values window's own copy of the pattern: numbers read back from its two
// text lists, with their dB texts.

#include <array>
#include <string>

namespace lobex {

struct ValuesTable {
    static constexpr int size = 361; // azimuths 0..359 used
    std::array<double, size> horizontalValues{};
    std::array<double, size> verticalValues{};
    std::array<std::string, size> verticalDbTexts{};
    std::array<std::string, size> horizontalDbTexts{};
};

} // namespace lobex
