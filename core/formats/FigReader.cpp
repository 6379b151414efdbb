#include "OwnFormatReaders.h"

#include "FormatText.h"
#include "ItemReader.h"
#include "core/NumberText.h"

#include <array>
#include <optional>
#include <utility>

namespace lobex {

namespace {

using items::Item;
using items::ItemReader;
using items::quoted;
using items::where;

constexpr std::size_t azimuthCount = 360;
constexpr char headerEnd = '\x03';
constexpr char textSeparator = '~';

// Field value items: a decimal number, an empty item counting as 0.
std::optional<std::string> readValues(ItemReader& reader, FieldArray& field, const std::string& shownName,
                                      const char* blockName)
{
    for (std::size_t i = 0; i < azimuthCount; ++i) {
        if (reader.atEnd()) {
            std::string message = shownName + ": the file ends after " + std::to_string(i) + " of the 360 " +
                                  blockName + " values";
            if (reader.itemsRead() > 0)
                message += " (item " + std::to_string(reader.itemsRead()) + ", line " +
                           std::to_string(reader.lastLine()) + ")";
            return message;
        }
        const Item item = reader.next();
        if (item.text.empty()) {
            field[i] = 0;
            continue;
        }
        const std::optional<double> value = parseDecimal(item.text);
        if (!value)
            return shownName + ": " + where(item) + " is not a number: " + quoted(item.text);
        field[i] = *value;
    }
    return std::nullopt;
}

// A number item of the trailing part; nothing for an empty or missing item.
struct TrailingNumber {
    std::optional<double> value;
    std::optional<std::string> error;
};

TrailingNumber readTrailingNumber(ItemReader& reader, const std::string& shownName, const char* what)
{
    TrailingNumber result;
    if (reader.atEnd())
        return result;
    const Item item = reader.next();
    if (item.text.empty())
        return result;
    result.value = parseDecimal(item.text);
    if (!result.value)
        result.error = shownName + ": " + where(item) + ", the " + what + ", is not a number: " + quoted(item.text);
    return result;
}

std::string readTrailingText(ItemReader& reader)
{
    if (reader.atEnd())
        return {};
    return windows1252ToUtf8(reader.next().text);
}

// One text of the header block as UTF-8: the bytes of raw without the
// control characters below 31, converted run by run straight into the text,
// so that a text of many megabytes is held once beside the file.
std::string headerText(std::string_view raw)
{
    std::string text;
    text.reserve(raw.size());
    std::size_t runStart = 0;
    for (std::size_t i = 0; i <= raw.size(); ++i) {
        if (i < raw.size() && static_cast<unsigned char>(raw[i]) >= 31)
            continue;
        if (i > runStart)
            appendWindows1252AsUtf8(text, raw.substr(runStart, i - runStart));
        runStart = i + 1;
    }
    return text;
}

std::string plainOrEmpty(const std::optional<double>& value)
{
    return value ? plainNumberText(*value) : std::string();
}

} // namespace

// A .fig file carries the character with code 3 that ends its header block.
bool looksLikeFig(std::string_view bytes)
{
    return bytes.find(headerEnd) != std::string_view::npos;
}

LoadResult readFig(std::string_view bytes, const std::string& shownName, const PatternDocument& previous)
{
    if (bytes.empty())
        return LoadError{shownName + ": the file is empty"};

    PatternDocument document = previous;
    PatternHeader& header = document.header;
    header[HeaderSlot::indexPlate] = std::string("0");

    // Header block: texts ended by "~", control characters dropped, the
    // character with code 3 (or the end of the file) ending the block.
    std::size_t position = 0;
    int line = 1;
    std::size_t slot = 0;
    std::size_t textStart = 0;
    std::size_t textEnd = bytes.size();
    while (position < bytes.size()) {
        const char c = bytes[position++];
        if (c == headerEnd) {
            textEnd = position - 1;
            break;
        }
        if (c == textSeparator) {
            if (slot >= PatternHeader::slotCount)
                return LoadError{shownName + ": the header block holds more than " +
                                 std::to_string(PatternHeader::slotCount) + " texts (\"~\" number " +
                                 std::to_string(slot + 1) + " is on line " + std::to_string(line) + ")"};
            header.texts[slot++] = headerText(bytes.substr(textStart, position - 1 - textStart));
            textStart = position;
        } else if (c == '\r') {
            if (position < bytes.size() && bytes[position] == '\n')
                ++position;
            ++line;
        } else if (c == '\n') {
            ++line;
        }
    }

    ItemReader reader(bytes, position, line);
    if (reader.atEnd())
        return LoadError{shownName + ": the file ends with the header block (line " + std::to_string(line) +
                         "); 360 horizontal and 360 vertical values are missing"};
    reader.next();
    if (auto error = readValues(reader, document.horizontalField, shownName, "horizontal"))
        return LoadError{*error};
    if (reader.atEnd())
        return LoadError{shownName + ": the file ends after the horizontal values (item " +
                         std::to_string(reader.itemsRead()) + ", line " + std::to_string(reader.lastLine()) +
                         "); 360 vertical values are missing"};
    reader.next();
    if (auto error = readValues(reader, document.verticalField, shownName, "vertical"))
        return LoadError{*error};

    // The text after the last "~" is the comment.
    std::string comments = headerText(bytes.substr(textStart, textEnd - textStart));
    if (!comments.empty() && comments.back() == '\\') {
        comments.pop_back();
        header[HeaderSlot::indexPlate] = std::string("1");
    } else {
        header[HeaderSlot::indexPlate] = std::string("0");
    }
    header[HeaderSlot::comments] = std::move(comments);

    header[HeaderSlot::mountNote] = readTrailingText(reader);
    header[HeaderSlot::bracketNote] = readTrailingText(reader);
    const TrailingNumber spare = readTrailingNumber(reader, shownName, "spare number");
    if (spare.error)
        return LoadError{*spare.error};
    header[HeaderSlot::spareNumber] = plainOrEmpty(spare.value);
    header[HeaderSlot::mountKind] = readTrailingText(reader);

    const TrailingNumber bracket = readTrailingNumber(reader, shownName, "bracket azimuth");
    if (bracket.error)
        return LoadError{*bracket.error};
    // One turn on or off brings the bracket azimuth of the mounting note
    // into 0..360; a file without the item has none.
    document.bracketAzimuth = bracket.value;
    if (document.bracketAzimuth && *document.bracketAzimuth < 0)
        *document.bracketAzimuth += 360;
    else if (document.bracketAzimuth && *document.bracketAzimuth > 360)
        *document.bracketAzimuth -= 360;
    // Moved off the exact multiples of 120 for the tower diagram.
    double bracketAngle = bracket.value.value_or(0);
    if (bracketAngle == -120 || bracketAngle == 0 || bracketAngle == 120 || bracketAngle == 240)
        bracketAngle += 1;
    header[HeaderSlot::bracketAngle] = blankLedNumberText(bracketAngle);

    std::array<TrailingNumber, 3> mounting;
    const std::array<const char*, 3> mountingNames = {"mount azimuth", "leg orientation", "face orientation"};
    for (std::size_t i = 0; i < mounting.size(); ++i) {
        mounting[i] = readTrailingNumber(reader, shownName, mountingNames[i]);
        if (mounting[i].error)
            return LoadError{*mounting[i].error};
    }
    header[HeaderSlot::mountAzimuth] = blankLedNumberText(mounting[0].value.value_or(0));
    header[HeaderSlot::legOrientation] = blankLedNumberText(mounting[1].value.value_or(0));
    header[HeaderSlot::faceOrientation] = blankLedNumberText(mounting[2].value.value_or(0));

    header.flags = parseMountingFlags(header);
    if (header.flags.mountKind == MountKind::face)
        header[HeaderSlot::orientation] = plainOrEmpty(mounting[2].value);
    else if (header.flags.mountKind == MountKind::leg)
        header[HeaderSlot::orientation] = plainOrEmpty(mounting[1].value);

    document.totalRotation = 0;
    document.justRotated = false;
    const bool enables = document.verticalField[0] > 0;
    SourceFacts facts;
    facts.format = SourceFormat::fig;
    facts.horizontalFound = true;
    facts.verticalFound = true;
    return LoadSuccess{std::move(document), PatternFileKind::fig, enables, facts};
}

} // namespace lobex
