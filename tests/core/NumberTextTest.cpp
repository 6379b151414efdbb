// Number texts: leadingNumber, the plain and blank-led general forms, fixed
// decimals with their two tie rules, strict decimal items, and the one
// source of the user's decimal separator.
#include "core/NumberText.h"

#include "tests/support/CommaLocale.h"
#include "tests/support/TestCaseNames.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace lobex {
namespace {

struct LeadingCase {
    const char* text;
    double value;
};

void PrintTo(const LeadingCase& c, std::ostream* out)
{
    *out << "[" << c.text << "]";
}

class LeadingNumberTest : public testing::TestWithParam<LeadingCase> {};

TEST_P(LeadingNumberTest, ReadsTheNumberAtTheStart)
{
    EXPECT_DOUBLE_EQ(leadingNumber(GetParam().text), GetParam().value) << "[" << GetParam().text << "]";
}

INSTANTIATE_TEST_SUITE_P(Texts, LeadingNumberTest,
                         testing::Values(LeadingCase{" 45", 45}, LeadingCase{"12.5\u00B0", 12.5},
                                         LeadingCase{"", 0}, LeadingCase{"antitext", 0},
                                         LeadingCase{"-30", -30}, LeadingCase{"1 2 3", 123},
                                         LeadingCase{" - 5", -5}, LeadingCase{"+7", 7},
                                         LeadingCase{".5x", 0.5}, LeadingCase{"1E-09", 1e-9},
                                         LeadingCase{"2e3 m", 2000}, LeadingCase{"4e", 4},
                                         LeadingCase{"4e+", 4}, LeadingCase{"1.5.5", 1.5},
                                         LeadingCase{"-", 0}, LeadingCase{".", 0},
                                         LeadingCase{"1e999", 0}),
                         [](const testing::TestParamInfo<LeadingCase>& testCase) {
                             return "Text_" + testName::spelled(testCase.param.text);
                         });

struct FormCase {
    double value;
    const char* plain;
    const char* blankLed;
};

void PrintTo(const FormCase& c, std::ostream* out)
{
    *out << c.value;
}

class GeneralFormTest : public testing::TestWithParam<FormCase> {};

TEST_P(GeneralFormTest, WritesFifteenSignificantDigits)
{
    EXPECT_EQ(plainNumberText(GetParam().value), GetParam().plain);
    EXPECT_EQ(blankLedNumberText(GetParam().value), GetParam().blankLed);
}

INSTANTIATE_TEST_SUITE_P(
    Values, GeneralFormTest,
    testing::Values(FormCase{45, "45", " 45"}, FormCase{0.5, "0.5", " .5"}, FormCase{-30, "-30", "-30"},
                    FormCase{0, "0", " 0"}, FormCase{-0.0, "0", " 0"}, FormCase{-0.5, "-0.5", "-.5"},
                    FormCase{1e-9, "1E-09", " 1E-09"}, FormCase{7.6e-5, "7.6E-05", " 7.6E-05"},
                    FormCase{-7.6e-5, "-7.6E-05", "-7.6E-05"}, FormCase{0.0001, "0.0001", " .0001"},
                    FormCase{0.857, "0.857", " .857"}, FormCase{1.0 / 3.0, "0.333333333333333", " .333333333333333"},
                    FormCase{2.0 / 3.0, "0.666666666666667", " .666666666666667"},
                    FormCase{999999999999999, "999999999999999", " 999999999999999"},
                    FormCase{1e15, "1E+15", " 1E+15"}, FormCase{1.5e100, "1.5E+100", " 1.5E+100"},
                    FormCase{360, "360", " 360"}, FormCase{12.25, "12.25", " 12.25"}),
    [](const testing::TestParamInfo<FormCase>& testCase) { return "Value" + testName::number(testCase.param.value); });

TEST(GeneralForm, MatchesTheCorrectlyRoundedFifteenDigitForm)
{
    // Values spread over many magnitudes, with many near-ties among them:
    // every one must come out as the correctly rounded %.15G form.
    std::mt19937_64 generator(20240314);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<int> digits(1, 17);
    for (int i = 0; i < 200000; ++i) {
        double value = mantissa(generator) * std::pow(10.0, exponent(generator));
        if (i % 2 == 1) {
            // Short decimals and halves at the 16th digit.
            const double scale = std::pow(10.0, digits(generator));
            value = std::round(value * scale) / scale + (i % 4 == 1 ? 5e-16 * value : 0);
        }
        if (i % 3 == 0)
            value = -value;
        if (value == 0)
            continue; // zero has its own case: never "-0"
        char reference[64];
        std::snprintf(reference, sizeof reference, "%.15G", value);
        std::string expected = reference;
        // %G writes at least two exponent digits, as the plain form does.
        ASSERT_EQ(plainNumberText(value), expected) << std::hexfloat << value;
    }
}

TEST(GeneralForm, DegreesInWordsAgreeInNumber)
{
    EXPECT_EQ(degreesInWords(1), "1 degree");
    EXPECT_EQ(degreesInWords(-1), "-1 degree");
    EXPECT_EQ(degreesInWords(3), "3 degrees");
    EXPECT_EQ(degreesInWords(0.5), "0.5 degrees");
    EXPECT_EQ(degreesInWords(0), "0 degrees");
}

TEST(GeneralForm, UsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(plainNumberText(0.5, ','), "0,5");
    EXPECT_EQ(blankLedNumberText(0.5, ','), " ,5");
    EXPECT_EQ(plainNumberText(7.6e-5, ','), "7,6E-05");
}

struct FixedCase {
    double value;
    int decimals;
    HalfRounding rounding;
    const char* text;
};

void PrintTo(const FixedCase& c, std::ostream* out)
{
    *out << c.value << " to " << c.decimals;
}

class FixedDecimalTest : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedDecimalTest, RoundsOnFifteenSignificantDigits)
{
    const FixedCase& c = GetParam();
    EXPECT_EQ(fixedDecimalText(c.value, c.decimals, c.rounding), c.text) << c.value;
}

