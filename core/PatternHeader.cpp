#include "PatternHeader.h"

#include "NumberText.h"

namespace lobex {

namespace {

HeaderAnswer parseAnswer(const std::string& text)
{
    if (text == "y")
        return HeaderAnswer::yes;
    if (text == "n")
        return HeaderAnswer::no;
    return HeaderAnswer::neither;
}

} // namespace

MountingFlags parseMountingFlags(const PatternHeader& header)
{
    MountingFlags flags;
    flags.mountNote = parseAnswer(header[HeaderSlot::mountNote]);
    flags.bracketNote = parseAnswer(header[HeaderSlot::bracketNote]);
    const std::string& kind = header[HeaderSlot::mountKind];
    flags.mountKind = kind == "l" ? MountKind::leg : kind == "f" ? MountKind::face : MountKind::neither;
    flags.indexPlate = leadingNumber(header[HeaderSlot::indexPlate]) == 1;
    return flags;
}

} // namespace lobex
