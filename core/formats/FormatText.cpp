#include "FormatText.h"

#include "core/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lobex {

namespace {

// Unicode code points of the Windows-1252 bytes 0x80..0x9F; the five bytes
// that the code page leaves undefined keep their C1 code points.
constexpr std::array<char32_t, 32> windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::string windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    appendWindows1252AsUtf8(out, bytes);
    return out;
}

void appendWindows1252AsUtf8(std::string& out, std::string_view bytes)
{
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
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
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<TextLine> splitLines(std::string_view bytes)
{
    std::vector<TextLine> lines;
    std::size_t start = 0;
    int number = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.push_back({trimmed(bytes.substr(start, i - start)), number++});
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back({trimmed(bytes.substr(start)), number});
    return lines;
}

std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t position = 0;
    line = trimmed(line);
    while (position <= line.size()) {
        std::size_t end = position;
        while (end < line.size() && line[end] != ',' && line[end] != ';' && !isBlank(line[end]))
            ++end;
        fields.push_back(line.substr(position, end - position));
        if (end >= line.size())
            break;
        // Blanks around a separator belong to it; a run of blanks alone is one.
        std::size_t next = end;
        while (next < line.size() && isBlank(line[next]))
            ++next;
        if (next < line.size() && (line[next] == ',' || line[next] == ';')) {
            ++next;
            while (next < line.size() && isBlank(line[next]))
                ++next;
        }
        position = next;
        if (position >= line.size()) {
            // A separator at the end of the line: a trailing comma.
            break;
        }
    }
    if (!fields.empty() && fields.back().empty())
        fields.pop_back();
    return fields;
}

std::optional<double> fieldNumber(std::string_view field)
{
    field = trimmed(field);
    // A quoted cell ("0","1.000") holds its number inside the quotes.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        field = trimmed(field.substr(1, field.size() - 2));
    if (field.empty())
        return std::nullopt;
    const std::optional<double> value = parseDecimal(field);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && upperAscii(text.substr(0, prefix.size())) == upperAscii(prefix);
}

std::optional<std::vector<double>> numberFields(std::string_view line)
{
    std::vector<double> numbers;
    for (std::string_view field : splitFields(line)) {
        const std::optional<double> value = fieldNumber(field);
        if (!value)
            return std::nullopt;
        numbers.push_back(*value);
    }
    if (numbers.empty())
        return std::nullopt;
    return numbers;
}

std::optional<std::vector<double>> rowNumbers(std::string_view line)
{
    if (line.find(';') == std::string_view::npos)
        return numberFields(line);
    // Semicolons separate the cells; a comma in a cell is its decimal
    // comma (0;1,000), as spreadsheets of comma locales write.
    std::vector<double> numbers;
    line = trimmed(line);
    while (!line.empty() && line.back() == ';')
        line = trimmed(line.substr(0, line.size() - 1));
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(';', start), line.size());
        std::string cell(trimmed(line.substr(start, end - start)));
        for (char& c : cell) {
            if (c == ',')
                c = '.';
        }
        const std::optional<double> value = fieldNumber(cell);
        if (!value)
            return std::nullopt;
        numbers.push_back(*value);
        start = end + 1;
    }
    if (numbers.empty())
        return std::nullopt;
    return numbers;
}

} // namespace lobex
