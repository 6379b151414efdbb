/*
 * Takes a month/day/year date from the first line of a text file and gives it to another file as
 * its modification time. readDateFile reads the line, firstField cuts out the first
 * comma-separated field, and parseDate walks through it with a TextCursor that only moves forward.
 * Text that is not a complete, existing date gives an empty optional. SetFileDate turns the date
 * into midnight local time and checks that the file kept it.
 */
#include "loader/FileDate.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>

namespace lobex::loader {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLeapYear(int year)
{
    // 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Reads a date text from left to right.
struct TextCursor {
    std::string_view text;
    std::size_t position = 0;

    bool atEnd() const { return position >= text.size(); }

    void skipBlanks()
    {
        while (!atEnd() && (isBlank(text[position]) || text[position] == '\r' || text[position] == '\n')) {
            ++position;
        }
    }

    // Moves on only when the character matches, so parseDate can use it to try for an optional
    // one.
    bool take(char expected)
    {
        if (atEnd() || text[position] != expected) {
            return false;
        }
        ++position;
        return true;
    }

    // A run of `fewest` to `most` digits; fails on a longer run.
    bool number(int fewest, int most, int& value, int* digits = nullptr)
    {
        int count = 0;
        value = 0;
        while (!atEnd() && text[position] >= '0' && text[position] <= '9') {
            // The count is tested before the digit is added: "123" with `most` 2 fails at the 3.
            // With at most four digits allowed by the callers, the value cannot overflow.
            if (++count > most) {
                return false;
            }
            value = value * 10 + (text[position] - '0');
            ++position;
        }
        if (digits != nullptr) {
            *digits = count;
        }
        return count >= fewest;
    }

    // Takes nothing when no AM or PM follows; any other text is then refused by parseDate's check
    // for the end.
    void takeMeridiem()
    {
        if (position + 2 > text.size()) {
            return;
        }
        const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(text[position])));
        const char second = static_cast<char>(std::toupper(static_cast<unsigned char>(text[position + 1])));
        if ((first == 'A' || first == 'P') && second == 'M') {
            position += 2;
        }
    }
};

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

}

std::string firstField(std::string_view content)
{
    std::size_t position = 0;
    while (position < content.size() && isBlank(content[position])) {
        ++position;
    }
    if (position < content.size() && content[position] == '"') {
        const std::size_t close = content.find('"', position + 1);
        const std::size_t lineEnd = content.find_first_of("\r\n", position + 1);
        // npos is the largest value, so the minimum picks whichever end was found. In "3/14/2024"
        // with its quotes, the closing one is at 10 and 10 - 0 - 1 gives the 9 characters between.
        // With neither found, the rest of the text is taken.
        const std::size_t end = std::min(close, lineEnd);
        return std::string(content.substr(position + 1, end == std::string_view::npos ? end : end - position - 1));
    }
    std::size_t end = content.find_first_of(",\r\n", position);
    if (end == std::string_view::npos) {
        end = content.size();
    }
    // Stopping at position keeps an empty field from running back past its start.
    while (end > position && isBlank(content[end - 1])) {
        --end;
    }
    return std::string(content.substr(position, end - position));
}

std::optional<CalendarDate> parseDate(std::string_view text)
{
    TextCursor cursor{text};
    cursor.skipBlanks();
    CalendarDate date;
    int yearDigits = 0;
    // The month comes first, so 3/4/2024 is the 4th of March. The year may have two or four
    // digits; three are refused.
    if (!cursor.number(1, 2, date.month) || !cursor.take('/') || !cursor.number(1, 2, date.day) || !cursor.take('/') ||
        !cursor.number(2, 4, date.year, &yearDigits) || yearDigits == 3) {
        return std::nullopt;
    }
    // An optional time of day, h:mm or h:mm:ss with AM or PM, is ignored.
    const std::size_t beforeTime = cursor.position;
    cursor.skipBlanks();
    // A time counts only after a gap: "3/4/2024 10:30 PM" passes, while "3/4/2024x" skips this
    // block and fails at the end check.
    if (!cursor.atEnd() && cursor.position > beforeTime) {
        int ignored = 0;
        if (!cursor.number(1, 2, ignored) || !cursor.take(':') || !cursor.number(2, 2, ignored)) {
            return std::nullopt;
        }
        // Once a second colon is taken, two digits of seconds must follow, so "10:30:" is refused.
        if (cursor.take(':') && !cursor.number(2, 2, ignored)) {
            return std::nullopt;
        }
        cursor.skipBlanks();
        cursor.takeMeridiem();
    }
    cursor.skipBlanks();
    if (!cursor.atEnd()) {
        return std::nullopt;
    }
    if (yearDigits == 2) {
        // Two-digit years run from 1930 to 2029: 29 becomes 2029 and 30 becomes 1930.
        date.year += date.year < 30 ? 2000 : 1900;
    }
    // The month's range is tested before daysInMonth is called, which relies on it.
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > daysInMonth(date.year, date.month)) {
        return std::nullopt;
    }
    return date;
}

std::optional<CalendarDate> readDateFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string line;
    std::getline(in, line);
    // getline leaves the carriage return of a Windows line ending in the line, and firstField
    // stops at it. An empty file gives an empty field and so no date.
    return parseDate(firstField(line));
}

StepResult SetFileDate(const std::filesystem::path& path, const CalendarDate& date)
{
    // std::tm counts years from 1900 and months from 0, so 3/14/2024 is stored as 124, 2 and 14.
    std::tm local{};
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    // Lets mktime work out whether daylight saving time applies on that day; a fixed 0 would shift
    // summer dates by the saving.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    if (when == static_cast<std::time_t>(-1)) {
        return StepResult::failure("the date cannot be expressed as a time");
    }

    // The first entry is the access time, which is left as it is; the second is the modification
    // time.
    const timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        return StepResult::failure("cannot set the time of " + path.string() + ": " +
                                   std::generic_category().message(errno));
    }
    struct stat status {};
    // Reads the time back, because a file system may round or limit times although the call
    // succeeded.
    if (stat(path.c_str(), &status) != 0 || status.st_mtim.tv_sec != when) {
        return StepResult::failure("the file system did not keep the date of " + path.string());
    }
    return StepResult::success();
}

}
