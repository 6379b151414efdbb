#include "PatternDocument.h"

namespace lobex {

void closeTraces(PatternDocument& document)
{
    document.horizontalField[patternAzimuths] = document.horizontalField[0];
    document.verticalField[patternAzimuths] = document.verticalField[0];
    document.verticalDb[patternAzimuths] = document.verticalDb[0];
}

} // namespace lobex
