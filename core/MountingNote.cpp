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

MountingNoteParts mountingNoteParts(const PatternDocument& document)
{
    const PatternHeader& header = document.header;
    const MountingFlags& flags = header.flags;
    const bool mountSentence = flags.mountNote == HeaderAnswer::yes;
    MountingNoteParts note;
    if (flags.mountKind == MountKind::leg && mountSentence) {
        note.withComments = true;
        note.after = joined({" The antenna is mounted on the ", header.mountAzimuth(), degreeSign, " tower leg. "});
    }
    if (flags.mountKind == MountKind::face && mountSentence) {
        note.withComments = true;
        note.after = joined({" The antenna is mounted on the ", header.orientation(), degreeSign, " tower face. "});
    }
    if (flags.mountKind == MountKind::leg && flags.bracketNote == HeaderAnswer::yes) {
        const std::string bracket = document.bracketAzimuth ? plainNumberText(*document.bracketAzimuth) : "";
        note.after += " The anti-rotation bracket is attached to the " + bracket + degreeSign + " tower leg. ";
    }
    if (flags.mountNote == HeaderAnswer::no)
        note = {true, {}};

    // Right after a rotation the index-plate sentence takes the place of the
    // rotation sentence.
    const bool plateSentence = flags.indexPlate && document.justRotated;
    if (plateSentence)
        note.after += " This tower has a rotatable index plate. ";
    else if (document.totalRotation != 0)
        note.after += " Comments may not include rotation. ";
    return note;
}

std::string buildMountingNote(const PatternDocument& document, std::size_t commentLimit)
{
    const MountingNoteParts parts = mountingNoteParts(document);
    if (!parts.withComments)
        return parts.after;
    const std::string_view comments = std::string_view(document.header.comments()).substr(0, commentLimit);
    return joined({comments, parts.after});
}

} // namespace lobex