constexpr auto away = HalfRounding::awayFromZero;
constexpr auto even = HalfRounding::toEven;

INSTANTIATE_TEST_SUITE_P(
    Values, FixedDecimalTest,
    testing::Values(FixedCase{0.0625, 3, away, "0.063"}, FixedCase{0.0625, 3, even, "0.062"},
                    FixedCase{1.0005, 3, away, "1.001"}, FixedCase{1.0005, 3, even, "1.000"},
                    FixedCase{0.0015, 3, even, "0.002"}, FixedCase{0.0025, 3, even, "0.002"},
                    FixedCase{0.0005, 3, even, "0.000"}, FixedCase{0.0035, 3, even, "0.004"},
                    FixedCase{0.70712, 3, away, "0.707"}, FixedCase{-3.0103, 3, away, "-3.010"},
                    FixedCase{1, 3, away, "1.000"}, FixedCase{-3.0103, 6, away, "-3.010300"},
                    FixedCase{-0.0625, 3, away, "-0.063"}, FixedCase{999.9995, 3, away, "1000.000"},
                    FixedCase{0.0004999, 3, away, "0.000"}, FixedCase{1e-9, 3, away, "0.000"},
                    FixedCase{1e20, 3, away, "100000000000000000000.000"},
                    FixedCase{123456789.0625, 3, away, "123456789.063"},
                    FixedCase{-0.0001, 3, away, "0.000"}, FixedCase{-0.0000001, 6, away, "0.000000"},
                    FixedCase{2.5, 0, even, "2"}, FixedCase{3.5, 0, even, "4"}, FixedCase{-2.5, 0, away, "-3"},
                    FixedCase{0, 6, away, "0.000000"}),
    [](const testing::TestParamInfo<FixedCase>& testCase) {
        const char* rounding = testCase.param.rounding == HalfRounding::toEven ? "_ToEven" : "_AwayFromZero";
        return "Value" + testName::number(testCase.param.value) + "_Decimals" +
               std::to_string(testCase.param.decimals) + rounding;
    });

// What the writers write is read back: the largest doubles, which round up
// past the largest double at 15 digits, are written rounded down.
TEST(FixedDecimal, TheLargestDoublesReadBack)
{
    const double largest = std::numeric_limits<double>::max();
    for (const double value : {largest, -largest, std::nextafter(largest, 0.0), 1.79769313486231e308}) {
        for (const int decimals : {0, 2, 4}) {
            const std::string text = fixedDecimalText(value, decimals, HalfRounding::awayFromZero);
            const std::optional<double> back = parseDecimal(text);
            ASSERT_TRUE(back.has_value()) << text;
            EXPECT_TRUE(std::isfinite(*back)) << text;
            EXPECT_NEAR(*back / value, 1.0, 1e-14) << text;
        }
    }
    EXPECT_EQ(fixedDecimalText(1.5e308, 1, HalfRounding::awayFromZero).substr(0, 16), "1500000000000000");
}

