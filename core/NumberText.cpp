#include "NumberText.h"

#include "FloatCharconv.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace lobex {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Parses a cleaned number text (sign, digits, point, exponent, no blanks) in
// a locale-independent way.
std::optional<double> fromCleanText(std::string_view view)
{
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    double value = 0;
    auto [end, error] = fromCharsGeneral(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size())
        return std::nullopt;
    return value;
}

constexpr std::array<double, 23> powersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

constexpr std::uint64_t smallestMantissa = 100000000000000ULL; // 10^14
constexpr std::uint64_t mantissaLimit = 1000000000000000ULL;   // 10^15

constexpr std::array<std::uint64_t, 16> integerPowersOfTen = {
    1ULL,           10ULL,           100ULL,           1000ULL,           10000ULL,           100000ULL,
    1000000ULL,     10000000ULL,     100000000ULL,     1000000000ULL,     10000000000ULL,     100000000000ULL,
    1000000000000ULL, 10000000000000ULL, 100000000000000ULL, 1000000000000000ULL,
};

// A positive finite magnitude written with 15 significant digits: the
// magnitude is mantissa * 10^(exponent - 14), mantissa in [10^14, 10^15).
struct Decimal15 {
    std::uint64_t mantissa = 0;
    int exponent = 0;
};

// Correctly rounded through to_chars: the reference for every case.
Decimal15 decimal15Exact(double magnitude)
{
    std::array<char, 64> buffer{};
    auto result = toCharsScientific(buffer.data(), buffer.data() + buffer.size(), magnitude, 14);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    Decimal15 out;
    const auto e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (isDigit(c))
            out.mantissa = out.mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    }
    std::string_view exponentText = text.substr(e + 1);
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), out.exponent);
    return out;
}

// The magnitude times an exact power of ten is rounded once, to within 1/16
// of a unit below 10^15; unless that product lies near a half, rounding it
// gives the correctly rounded mantissa. Near a half, and outside the range
// of exact powers, the exact conversion decides.
Decimal15 decimal15(double magnitude)
{
    // First guess from the binary exponent; the loop corrects it by one.
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    int exponent = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int scale = 14 - exponent;
        if (scale < 0 || scale >= static_cast<int>(powersOfTen.size()))
            break;
        const double product = magnitude * powersOfTen[static_cast<std::size_t>(scale)];
        if (product >= 1e15) {
            ++exponent;
            continue;
        }
        if (product < 1e14) {
            --exponent;
            continue;
        }
        const double whole = std::floor(product);
        const double fraction = product - whole;
        if (std::fabs(fraction - 0.5) < 0.125)
            break;
        Decimal15 out{static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0), exponent};
        if (out.mantissa == mantissaLimit) {
            out.mantissa = smallestMantissa;
            ++out.exponent;
        }
        return out;
    }
    return decimal15Exact(magnitude);
}

void appendUnsigned(std::string& out, std::uint64_t value)
{
    std::array<char, 24> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// The decimal separator a locale names, when it is a single visible
// character other than a digit.
char usableSeparator(const char* separator)
{
    if (separator != nullptr && std::strlen(separator) == 1 && separator[0] > ' ' && separator[0] < 127 &&
        !isDigit(separator[0]))
        return separator[0];
    return '.';
}

#ifdef __EMSCRIPTEN__
// In the browser the C library knows no locale: the separator is the one the
// browser's own number formatting uses for the user's languages (Node, which
// has no navigator, takes its default locale from the environment).
EM_JS(char*, browserDecimalSeparator, (), {
    var separator = ".";
    try {
        var languages = typeof navigator !== "undefined" ? navigator.languages : undefined;
        var parts = new Intl.NumberFormat(languages).formatToParts(1.5);
        for (var i = 0; i < parts.length; ++i)
            if (parts[i].type === "decimal")
                separator = parts[i].value;
    } catch (error) {
    }
    var length = lengthBytesUTF8(separator) + 1;
    var text = _malloc(length);
    stringToUTF8(separator, text, length);
    return text;
});
#endif

} // namespace

