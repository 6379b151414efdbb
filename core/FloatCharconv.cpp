#include "FloatCharconv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace lobex::floatChars {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithNoCase(const char* first, const char* last, const char* word)
{
    const std::size_t length = std::strlen(word);
    if (static_cast<std::size_t>(last - first) < length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (lower(first[i]) != word[i])
            return false;
    return true;
}

std::to_chars_result put(char* first, char* last, const std::string& text)
{
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The value with `digits` significant digits in exponent form, as the C
// library rounds it (to nearest, exactly).
std::string exponentForm(double value, int digits)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    return buffer;
}

bool readsBackAs(const std::string& text, double value)
{
    return std::strtod(text.c_str(), nullptr) == value;
}

// The other neighbour of the value among the numbers of the same digit
// count: the exponent form with its last digit moved one unit away from the
// value (the C library gave the nearer neighbour).
std::string otherNeighbour(const std::string& text, double value)
{
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    int exponent = std::atoi(text.c_str() + e + 1);
    const bool negative = mantissa.front() == '-';
    const double nearer = std::strtod(text.c_str(), nullptr);
    const bool up = std::fabs(nearer) < std::fabs(value); // away from zero
    std::size_t i = mantissa.size();
    if (up) {
        while (i-- > 0) {
            if (!isDigit(mantissa[i]))
                continue;
            if (mantissa[i] != '9') {
                ++mantissa[i];
                break;
            }
            mantissa[i] = '0';
        }
        if (i == static_cast<std::size_t>(-1) || !isDigit(mantissa[i])) {
            // 9.99 became 0.00: the next power of ten.
            const std::size_t lead = negative ? 1 : 0;
            mantissa[lead] = '1';
            ++exponent;
        }
    } else {
        while (i-- > 0) {
            if (!isDigit(mantissa[i]))
                continue;
            if (mantissa[i] != '0') {
                --mantissa[i];
                break;
            }
            mantissa[i] = '9';
        }
        const std::size_t lead = negative ? 1 : 0;
        if (mantissa[lead] == '0') {
            // 1.00 became 0.99: one digit more below the power of ten; that
            // number is longer, so it is no candidate of this digit count.
            return {};
        }
    }
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%+03d", exponent);
    return mantissa + exponentText;
}

// The shortest significant digits (no trailing zero) that read back as the
// positive finite value, and the decimal exponent of the first one. Of two
// candidates of one length the nearer wins, as in the standard library.
void shortestDigits(double value, std::string& digits, int& exponent)
{
    for (int count = 1; count <= 17; ++count) {
        std::string text = exponentForm(value, count);
        if (!readsBackAs(text, value)) {
            text = otherNeighbour(text, value);
            if (text.empty() || !readsBackAs(text, value))
                continue;
        }
        const std::size_t e = text.find('e');
        digits.clear();
        for (std::size_t i = 0; i < e; ++i)
            if (isDigit(text[i]))
                digits.push_back(text[i]);
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        exponent = std::atoi(text.c_str() + e + 1);
        return;
    }
    // 17 digits always read back; never reached.
    digits = "0";
    exponent = 0;
}

std::string nonFinite(double value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

} // namespace

std::to_chars_result shortest(char* first, char* last, double value)
{
    if (!std::isfinite(value))
        return put(first, last, nonFinite(value));
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0)
        return put(first, last, sign + "0");
    std::string digits;
    int exponent = 0;
    shortestDigits(std::fabs(value), digits, exponent);
    const auto count = static_cast<int>(digits.size());

    // Exponent form: d[.ddd]e±XX.
    std::string scientificText = digits.substr(0, 1);
    if (count > 1)
        scientificText += "." + digits.substr(1);
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%+03d", exponent);
    scientificText += exponentText;

    // Fixed form: a whole number beyond its shortest digits is written with
    // its exact digits, as printf writes it.
    std::string fixedText;
    if (exponent >= 0 && count <= exponent + 1) {
        const std::size_t fixedLength = static_cast<std::size_t>(exponent) + 1;
        if (fixedLength <= scientificText.size()) {
            char buffer[400];
            std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(value));
            fixedText = buffer;
        }
    } else if (exponent >= 0) {
        fixedText = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                    digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
        fixedText = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    if (!fixedText.empty() && fixedText.size() <= scientificText.size())
        return put(first, last, sign + fixedText);
    return put(first, last, sign + scientificText);
}

std::to_chars_result scientific(char* first, char* last, double value, int precision)
{
    if (!std::isfinite(value))
        return put(first, last, nonFinite(value));
    if (precision < 0)
        precision = 6;
    std::string text(static_cast<std::size_t>(precision) + 32, '\0');
    const int length = std::snprintf(text.data(), text.size(), "%.*e", precision, value);
    text.resize(static_cast<std::size_t>(length));
    return put(first, last, text);
}

std::from_chars_result fromChars(const char* first, const char* last, double& value)
{
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative)
        ++p;
    // Infinity and NaN.
    if (startsWithNoCase(p, last, "inf")) {
        const char* end = p + (startsWithNoCase(p, last, "infinity") ? 8 : 3);
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {end, std::errc()};
    }
    if (startsWithNoCase(p, last, "nan")) {
        const char* end = p + 3;
        if (end != last && *end == '(') {
            const char* q = end + 1;
            while (q != last && (isDigit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_'))
                ++q;
            if (q != last && *q == ')')
                end = q + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return {end, std::errc()};
    }
    // Digits, point, digits, then an exponent only when digits follow it.
    bool digits = false;
    bool nonZero = false;
    while (p != last && isDigit(*p)) {
        digits = true;
        nonZero = nonZero || *p != '0';
        ++p;
    }
    if (p != last && *p == '.') {
        ++p;
        while (p != last && isDigit(*p)) {
            digits = true;
            nonZero = nonZero || *p != '0';
            ++p;
        }
    }
    if (!digits)
        return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-'))
            ++q;
        if (q != last && isDigit(*q)) {
            while (q != last && isDigit(*q))
                ++q;
            p = q;
        }
    }
    // strtod reads the checked text whole: it needs a terminated copy.
    const std::string text(first, p);
    errno = 0;
    const double parsed = std::strtod(text.c_str(), nullptr);
    if (std::isinf(parsed) || (parsed == 0 && nonZero))
        return {p, std::errc::result_out_of_range};
    value = parsed;
    return {p, std::errc()};
}

} // namespace lobex::floatChars
