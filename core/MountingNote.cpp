#include "MountingNote.h"

#include "NumberText.h"

namespace lobex {

namespace {

constexpr const char* degreeSign = "\u00B0";

} // namespace

std::string buildMountingNote(const PatternDocument& document)
{
    const PatternHeader& header = document.header;
    std::string note;
    if (header.mountKind() == "l" && header.mountNote() == "y")
        note = header.comments() + " The antenna is mounted on the " + header.mountAzimuth() + degreeSign +
               " tower leg. ";
    if (header.mountKind() == "f" && header.mountNote() == "y")
        note = header.comments() + " The antenna is mounted on the " + header.orientation() + degreeSign +
               " tower face. ";
    if (header.mountKind() == "l" && header.bracketNote() == "y")
        note += " The anti-rotation bracket is attached to the " + document.antitext + degreeSign + " tower leg. ";
    if (header.mountNote() == "n")
        note = header.comments();

    std::string caption = note;
    if (leadingNumber(document.Textaz) != 0)
        caption += " Comments may not include rotation. ";
    // Right after a rotation the index-plate sentence takes the place of the
    // rotation sentence.
    if (leadingNumber(header.indexPlate()) == 1 && document.justRotated)
        caption = note + " This tower has a rotatable index plate. ";
    return caption;
}

} // namespace lobex
