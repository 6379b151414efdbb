#pragma once
// Window measures are given in twips, 1440 to the inch; on screen they are
// converted at the screen's logical resolution.

#include <cmath>

namespace lobex::loader {

inline int twipsToPixels(int twips, double logicalDpi)
{
    return static_cast<int>(std::lround(twips * logicalDpi / 1440.0));
}

}