TEST(FixedDecimal, UsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(fixedDecimalText(0.5, 3, away, ','), "0,500");
}

TEST(ParseDecimal, AcceptsWholeDecimalNumbers)
{
    const std::pair<const char*, double> good[] = {
        {"1", 1}, {"-1.5", -1.5}, {"+2", 2}, {".5", 0.5}, {"5.", 5}, {"1e-9", 1e-9}, {"1E+3", 1000}, {" 7 ", 7},
    };
    for (const auto& [text, value] : good) {
        const auto parsed = parseDecimal(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_DOUBLE_EQ(*parsed, value) << text;
    }
}

TEST(ParseDecimal, MatchesTheCorrectlyRoundedConversion)
{
    // Random decimal texts of every length, with and without point and
    // exponent, read bit for bit as strtod reads them.
    std::mt19937_64 generator(3141592);
    std::uniform_int_distribution<int> digitCount(1, 20);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::uniform_int_distribution<int> shape(0, 3);
    for (int i = 0; i < 100000; ++i) {
        std::string text = (i % 5 == 0) ? "-" : "";
        const int count = digitCount(generator);
        const int point = shape(generator) == 0 ? -1 : std::uniform_int_distribution<int>(0, count)(generator);
        for (int d = 0; d < count; ++d) {
            if (d == point)
                text.push_back('.');
            text.push_back(static_cast<char>('0' + digit(generator)));
        }
        if (shape(generator) == 1)
            text += "e" + std::to_string(exponent(generator));
        const auto parsed = parseDecimal(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        const double expected = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(*parsed, expected) << text;
        ASSERT_EQ(std::signbit(*parsed), std::signbit(expected)) << text;
    }
}

TEST(ParseDecimal, RefusesEverythingElse)
{
    const char* bad[] = {"", "abc", "1.2.3", "1e", "e5", "0x10", "inf", "nan", "1e999", "1,5", "1 2", "-", ".", "1d3"};
    for (const char* text : bad)
        EXPECT_FALSE(parseDecimal(text).has_value()) << "[" << text << "]";
}

// The separator of the locale the environment names, as the C library knows
// it: a comma for an installed German locale however it is named, a point
// for C and for a locale that is named but not installed.
TEST(UserDecimalSeparator, FollowsTheLocaleTheEnvironmentNames)
{
    const test::CommaLocale german; // LOCPATH and LC_ALL
    if (!german.ready())
        GTEST_SKIP() << test::CommaLocale::whyNot();
    const std::string installed = std::getenv("LOCPATH");
    const std::string nowhere = installed + "/none";
    const struct {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        const std::string* locpath;
        char expected;
    } cases[] = {
        {"de_DE.UTF-8", nullptr, nullptr, &installed, ','},
        {nullptr, "de_DE.UTF-8", "C", &installed, ','},
        {nullptr, nullptr, "de_DE.UTF-8", &installed, ','},
        {"C", "de_DE.UTF-8", nullptr, &installed, '.'},
        {"de_DE.UTF-8", nullptr, nullptr, &nowhere, '.'},
        {nullptr, nullptr, nullptr, &installed, '.'},
    };
    const auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    const char* lcNumeric = std::getenv("LC_NUMERIC");
    const char* lang = std::getenv("LANG");
    const std::string savedNumeric = lcNumeric ? lcNumeric : "";
    const std::string savedLang = lang ? lang : "";
    for (const auto& c : cases) {
        set("LC_ALL", c.lcAll);
        set("LC_NUMERIC", c.lcNumeric);
        set("LANG", c.lang);
        set("LOCPATH", c.locpath->c_str());
        EXPECT_EQ(userDecimalSeparator(), c.expected)
            << "LC_ALL=" << (c.lcAll ? c.lcAll : "") << " LC_NUMERIC=" << (c.lcNumeric ? c.lcNumeric : "")
            << " LANG=" << (c.lang ? c.lang : "") << " LOCPATH=" << *c.locpath;
    }
    set("LOCPATH", installed.c_str());
    set("LC_NUMERIC", lcNumeric ? savedNumeric.c_str() : nullptr);
    set("LANG", lang ? savedLang.c_str() : nullptr);
}

} // namespace
} // namespace lobex
