#include "AngleTables.h"

#include <cmath>

namespace lobex {

AngleTables AngleTables::build()
{
    // pi' = 3.14159 and the angle accumulated by repeated addition: the
    // small drift this gives (sin 180 is about 2.65e-6) is part of the
    // sheets' look.
    constexpr double piPrime = 3.14159;
    constexpr double step = piPrime / 180.0;
    AngleTables tables;
    double angle = 0;
    for (int k = 0; k < size; ++k) {
        tables.cosineTable[static_cast<std::size_t>(k)] = std::cos(angle);
        tables.sineTable[static_cast<std::size_t>(k)] = std::sin(angle);
        angle += step;
    }
    return tables;
}

} // namespace lobex