char userDecimalSeparator()
{
#ifdef __EMSCRIPTEN__
    char* separator = browserDecimalSeparator();
    const char result = usableSeparator(separator);
    std::free(separator);
    return result;
#else
    // A locale object of its own: the answer does not depend on whether, or
    // how, the program has set its global locale.
    const locale_t numeric = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr))
        return '.';
    const char result = usableSeparator(::nl_langinfo_l(RADIXCHAR, numeric));
    ::freelocale(numeric);
    return result;
#endif
}

double leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    std::string clean;
    skipBlanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        clean.push_back(text[i]);
        ++i;
    }
    bool mantissaDigits = false;
    bool pointSeen = false;
    while (true) {
        skipBlanks();
        if (i >= text.size())
            break;
        const char c = text[i];
        if (isDigit(c)) {
            clean.push_back(c);
            mantissaDigits = true;
            ++i;
        } else if (c == '.' && !pointSeen) {
            clean.push_back(c);
            pointSeen = true;
            ++i;
        } else {
            break;
        }
    }
    if (!mantissaDigits)
        return 0;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        auto skipBlanksAt = [&] {
            while (j < text.size() && isBlank(text[j]))
                ++j;
        };
        skipBlanksAt();
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exponent.push_back(text[j]);
            ++j;
        }
        bool exponentDigits = false;
        while (true) {
            skipBlanksAt();
            if (j >= text.size() || !isDigit(text[j]))
                break;
            exponent.push_back(text[j]);
            exponentDigits = true;
            ++j;
        }
        if (exponentDigits)
            clean += exponent;
    }
    // A number beyond the range of a double is no usable number.
    return fromCleanText(clean).value_or(0);
}

void appendPlainNumber(std::string& out, double value, char decimalPoint)
{
    if (value == 0) {
        out.push_back('0'); // also for -0
        return;
    }
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
        return;
    }
    const Decimal15 decimal = decimal15(std::fabs(value));
    std::array<char, 24> digits{};
    const char* const first = digits.data();
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), decimal.mantissa).ptr;
    while (end > first + 1 && end[-1] == '0')
        --end;
    const auto significant = static_cast<std::size_t>(end - first);
    const int exponent = decimal.exponent;

    if (value < 0)
        out.push_back('-');
    if (exponent < -4 || exponent >= 15) {
        // Exponent form: "1E-09", "7.6E-05", "1.5E+100".
        out.push_back(*first);
        if (significant > 1) {
            out.push_back(decimalPoint);
            out.append(first + 1, end);
        }
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            out.push_back('0');
        appendUnsigned(out, static_cast<std::uint64_t>(magnitude));
    } else if (exponent < 0) {
        out.push_back('0');
        out.push_back(decimalPoint);
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(first, end);
    } else {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (significant <= integerDigits) {
            out.append(first, end);
            out.append(integerDigits - significant, '0');
        } else {
            out.append(first, first + integerDigits);
            out.push_back(decimalPoint);
            out.append(first + integerDigits, end);
        }
    }
}

std::string plainNumberText(double value, char decimalPoint)
{
    std::string text;
    appendPlainNumber(text, value, decimalPoint);
    return text;
}

std::string degreesInWords(double value)
{
    return plainNumberText(value) + (value == 1 || value == -1 ? " degree" : " degrees");
}

std::string blankLedNumberText(double value, char decimalPoint)
{
    std::string text = plainNumberText(value, decimalPoint);
    const bool negative = !text.empty() && text.front() == '-';
    const std::size_t digitsStart = negative ? 1 : 0;
    if (text.size() > digitsStart + 1 && text[digitsStart] == '0' && text[digitsStart + 1] == decimalPoint)
        text.erase(digitsStart, 1);
    if (!negative)
        text.insert(text.begin(), ' ');
    return text;
}

