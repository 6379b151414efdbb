#include "NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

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
std::optional<double> fromCleanText(const std::string& text)
{
    std::string_view view = text;
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value,
                                        std::chars_format::general);
    if (error != std::errc() || end != view.data() + view.size())
        return std::nullopt;
    return value;
}

// Digits of |value| with 15 significant digits and the power of ten of the
// first digit: 0.0625 gives "625000000000000" and -2.
struct SignificantDigits {
    std::string digits;
    int exponent = 0;
};

SignificantDigits significantDigits(double magnitude)
{
    std::array<char, 64> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                std::chars_format::scientific, 14);
    std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    SignificantDigits out;
    const auto e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (isDigit(c))
            out.digits.push_back(c);
    }
    std::string_view exponentText = text.substr(e + 1);
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), out.exponent);
    return out;
}

// Adds one to the last digit of a digit string; returns false when the
// carry runs out of the front (the caller then prepends a 1).
bool incrementDigits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == '9') {
            *it = '0';
        } else {
            ++*it;
            return true;
        }
    }
    return false;
}

} // namespace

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

std::string plainNumberText(double value, char decimalPoint)
{
    if (value == 0)
        return "0"; // also for -0
    std::array<char, 64> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::general, 15);
    std::string text(buffer.data(), result.ptr);
    for (char& c : text) {
        if (c == 'e')
            c = 'E';
        else if (c == '.')
            c = decimalPoint;
    }
    return text;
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

std::string fixedDecimalText(double value, int decimals, HalfRounding rounding, char decimalPoint)
{
    if (decimals < 0)
        decimals = 0;
    const auto count = static_cast<std::size_t>(decimals);
    if (!std::isfinite(value))
        return plainNumberText(value, decimalPoint);

    std::string integerPart;
    std::string fraction;
    if (value != 0) {
        const SignificantDigits sig = significantDigits(std::fabs(value));
        std::string digits = sig.digits;
        int pointPosition = sig.exponent + 1; // digits before the point
        if (pointPosition <= 0) {
            digits.insert(0, static_cast<std::size_t>(-pointPosition), '0');
            pointPosition = 0;
        } else if (static_cast<std::size_t>(pointPosition) > digits.size()) {
            digits.append(static_cast<std::size_t>(pointPosition) - digits.size(), '0');
        }
        integerPart = digits.substr(0, static_cast<std::size_t>(pointPosition));
        fraction = digits.substr(static_cast<std::size_t>(pointPosition));
    }

    if (fraction.size() <= count) {
        fraction.append(count - fraction.size(), '0');
    } else {
        const std::string rest = fraction.substr(count);
        fraction.resize(count);
        bool up = false;
        if (rest.front() > '5') {
            up = true;
        } else if (rest.front() == '5') {
            const bool exactHalf = rest.find_first_not_of('0', 1) == std::string::npos;
            if (!exactHalf || rounding == HalfRounding::awayFromZero) {
                up = true;
            } else {
                const std::string kept = integerPart + fraction;
                const char last = kept.empty() ? '0' : kept.back();
                up = ((last - '0') % 2) == 1;
            }
        }
        if (up) {
            std::string all = integerPart + fraction;
            if (!incrementDigits(all))
                all.insert(all.begin(), '1');
            integerPart = all.substr(0, all.size() - count);
            fraction = all.substr(all.size() - count);
        }
    }

    const auto firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
    const bool isZero = integerPart == "0" && fraction.find_first_not_of('0') == std::string::npos;

    std::string text;
    if (value < 0 && !isZero)
        text.push_back('-');
    text += integerPart;
    if (count > 0) {
        text.push_back(decimalPoint);
        text += fraction;
    }
    return text;
}

std::optional<double> parseDecimal(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool digits = false;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        bool exponentDigits = false;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            exponentDigits = true;
        }
        if (!exponentDigits)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    auto value = fromCleanText(std::string(text));
    if (value && !std::isfinite(*value))
        return std::nullopt;
    return value;
}

} // namespace lobex
