#include "MountingNote.h"

#include "NumberText.h"

#include <initializer_list>
#include <utility>

namespace lobex {

namespace {

constexpr const char* degreeSign = "\u00B0";

} // namespace

std::string buildMountingNote(const PatternDocument& document)
{
    // Built in one string that holds the comments once: they may be
    // megabytes long.
    const PatternHeader& header = document.header;
    const auto withComments = [&](std::initializer_list<const std::string*> rest) {
        std::size_t size = header.comments().size();
        for (const std::string* part : rest)
            size += part->size();
        std::string text;
        text.reserve(size + 200);
        text += header.comments();
        for (const std::string* part : rest)
            text += *part;
        return text;
    };
    const std::string legSentence = std::string(" The antenna is mounted on the ");
    std::string note;
    if (header.mountKind() == "l" && header.mountNote() == "y")
        note = withComments({&legSentence, &header.mountAzimuth()}) + degreeSign + " tower leg. ";
    if (header.mountKind() == "f" && header.mountNote() == "y")
        note = withComments({&legSentence, &header.orientation()}) + degreeSign + " tower face. ";
    if (header.mountKind() == "l" && header.bracketNote() == "y")
        note += " The anti-rotation bracket is attached to the " + document.antitext + degreeSign + " tower leg. ";
    if (header.mountNote() == "n")
        note = header.comments();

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
