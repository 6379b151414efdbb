#include "MountingNote.h"

#include "NumberText.h"

namespace lobex {

namespace {

constexpr const char* degreeSign = "\u00B0";

} // namespace

std::string buildMountingNote(const PatternDocument& document)
{
    const PatternHeader& header = document.header;
    const MountingFlags& flags = header.flags;
    const bool mountSentence = flags.mountNote == HeaderAnswer::yes;
    std::string note;
    if (flags.mountKind == MountKind::leg && mountSentence)
        note = header.comments() + " The antenna is mounted on the " + header.mountAzimuth() + degreeSign +
               " tower leg. ";
    if (flags.mountKind == MountKind::face && mountSentence)
        note = header.comments() + " The antenna is mounted on the " + header.orientation() + degreeSign +
               " tower face. ";
    if (flags.mountKind == MountKind::leg && flags.bracketNote == HeaderAnswer::yes) {
        const std::string bracket = document.bracketAzimuth ? plainNumberText(*document.bracketAzimuth) : "";
        note += " The anti-rotation bracket is attached to the " + bracket + degreeSign + " tower leg. ";
    }
    if (flags.mountNote == HeaderAnswer::no)
        note = header.comments();

    std::string caption = note;
    if (document.totalRotation != 0)
        caption += " Comments may not include rotation. ";
    // Right after a rotation the index-plate sentence takes the place of the
    // rotation sentence.
    if (flags.indexPlate && document.justRotated)
        caption = note + " This tower has a rotatable index plate. ";
    return caption;
}

} // namespace lobex
