#pragma once
// The date kept in date.txt beside the calculator and its stamp on the
// program file: the first field of the file holds a date written
// month/day/year, and the program file's modification time becomes local
// midnight of that day while its access time stays as it is.

#include "loader/StepResult.h"

#include <compare>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lobex::loader {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;

    auto operator<=>(const CalendarDate&) const = default;
};

// The first field of a comma-separated line: leading blanks skipped, a
// field in double quotes read to its closing quote, otherwise up to the
// first comma or line end; trailing blanks dropped.
std::string firstField(std::string_view content);

// A date written month/day/year (a two-digit year counts from 1930 to 2029),
// optionally followed by a time of day, which is ignored. Nothing when the
// text is not a real calendar date.
std::optional<CalendarDate> parseDate(std::string_view text);

// The date in the first field of the date file; nothing when the file is
// missing or its first field is not a date.
std::optional<CalendarDate> readDateFile(const std::filesystem::path& path);

// Sets the file's modification time to local midnight of `date` and leaves
// its access time untouched. Fails when the file system does not keep that
// time exactly.
StepResult SetFileDate(const std::filesystem::path& path, const CalendarDate& date);

}