void appendFixedDecimal(std::string& out, double value, int decimals, HalfRounding rounding,
                        char decimalPoint)
{
    if (decimals < 0)
        decimals = 0;
    if (!std::isfinite(value)) {
        appendPlainNumber(out, value, decimalPoint);
        return;
    }
    const auto count = static_cast<std::size_t>(decimals);

    // The value times 10^decimals, rounded to a whole number: its digits, or
    // a mantissa followed by that many zeros for values beyond 15 digits.
    std::uint64_t kept = 0;
    std::size_t trailingZeros = 0;
    if (value != 0) {
        Decimal15 decimal = decimal15(std::fabs(value));
        // The largest doubles round up past the largest double at 15
        // digits, and such a text would not read back; they are written
        // rounded down instead.
        constexpr std::uint64_t largestMantissa = 179769313486231;
        if (decimal.exponent == 308 && decimal.mantissa > largestMantissa)
            decimal.mantissa = largestMantissa;
        const int dropped = 14 - decimal.exponent - decimals; // mantissa digits behind the last kept one
        if (dropped <= 0) {
            kept = decimal.mantissa;
            trailingZeros = static_cast<std::size_t>(-dropped);
        } else if (dropped <= 15) {
            const std::uint64_t divisor = integerPowersOfTen[static_cast<std::size_t>(dropped)];
            kept = decimal.mantissa / divisor;
            const std::uint64_t rest = decimal.mantissa % divisor;
            const std::uint64_t half = divisor / 2;
            if (rest > half || (rest == half && (rounding == HalfRounding::awayFromZero || kept % 2 == 1)))
                ++kept;
        }
        // More dropped digits than the mantissa has: below half a unit, 0.
    }
    std::array<char, 24> buffer{};
    const char* const first = buffer.data();
    const char* const end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), kept).ptr;
    const std::size_t digitCount = static_cast<std::size_t>(end - first) + trailingZeros;
    const std::size_t leadingZeros = digitCount < count + 1 ? count + 1 - digitCount : 0;

    if (value < 0 && kept != 0)
        out.push_back('-');
    const std::size_t integerDigits = leadingZeros + digitCount - count;
    // Leading zeros, the digits of the whole number, its trailing zeros, with
    // the point in place before the last `count` of them.
    std::size_t written = 0;
    const auto put = [&](char c) {
        if (written == integerDigits && count > 0)
            out.push_back(decimalPoint);
        out.push_back(c);
        ++written;
    };
    for (std::size_t i = 0; i < leadingZeros; ++i)
        put('0');
    for (const char* c = first; c != end; ++c)
        put(*c);
    for (std::size_t i = 0; i < trailingZeros; ++i)
        put('0');
}

std::string fixedDecimalText(double value, int decimals, HalfRounding rounding, char decimalPoint)
{
    std::string text;
    appendFixedDecimal(text, value, decimals, rounding, decimalPoint);
    return text;
}

std::optional<double> parseDecimal(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // The significant digits as a whole number (while they fit) and the
    // power of ten that scales it.
    std::uint64_t mantissa = 0;
    int significantDigits = 0;
    int scale = 0;
    bool digits = false;
    const auto takeDigit = [&](char c, bool afterPoint) {
        digits = true;
        if (mantissa == 0 && c == '0') {
            if (afterPoint)
                --scale;
            return;
        }
        if (significantDigits < 19) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            ++significantDigits;
            if (afterPoint)
                --scale;
        } else {
            significantDigits = 20; // too many for the quick path
        }
    };
    while (i < text.size() && isDigit(text[i]))
        takeDigit(text[i++], false);
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            takeDigit(text[i++], true);
    }
    if (!digits)
        return std::nullopt;
    int exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        const bool negativeExponent = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        bool exponentDigits = false;
        while (i < text.size() && isDigit(text[i])) {
            if (exponent < 100000)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
            exponentDigits = true;
        }
        if (!exponentDigits)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != text.size())
        return std::nullopt;

    // Up to 15 digits and a power of ten that a double holds exactly: one
    // correctly rounded multiplication or division gives the value.
    const int power = scale + exponent;
    if (significantDigits <= 15 && power >= -22 && power <= 22) {
        double value = static_cast<double>(mantissa);
        if (power < 0)
            value /= powersOfTen[static_cast<std::size_t>(-power)];
        else
            value *= powersOfTen[static_cast<std::size_t>(power)];
        return negative ? -value : value;
    }
    auto value = fromCleanText(text);
    if (value && !std::isfinite(*value))
        return std::nullopt;
    return value;
}

} // namespace lobex
