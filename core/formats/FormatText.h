#pragma once
// Small text helpers shared by the format readers: file bytes (Windows-1252)
// to UTF-8, lines with their numbers, fields and numbers of a line, ASCII
// case (also for file endings and lobex-export's option values).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lobex {

std::string windows1252ToUtf8(std::string_view bytes);
// The same, appended to out.
void appendWindows1252AsUtf8(std::string& out, std::string_view bytes);

struct TextLine {
    std::string_view text; // without its line end, blanks around it removed
    int number = 0;        // counted from 1
};

// Lines split at CR LF, CR or LF; empty lines kept.
std::vector<TextLine> splitLines(std::string_view bytes);

std::string_view trimmed(std::string_view text);

// Fields separated by commas, semicolons, tabs or blanks; runs of blanks
// count as one separator, and an empty field at the end (a trailing comma)
// is dropped.
std::vector<std::string_view> splitFields(std::string_view line);

// A decimal number, "." as point, also inside double quotes ("1.000");
// nothing for anything else.
std::optional<double> fieldNumber(std::string_view field);

// ASCII upper and lower case of a text.
std::string upperAscii(std::string_view text);
std::string lowerAscii(std::string_view text);

bool startsWithNoCase(std::string_view text, std::string_view prefix);

// A line's fields when every one of them is a number; nothing otherwise.
std::optional<std::vector<double>> numberFields(std::string_view line);

// The numbers of a column file's row: as numberFields, except that a row
// with semicolons is split at them alone and its commas are decimal commas
// ("0;1,000" is 0 and 1). Nothing when a cell is not a number.
std::optional<std::vector<double>> rowNumbers(std::string_view line);

} // namespace lobex
