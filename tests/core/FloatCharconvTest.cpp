// The WebAssembly build's text <-> double conversions over the C library
// give the same text, the same end and the same error as std::to_chars and
// std::from_chars: on chosen cases (whole numbers such as 10 that fixed form
// writes shorter, exact large whole numbers, powers of two with their uneven
// neighbours, limits, non-finite values, malformed input) and on a large
// sample of doubles.
#include "core/FloatCharconv.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace lobex {
namespace {

std::string standardShortest(double value)
{
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string shimShortest(double value)
{
    std::array<char, 400> buffer{};
    const auto result = floatChars::shortest(buffer.data(), buffer.data() + buffer.size(), value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer.data(), result.ptr);
}

std::string standardScientific(double value, int precision)
{
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific, precision);
    return std::string(buffer.data(), result.ptr);
}

std::string shimScientific(double value, int precision)
{
    std::array<char, 400> buffer{};
    const auto result = floatChars::scientific(buffer.data(), buffer.data() + buffer.size(), value, precision);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer.data(), result.ptr);
}

// Both readers on one text: the same error, end and (when read) bits.
void expectSameReading(const std::string& text)
{
    double expected = 12345;
    double actual = 12345;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto want = std::from_chars(first, last, expected, std::chars_format::general);
    const auto got = floatChars::fromChars(first, last, actual);
    EXPECT_EQ(got.ec, want.ec) << "[" << text << "]";
    EXPECT_EQ(got.ptr - first, want.ptr - first) << "[" << text << "]";
    if (want.ec != std::errc())
        return;
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual) && std::signbit(actual) == std::signbit(expected)) << "[" << text << "]";
    } else {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected)) << "[" << text << "]";
    }
}

void expectSameWriting(double value)
{
    EXPECT_EQ(shimShortest(value), standardShortest(value)) << std::bit_cast<std::uint64_t>(value);
    EXPECT_EQ(shimScientific(value, 14), standardScientific(value, 14)) << std::bit_cast<std::uint64_t>(value);
}

const double chosenValues[] = {
    0.0, -0.0, 1, -1, 10, 100, 1000, 12345, 1e15, 1e16, 1e17, 1e20, 1e21, 1e22, 1e23, 1e100, 1e300,
    0.1, 0.5, 0.25, 1.5, 0.001, 1e-4, 1e-5, 1e-7, 0.3, 2.0 / 3, 1.0 / 3, 123.456, 0.853, 45.5, 359,
    1.2345678901234568e20, 9007199254740992.0, 9007199254740993.0, 18446744073709551616.0,
    123456789012345680000.0, 5e-324, 2.2250738585072014e-308, 2.2250738585072009e-308,
    std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
    std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::epsilon(),
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    9.5367431640625e-07, 1.7976931348623157e308, 4.35, 6.0221e23, 299792458, 1e-10, 0.01, 0.07,
};

TEST(FloatCharconvTest, ChosenValuesAreWrittenAsTheStandardWritesThem)
{
    for (double value : chosenValues) {
        expectSameWriting(value);
        expectSameWriting(-value);
        for (int precision : {0, 1, 5, 16, 17, 20})
            EXPECT_EQ(shimScientific(value, precision), standardScientific(value, precision)) << value;
    }
    EXPECT_EQ(shimShortest(10), "10");
    EXPECT_EQ(shimShortest(1e22), "1e+22");
}

TEST(FloatCharconvTest, PowersOfTwoAndTenAndTheirNeighboursAreWrittenAsTheStandardWritesThem)
{
    for (int exponent = -1074; exponent <= 1023; ++exponent) {
        const double power = std::ldexp(1.0, exponent);
        expectSameWriting(power);
        expectSameWriting(std::nextafter(power, 0.0));
        expectSameWriting(std::nextafter(power, HUGE_VAL));
    }
    for (int exponent = -323; exponent <= 308; ++exponent) {
        const double power = std::pow(10.0, exponent);
        expectSameWriting(power);
        expectSameWriting(std::nextafter(power, 0.0));
        expectSameWriting(std::nextafter(power, HUGE_VAL));
    }
}

// Random bit patterns over the whole range, whole numbers, and values of
// the size and few decimals that pattern files hold.
std::vector<double> sample()
{
    std::mt19937_64 random(20260102);
    std::vector<double> values;
    std::uniform_int_distribution<std::uint64_t> bits;
    while (values.size() < 100000) {
        const double value = std::bit_cast<double>(bits(random));
        if (std::isfinite(value))
            values.push_back(value);
    }
    std::uniform_int_distribution<std::int64_t> whole(-100000000, 100000000);
    for (int i = 0; i < 25000; ++i)
        values.push_back(static_cast<double>(whole(random)));
    std::uniform_int_distribution<int> thousandths(0, 2000000);
    for (int i = 0; i < 25000; ++i)
        values.push_back(thousandths(random) / 1000.0);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 25000; ++i)
        values.push_back(unit(random) * std::pow(10.0, static_cast<int>(i % 40) - 20));
    return values;
}

TEST(FloatCharconvTest, ALargeSampleIsWrittenAsTheStandardWritesIt)
{
    for (double value : sample())
        expectSameWriting(value);
}

TEST(FloatCharconvTest, ALargeSampleIsReadAsTheStandardReadsIt)
{
    for (double value : sample()) {
        expectSameReading(standardShortest(value));
        expectSameReading(standardScientific(value, 16));
        expectSameReading(standardScientific(value, 3));
    }
}

const char* const chosenTexts[] = {
    "0", "-0", "10", "1e1", "1E+01", "1.", ".5", "-.5", "1.5e", "1.5e+", "1.5e-3x", "2e308", "-2e308",
    "1e-400", "-1e-400", "4e-324", "2e-324", "3e-324", "1e-310", "0e999999", "0.0000e-99999",
    "inf", "-Inf", "INFINITY", "infinit", "nan", "-NaN", "nan(123abc)", "nan(", "nan(x y)", "",
    "-", "+1", " 1", "e5", ".", "-.", "0x1p3", "12abc", "1,5", "00012.5000", "1e+0000000000000000000001",
    "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497791",
    "2.4703282292062327e-324", "2.4703282292062328e-324", "0.1000000000000000055511151231257827",
};

TEST(FloatCharconvTest, ChosenTextsAreReadAsTheStandardReadsThem)
{
    for (const char* text : chosenTexts)
        expectSameReading(text);
}

TEST(FloatCharconvTest, ATooSmallBufferIsReportedLikeTheStandard)
{
    std::array<char, 3> buffer{};
    const auto result = floatChars::shortest(buffer.data(), buffer.data() + buffer.size(), 0.125);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer.data() + buffer.size());
}

} // namespace
} // namespace lobex
