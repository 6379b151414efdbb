#include "PatternLoader.h"

#include "NumberText.h"
#include "formats/FormatReaders.h"
#include "formats/FormatText.h"
#include "text/MessageText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace lobex {

namespace {

constexpr std::size_t azimuthCount = 360;
constexpr char headerEnd = '\x03';
constexpr char textSeparator = '~';
constexpr double patVerticalPlaceholder = 1e-9;
constexpr std::size_t quotedItemLength = 40;

std::string toUtf8(std::string_view bytes)
{
    return windows1252ToUtf8(bytes);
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
    SourceFacts facts;
    facts.format = SourceFormat::pat;
    facts.horizontalFound = true;
    return LoadSuccess{std::move(document), PatternFileKind::pat, false, facts};
}

} // namespace

PatternFileKind patternFileKind(std::string_view fileName)
{
    if (fileName.size() < 3)
        return PatternFileKind::other;
    const std::string ending = lowerAscii(fileName.substr(fileName.size() - 3));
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

std::string unrecognizedMessage(const std::string& shownName)
{
    std::string message = shownName + ": no reader recognizes the file's content; tried ";
    bool first = true;
    for (SourceFormat format : allSourceFormats) {
        message += first ? "" : ", ";
        message += sourceFormatTitle(format);
        first = false;
    }
    return message;
}

ReadOutcome readExchangeFormat(SourceFormat format, std::string_view bytes)
{
    switch (format) {
    case SourceFormat::nsma:
        return readNsma(bytes);
    case SourceFormat::msi:
        return readMsi(bytes);
    case SourceFormat::edx:
        return readEdx(bytes);
    case SourceFormat::comstudy:
        return readComStudy(bytes);
    case SourceFormat::fccCsv:
        return readFccCsv(bytes);
    case SourceFormat::columns:
        return readColumns(bytes);
    case SourceFormat::splatAz:
        return readSplatAz(bytes);
    case SourceFormat::fig:
    case SourceFormat::pat:
        break;
    }
    return std::string("not an exchange format");
}

// An imported pattern becomes a fresh document: the header slots the format
// fills, the others empty; a polarization it does not carry collapses to a
// dot as after a plain .pat load.
LoadSuccess importedDocument(ImportedPattern pattern)
{
    PatternDocument document;
    PatternHeader& header = document.header;
    std::string antenna = pattern.maker;
    if (!antenna.empty() && !pattern.name.empty())
        antenna += " ";
    header[HeaderSlot::antenna] = antenna + pattern.name;
    header[HeaderSlot::frequency] = pattern.frequency;
    header[HeaderSlot::comments] = pattern.comment;
    for (std::size_t i = 0; i < azimuthCount; ++i) {
        document.horizontalField[i] = pattern.horizontal ? (*pattern.horizontal)[i] : patVerticalPlaceholder;
        document.verticalField[i] = pattern.vertical ? (*pattern.vertical)[i] : patVerticalPlaceholder;
    }
    return LoadSuccess{std::move(document), PatternFileKind::imported, true, std::move(pattern.facts)};
}

// A plain .pat file as its reader takes it: 360 items that are numbers or
// empty.
bool looksLikePat(std::string_view bytes)
{
    ItemReader reader(bytes, 0, 1);
    for (std::size_t i = 0; i < azimuthCount; ++i) {
        if (reader.atEnd())
            return false;
        const Item item = reader.next();
        if (!item.text.empty() && !parseDecimal(item.text))
            return false;
    }
    return true;
}

// A .fig file carries the character with code 3 that ends its header block.
bool looksLikeFig(std::string_view bytes)
{
    return bytes.find(headerEnd) != std::string_view::npos;
}

std::string lowerExtension(std::string_view fileName)
{
    const auto slash = fileName.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = base.find_last_of('.');
    if (dot == std::string_view::npos)
        return {};
    return lowerAscii(base.substr(dot + 1));
}

// The formats a name suggests, the likeliest first.
std::vector<SourceFormat> nameFamily(std::string_view fileName)
{
    switch (patternFileKind(fileName)) {
    case PatternFileKind::fig:
        return {SourceFormat::fig};
    case PatternFileKind::pat:
        return {SourceFormat::pat, SourceFormat::edx, SourceFormat::comstudy};
    default:
        break;
    }
    const std::string ending = lowerExtension(fileName);
    if (ending == "adf")
        return {SourceFormat::nsma};
    if (ending == "msi" || ending == "pln")
        return {SourceFormat::msi};
    if (ending == "csv")
        return {SourceFormat::fccCsv, SourceFormat::columns};
    if (ending == "txt" || ending == "tsv")
        return {SourceFormat::columns};
    if (ending == "az")
        return {SourceFormat::splatAz};
    return {};
}

} // namespace

