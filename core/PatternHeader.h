#pragma once
// The 26 text slots of a pattern's header block, addressable by index, with
// named accessors for the slots that have a fixed role.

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

struct PatternHeader {
    static constexpr std::size_t slotCount = 26;
    std::array<std::string, slotCount> texts{};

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
    const std::string& indexPlate() const { return (*this)[HeaderSlot::indexPlate]; }
    const std::string& comments() const { return (*this)[HeaderSlot::comments]; }
    const std::string& mountNote() const { return (*this)[HeaderSlot::mountNote]; }
    const std::string& bracketNote() const { return (*this)[HeaderSlot::bracketNote]; }
    const std::string& spareNumber() const { return (*this)[HeaderSlot::spareNumber]; }
    const std::string& mountKind() const { return (*this)[HeaderSlot::mountKind]; }
    const std::string& bracketAngle() const { return (*this)[HeaderSlot::bracketAngle]; }
    const std::string& mountAzimuth() const { return (*this)[HeaderSlot::mountAzimuth]; }
    const std::string& legOrientation() const { return (*this)[HeaderSlot::legOrientation]; }
    const std::string& faceOrientation() const { return (*this)[HeaderSlot::faceOrientation]; }
};

} // namespace lobex
