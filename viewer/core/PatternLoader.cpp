#include "PatternLoader.h"

#include "MessageText.h"
#include "NumberText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>

namespace lobex {

namespace {

constexpr std::size_t azimuthCount = 360;
constexpr char headerEnd = '\x03';
constexpr char textSeparator = '~';
constexpr double patVerticalPlaceholder = 1e-9;
constexpr std::size_t quotedItemLength = 40;

// Unicode code points of the Windows-1252 bytes 0x80..0x9F; the five bytes
// that the code page leaves undefined keep their C1 code points.
constexpr std::array<char32_t, 32> windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendWindows1252(std::string& out, unsigned char byte)
{
    char32_t code = byte;
    if (byte >= 0x80 && byte <= 0x9F)
        code = windows1252High[byte - 0x80];
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::string toUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        appendWindows1252(out, static_cast<unsigned char>(c));
    return out;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// One item of the value part: its text, its number counted from the first
// item after the header block, and the line it starts on.
struct Item {
    std::string_view text;
    int number = 0;
    int line = 0;
};

// Splits bytes into items: separated by commas or line ends (a line end
// right after an item belongs to it), blanks around an item ignored, an item
// in double quotation marks taken without them.
class ItemReader {
public:
    ItemReader(std::string_view bytes, std::size_t position, int line)
        : bytes_(bytes), position_(position), line_(line)
    {
    }

    bool atEnd() const { return position_ >= bytes_.size(); }
    int itemsRead() const { return itemNumber_; }
    int lastLine() const { return lastLine_; }

    Item next()
    {
        Item item;
        item.number = ++itemNumber_;
        item.line = line_;
        lastLine_ = line_;
        while (position_ < bytes_.size() && isBlank(bytes_[position_]))
            ++position_;
        if (position_ < bytes_.size() && bytes_[position_] == '"') {
            const std::size_t start = ++position_;
            while (position_ < bytes_.size() && !isDelimiter(bytes_[position_], true))
                ++position_;
            item.text = bytes_.substr(start, position_ - start);
            if (position_ < bytes_.size() && bytes_[position_] == '"')
                ++position_;
            // Anything between the closing quotation mark and the separator
            // is not part of the item.
            while (position_ < bytes_.size() && !isDelimiter(bytes_[position_], false))
                ++position_;
        } else {
            const std::size_t start = position_;
            while (position_ < bytes_.size() && !isDelimiter(bytes_[position_], false))
                ++position_;
            std::string_view text = bytes_.substr(start, position_ - start);
            while (!text.empty() && isBlank(text.back()))
                text.remove_suffix(1);
            item.text = text;
        }
        consumeDelimiter();
        return item;
    }

private:
    static bool isDelimiter(char c, bool inQuotes)
    {
        if (c == '\r' || c == '\n')
            return true;
        return inQuotes ? c == '"' : c == ',';
    }

    void consumeDelimiter()
    {
        if (position_ >= bytes_.size())
            return;
        const char c = bytes_[position_++];
        if (c == '\r') {
            if (position_ < bytes_.size() && bytes_[position_] == '\n')
                ++position_;
            ++line_;
        } else if (c == '\n') {
            ++line_;
        }
    }

    std::string_view bytes_;
    std::size_t position_;
    int line_;
    int itemNumber_ = 0;
    int lastLine_ = 0;
};

std::string quoted(std::string_view item)
{
    std::string text = safeMessageText(toUtf8(item.substr(0, quotedItemLength)));
    if (item.size() > quotedItemLength)
        text += "...";
    return "\"" + text + "\"";
}

std::string where(const Item& item)
{
    return "item " + std::to_string(item.number) + " (line " + std::to_string(item.line) + ")";
}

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
    return toUtf8(reader.next().text);
}

std::string plainOrEmpty(const std::optional<double>& value)
{
    return value ? plainNumberText(*value) : std::string();
}

LoadResult loadFig(std::string_view bytes, const std::string& shownName, const PatternDocument& previous)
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
    std::string current;
    while (position < bytes.size()) {
        const char c = bytes[position++];
        if (c == headerEnd)
            break;
        if (c == textSeparator) {
            if (slot >= PatternHeader::slotCount)
                return LoadError{shownName + ": the header block holds more than " +
                                 std::to_string(PatternHeader::slotCount) + " texts (\"~\" number " +
                                 std::to_string(slot + 1) + " is on line " + std::to_string(line) + ")"};
            header.texts[slot++] = toUtf8(current);
            current.clear();
        } else if (static_cast<unsigned char>(c) >= 31) {
            current.push_back(c);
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

    std::string comments = toUtf8(current);
    if (!comments.empty() && comments.back() == '\\') {
        comments.pop_back();
        header[HeaderSlot::indexPlate] = std::string("1");
    } else {
        header[HeaderSlot::indexPlate] = std::string("0");
    }
    header[HeaderSlot::comments] = comments;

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
    document.antitext = plainOrEmpty(bracket.value);
    if (const double value = leadingNumber(document.antitext); value < 0)
        document.antitext = plainNumberText(value + 360);
    else if (value > 360)
        document.antitext = plainNumberText(value - 360);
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

    if (header.mountKind() == "f")
        header[HeaderSlot::orientation] = plainOrEmpty(mounting[2].value);
    else if (header.mountKind() == "l")
        header[HeaderSlot::orientation] = plainOrEmpty(mounting[1].value);

    document.Textaz = std::string("0");
    document.justRotated = false;
    const bool enables = document.verticalField[0] > 0;
    return LoadSuccess{std::move(document), PatternFileKind::fig, enables};
}

LoadResult loadPat(std::string_view bytes, const std::string& shownName, const PatternDocument& previous)
{
    PatternDocument document = previous;
    ItemReader reader(bytes, 0, 1);
    for (std::size_t i = 0; i < azimuthCount; ++i) {
        if (reader.atEnd()) {
            std::string message = shownName + ": the file ends after " + std::to_string(i) +
                                  " values; a .pat file holds 360, one per degree";
            if (i > 0)
                message += " (last item on line " + std::to_string(reader.lastLine()) + ")";
            return LoadError{message};
        }
        const Item item = reader.next();
        if (item.text.empty()) {
            document.horizontalField[i] = 0;
            continue;
        }
        const std::optional<double> value = parseDecimal(item.text);
        if (!value)
            return LoadError{shownName + ": " + where(item) + " is not a number: " + quoted(item.text)};
        document.horizontalField[i] = *value;
    }
    for (std::size_t i = 0; i < azimuthCount; ++i)
        document.verticalField[i] = patVerticalPlaceholder;
    document.justRotated = false;
    return LoadSuccess{std::move(document), PatternFileKind::pat, false};
}

} // namespace

PatternFileKind patternFileKind(std::string_view fileName)
{
    if (fileName.size() < 3)
        return PatternFileKind::other;
    std::string ending;
    for (char c : fileName.substr(fileName.size() - 3))
        ending.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    if (ending == "fig")
        return PatternFileKind::fig;
    if (ending == "pat")
        return PatternFileKind::pat;
    return PatternFileKind::other;
}

namespace {

// A loaded pattern remembers the name of its file.
LoadResult rememberingSource(LoadResult result, const std::string& fileName)
{
    if (auto* success = std::get_if<LoadSuccess>(&result)) {
        const auto slash = fileName.find_last_of('/');
        success->document.sourceFileName = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    }
    return result;
}

std::string tooLargeMessage(const std::string& shownName)
{
    return shownName + ": the file holds more than " + std::to_string(patternFileLimit) +
           " bytes (16 MiB); a pattern file is a few kilobytes, so it is not read";
}

} // namespace

LoadResult loadPatternBytes(std::string_view bytes, const std::string& fileName, const PatternDocument& previous)
{
    return loadPatternBytes(bytes, fileName, patternFileKind(fileName), previous);
}

LoadResult loadPatternBytes(std::string_view bytes, const std::string& fileName, PatternFileKind kind,
                            const PatternDocument& previous)
{
    const std::string shownName = quotedName(fileName);
    if (kind != PatternFileKind::other && bytes.size() > patternFileLimit)
        return LoadError{tooLargeMessage(shownName)};
    switch (kind) {
    case PatternFileKind::fig:
        return rememberingSource(loadFig(bytes, shownName, previous), fileName);
    case PatternFileKind::pat:
        return rememberingSource(loadPat(bytes, shownName, previous), fileName);
    case PatternFileKind::other:
        break;
    }
    PatternDocument document = previous;
    document.justRotated = false;
    const bool enables = document.verticalField[0] > 0;
    return LoadSuccess{std::move(document), PatternFileKind::other, enables};
}

LoadResult loadPatternFile(const std::string& fileName, const PatternDocument& previous)
{
    return loadPatternFile(fileName, patternFileKind(fileName), previous);
}

LoadResult loadPatternFile(const std::string& fileName, PatternFileKind kind, const PatternDocument& previous)
{
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
    if (!file)
        return LoadError{quotedName(fileName) + ": cannot open the file: " + std::generic_category().message(errno)};
    return loadPatternStream(file.get(), fileName, kind, previous);
}

LoadResult loadPatternStream(std::FILE* file, const std::string& fileName, PatternFileKind kind,
                             const PatternDocument& previous)
{
    const std::string shownName = quotedName(fileName);
    struct stat status {};
    const bool known = ::fstat(::fileno(file), &status) == 0;
    if (known && S_ISDIR(status.st_mode))
        return LoadError{shownName + ": cannot read the file: " + std::generic_category().message(EISDIR)};
    // No reader takes another kind: nothing is read from it.
    if (kind == PatternFileKind::other)
        return loadPatternBytes({}, fileName, kind, previous);
    // A plain file's size is known before reading; anything else (a pipe, a
    // device) is read up to one byte beyond the limit.
    std::string bytes;
    if (known && S_ISREG(status.st_mode) && status.st_size > 0) {
        if (static_cast<std::uintmax_t>(status.st_size) > patternFileLimit)
            return LoadError{tooLargeMessage(shownName)};
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    char chunk[16384];
    while (bytes.size() <= patternFileLimit) {
        const std::size_t wanted = std::min(sizeof chunk, patternFileLimit + 1 - bytes.size());
        const std::size_t count = std::fread(chunk, 1, wanted, file);
        bytes.append(chunk, count);
        if (count < wanted)
            break;
    }
    if (std::ferror(file))
        return LoadError{shownName + ": cannot read the file: " + std::generic_category().message(errno)};
    return loadPatternBytes(bytes, fileName, kind, previous);
}

} // namespace lobex
