// The date file beside the calculator: its first field is a month/day/year
// date, and the program file's modification time becomes local midnight of
// that day while the access time stays untouched. No date, no stamp.

#include "loader/FileDate.h"
#include "support/TemporaryFolder.h"
#include "tests/support/TestCaseNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>

namespace lobex::loader {

void PrintTo(const CalendarDate& date, std::ostream* out)
{
    *out << date.month << '/' << date.day << '/' << date.year;
}

namespace {

using lobex::test::TemporaryFolder;
using lobex::test::writeFile;

struct FieldCase {
    const char* content;
    const char* field;
};

void PrintTo(const FieldCase& testCase, std::ostream* out)
{
    *out << '[' << testCase.content << ']';
}

class FirstFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FirstFieldTest, TakesTheTextBeforeTheFirstCommaOrLineEnd)
{
    EXPECT_EQ(firstField(GetParam().content), GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(Lines, FirstFieldTest,
                         ::testing::Values(FieldCase{"12/25/2003", "12/25/2003"},
                                           FieldCase{"12/25/2003,Version 5.1\r\n", "12/25/2003"},
                                           FieldCase{"\"12/25/2003\",\"5.1\"\r\n", "12/25/2003"},
                                           FieldCase{"\"1/2/2004, noon\",x", "1/2/2004, noon"},
                                           FieldCase{"  3/4/2005  \n6/7/2008", "3/4/2005"},
                                           FieldCase{"\"5/6/2007\r\nrest", "5/6/2007"},
                                           FieldCase{"", ""}, FieldCase{",12/25/2003", ""}),
                         [](const ::testing::TestParamInfo<FieldCase>& testCase) {
                             return testName::spelled(testCase.param.content);
                         });

struct DateCase {
    const char* text;
    std::optional<CalendarDate> date;
};

void PrintTo(const DateCase& testCase, std::ostream* out)
{
    *out << '[' << testCase.text << ']';
}

class ParseDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(ParseDateTest, ReadsMonthDayYear)
{
    EXPECT_EQ(parseDate(GetParam().text), GetParam().date);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDateTest,
    ::testing::Values(DateCase{"12/25/2003", CalendarDate{2003, 12, 25}}, DateCase{"1/2/2004", CalendarDate{2004, 1, 2}},
                      DateCase{"02/29/2004", CalendarDate{2004, 2, 29}},
                      DateCase{" 12/25/2003 10:30:00 PM ", CalendarDate{2003, 12, 25}},
                      DateCase{"12/25/2003 23:59", CalendarDate{2003, 12, 25}},
                      DateCase{"12/25/03", CalendarDate{2003, 12, 25}}, DateCase{"7/4/76", CalendarDate{1976, 7, 4}},
                      DateCase{"02/29/2003", std::nullopt}, DateCase{"02/29/1900", std::nullopt},
                      DateCase{"13/01/2003", std::nullopt}, DateCase{"12/32/2003", std::nullopt},
                      DateCase{"0/10/2003", std::nullopt}, DateCase{"25/12/2003", std::nullopt},
                      DateCase{"12/25", std::nullopt}, DateCase{"2003-12-25", std::nullopt},
                      DateCase{"12/25/2003 soon", std::nullopt}, DateCase{"", std::nullopt},
                      DateCase{"Version 5", std::nullopt}),
    [](const ::testing::TestParamInfo<DateCase>& testCase) { return testName::spelled(testCase.param.text); });

TEST(ReadDateFileTest, TakesTheDateOfTheFirstFieldOnly)
{
    TemporaryFolder folder;
    writeFile(folder.path() / "date.txt", "\"12/25/2003\",\"5.1\"\r\n\"1/1/2010\"\r\n");
    EXPECT_EQ(readDateFile(folder.path() / "date.txt"), (CalendarDate{2003, 12, 25}));
}

TEST(ReadDateFileTest, HasNoDateWhenTheFileIsMissingOrHoldsNone)
{
    TemporaryFolder folder;
    EXPECT_EQ(readDateFile(folder.path() / "date.txt"), std::nullopt);
    writeFile(folder.path() / "date.txt", "no date here\r\n");
    EXPECT_EQ(readDateFile(folder.path() / "date.txt"), std::nullopt);
}

// Local midnight is checked in a fixed zone with daylight saving time, so
// that a stamp at universal midnight cannot pass.
class SetFileDateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* zone = std::getenv("TZ")) {
            savedZone = zone;
        }
        ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        ::tzset();
    }
    void TearDown() override
    {
        if (savedZone) {
            ::setenv("TZ", savedZone->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

    std::optional<std::string> savedZone;
};

TEST_F(SetFileDateTest, SetsModificationTimeToLocalMidnightAndKeepsAccessTime)
{
    TemporaryFolder folder;
    const auto program = folder.path() / "Korvan.exe";
    writeFile(program, "program");
    const timespec before[2] = {{1234567890, 0}, {1234567890, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, program.c_str(), before, 0), 0);

    const StepResult result = SetFileDate(program, CalendarDate{2003, 12, 25});

    ASSERT_TRUE(result.ok()) << result.error();
    struct stat status {};
    ASSERT_EQ(::stat(program.c_str(), &status), 0);
    // 25 December 2003, 00:00 Eastern Standard Time is 05:00 universal time.
    EXPECT_EQ(status.st_mtim.tv_sec, 1072328400);
    EXPECT_EQ(status.st_mtim.tv_nsec, 0);
    EXPECT_EQ(status.st_atim.tv_sec, 1234567890);
}

TEST_F(SetFileDateTest, UsesDaylightSavingTimeInSummer)
{
    TemporaryFolder folder;
    const auto program = folder.path() / "Korvan.exe";
    writeFile(program, "program");

    ASSERT_TRUE(SetFileDate(program, CalendarDate{2004, 7, 1}).ok());

    struct stat status {};
    ASSERT_EQ(::stat(program.c_str(), &status), 0);
    // 1 July 2004, 00:00 Eastern Daylight Time is 04:00 universal time.
    EXPECT_EQ(status.st_mtim.tv_sec, 1088654400);
}

TEST_F(SetFileDateTest, FailsForAMissingFile)
{
    TemporaryFolder folder;
    EXPECT_FALSE(SetFileDate(folder.path() / "Korvan.exe", CalendarDate{2003, 12, 25}).ok());
}

}
}
