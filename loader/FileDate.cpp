#include "loader/FileDate.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <regex>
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
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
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
        const std::size_t end = std::min(close, lineEnd);
        return std::string(content.substr(position + 1, end == std::string_view::npos ? end : end - position - 1));
    }
    std::size_t end = content.find_first_of(",\r\n", position);
    if (end == std::string_view::npos) {
        end = content.size();
    }
    while (end > position && isBlank(content[end - 1])) {
        --end;
    }
    return std::string(content.substr(position, end - position));
}

std::optional<CalendarDate> parseDate(std::string_view text)
{
    static const std::regex pattern(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4}|\d{2})(?:\s+\d{1,2}:\d{2}(?::\d{2})?(?:\s*[AaPp][Mm])?)?\s*$)");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(text.begin(), text.end(), match, pattern)) {
        return std::nullopt;
    }
    CalendarDate date;
    date.month = std::stoi(match[1].str());
    date.day = std::stoi(match[2].str());
    date.year = std::stoi(match[3].str());
    if (match[3].length() == 2) {
        date.year += date.year < 30 ? 2000 : 1900;
    }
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
    return parseDate(firstField(line));
}

StepResult SetFileDate(const std::filesystem::path& path, const CalendarDate& date)
{
    std::tm local{};
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    if (when == static_cast<std::time_t>(-1)) {
        return StepResult::failure("the date cannot be expressed as a time");
    }

    const timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        return StepResult::failure("cannot set the time of " + path.string() + ": " +
                                   std::generic_category().message(errno));
    }
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || status.st_mtim.tv_sec != when) {
        return StepResult::failure("the file system did not keep the date of " + path.string());
    }
    return StepResult::success();
}

}