std::optional<SourceFormat> detectSourceFormat(std::string_view bytes, std::string_view fileName)
{
    // In order of how specific the signature is: a file that carries two
    // (a CSV of 360 rows is also 720 plain items) goes to the first, unless
    // the name asks for another of them.
    struct Signature {
        SourceFormat format;
        bool (*looksLike)(std::string_view);
    };
    static constexpr Signature signatures[] = {
        {SourceFormat::fig, looksLikeFig},          {SourceFormat::nsma, looksLikeNsma},
        {SourceFormat::msi, looksLikeMsi},          {SourceFormat::edx, looksLikeEdx},
        {SourceFormat::comstudy, looksLikeComStudy}, {SourceFormat::splatAz, looksLikeSplatAz},
        {SourceFormat::fccCsv, looksLikeFccCsv},    {SourceFormat::columns, looksLikeColumns},
        {SourceFormat::pat, looksLikePat},
    };
    std::vector<SourceFormat> candidates;
    for (const Signature& signature : signatures) {
        if (signature.looksLike(bytes))
            candidates.push_back(signature.format);
    }
    const std::vector<SourceFormat> family = nameFamily(fileName);
    for (SourceFormat format : family) {
        if (std::find(candidates.begin(), candidates.end(), format) != candidates.end())
            return format;
    }
    if (!candidates.empty())
        return candidates.front();
    if (!family.empty())
        return family.front();
    return std::nullopt;
}

LoadResult loadPatternBytes(std::string_view bytes, const std::string& fileName, const PatternDocument& previous,
                            std::optional<SourceFormat> forced)
{
    const std::string shownName = quotedName(fileName);
    if (bytes.size() > patternFileLimit)
        return LoadError{tooLargeMessage(shownName)};
    const std::optional<SourceFormat> format = forced ? forced : detectSourceFormat(bytes, fileName);
    if (!format)
        return LoadError{unrecognizedMessage(shownName)};
    switch (*format) {
    case SourceFormat::fig:
        return rememberingSource(loadFig(bytes, shownName, previous), fileName);
    case SourceFormat::pat:
        return rememberingSource(loadPat(bytes, shownName, previous), fileName);
    default:
        break;
    }
    ReadOutcome outcome = readExchangeFormat(*format, bytes);
    if (const auto* error = std::get_if<std::string>(&outcome))
        return LoadError{shownName + ": " + sourceFormatTitle(*format) + ": " + safeMessageText(*error)};
    return rememberingSource(importedDocument(std::get<ImportedPattern>(std::move(outcome))), fileName);
}

LoadResult loadPatternFile(const std::string& fileName, const PatternDocument& previous,
                           std::optional<SourceFormat> forced)
{
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
    if (!file)
        return LoadError{quotedName(fileName) + ": cannot open the file: " + std::generic_category().message(errno)};
    return loadPatternStream(file.get(), fileName, previous, forced);
}

LoadResult loadPatternStream(std::FILE* file, const std::string& fileName, const PatternDocument& previous,
                             std::optional<SourceFormat> forced)
{
    const std::string shownName = quotedName(fileName);
    struct stat status {};
    const bool known = ::fstat(::fileno(file), &status) == 0;
    if (known && S_ISDIR(status.st_mode))
        return LoadError{shownName + ": cannot read the file: " + std::generic_category().message(EISDIR)};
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
    return loadPatternBytes(bytes, fileName, previous, forced);
}

} // namespace lobex
