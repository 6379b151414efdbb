#pragma once
// Sine and cosine for 0..720 whole degrees, built by accumulating the step
// pi'/180 with pi' = 3.14159, exactly as the sheets have always plotted.

#include <array>

namespace lobex {

struct AngleTables {
    static constexpr int size = 721;
    std::array<double, size> sineTable{};
    std::array<double, size> cosineTable{};

    static AngleTables build();
};

} // namespace lobex
