#include "MountingNote.h"

#include "NumberText.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace lobex {

namespace {

constexpr const char* degreeSign = "\u00B0";

// The parts in one string, with room for the sentences added after them: the
// comments among them may be megabytes long, and are held once.
std::string joined(std::initializer_list<std::string_view> parts)
{
    std::size_t size = 256;
    for (std::string_view part : parts)
        size += part.size();
    std::string text;
    text.reserve(size);
    for (std::string_view part : parts)
        text += part;
    return text;
}

} // namespace

std::string buildMountingNote(const PatternDocument& document)
{
    const PatternHeader& header = document.header;
    std::string note;
    if (header.mountKind() == "l" && header.mountNote() == "y")
        note = joined({header.comments(), " The antenna is mounted on the ", header.mountAzimuth(), degreeSign,
                       " tower leg. "});
    if (header.mountKind() == "f" && header.mountNote() == "y")
        note = joined({header.comments(), " The antenna is mounted on the ", header.orientation(), degreeSign,
                       " tower face. "});
    if (header.mountKind() == "l" && header.bracketNote() == "y")
        note += " The anti-rotation bracket is attached to the " + document.antitext + degreeSign + " tower leg. ";
    if (header.mountNote() == "n")
        note = joined({header.comments()});

    // Right after a rotation the index-plate sentence takes the place of the
    // rotation sentence.
    const bool plateSentence = leadingNumber(header.indexPlate()) == 1 && document.justRotated;
    std::string caption = std::move(note);
    if (plateSentence)
        caption += " This tower has a rotatable index plate. ";
    else if (leadingNumber(document.Textaz) != 0)
        caption += " Comments may not include rotation. ";
    return caption;
}

} // namespace lobex
