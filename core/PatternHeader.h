#pragma once
// The 26 text slots of a pattern's header block, addressable by index, with
// named accessors for the slots that have a fixed role, and the mounting
// flags the reader parses from four of them.

#include <array>
#include <cstddef>
#include <string>

namespace lobex {

enum class HeaderSlot : std::size_t {
    city = 0,
    callSign = 1,
    figureNumber = 2,
    frequency = 3,
    antenna = 4,
    tower = 5,
    orientation = 6,
    date = 7,
    mounting = 8,
    indexPlate = 10,
    comments = 13,
    mountNote = 14,
    bracketNote = 15,
    spareNumber = 16,
    mountKind = 17,
    bracketAngle = 18,
    mountAzimuth = 19,
    legOrientation = 20,
    faceOrientation = 21,
};

// A one-letter answer of the header (slots 14 and 15): "y" or "n", compared
// exactly. Any other text, the empty one and capitals included, is neither,
// and the sheets treat that apart from both.
enum class HeaderAnswer { neither, yes, no };

// How the antenna sits on the tower (slot 17): "l" on a leg, "f" on a face,
// compared exactly; any other text is neither.
enum class MountKind { neither, leg, face };

struct MountingFlags {
    HeaderAnswer mountNote = HeaderAnswer::neither;   // slot 14: mounting sentence and tower diagram
    HeaderAnswer bracketNote = HeaderAnswer::neither; // slot 15: bracket sentence and line
    MountKind mountKind = MountKind::neither;         // slot 17
    bool indexPlate = false; // slot 10 holds 1: the tower has a rotatable index plate

    bool operator==(const MountingFlags&) const = default;
};

struct PatternHeader {
    static constexpr std::size_t slotCount = 26;
    std::array<std::string, slotCount> texts{};
    // Slots 10, 14, 15 and 17 as the reader parsed them (parseMountingFlags);
    // the texts keep what the file held.
    MountingFlags flags;

    std::string& operator[](HeaderSlot s) { return texts[static_cast<std::size_t>(s)]; }
    const std::string& operator[](HeaderSlot s) const { return texts[static_cast<std::size_t>(s)]; }

    const std::string& city() const { return (*this)[HeaderSlot::city]; }
    const std::string& callSign() const { return (*this)[HeaderSlot::callSign]; }
    const std::string& figureNumber() const { return (*this)[HeaderSlot::figureNumber]; }
    const std::string& frequency() const { return (*this)[HeaderSlot::frequency]; }
    const std::string& antenna() const { return (*this)[HeaderSlot::antenna]; }
    const std::string& tower() const { return (*this)[HeaderSlot::tower]; }
    const std::string& orientation() const { return (*this)[HeaderSlot::orientation]; }
    const std::string& date() const { return (*this)[HeaderSlot::date]; }
    const std::string& mounting() const { return (*this)[HeaderSlot::mounting]; }
    const std::string& comments() const { return (*this)[HeaderSlot::comments]; }
    const std::string& spareNumber() const { return (*this)[HeaderSlot::spareNumber]; }
    const std::string& bracketAngle() const { return (*this)[HeaderSlot::bracketAngle]; }
    const std::string& mountAzimuth() const { return (*this)[HeaderSlot::mountAzimuth]; }
    const std::string& legOrientation() const { return (*this)[HeaderSlot::legOrientation]; }
    const std::string& faceOrientation() const { return (*this)[HeaderSlot::faceOrientation]; }
};

// The mounting flags of a header's texts: slots 10, 14, 15 and 17.
MountingFlags parseMountingFlags(const PatternHeader& header);

} // namespace lobex
