#pragma once
// Parts of the names of value-parameterized test cases, for the name
// generators of INSTANTIATE_TEST_SUITE_P. GoogleTest accepts only letters,
// digits and underscores in a case's name, and CTest lists each case under
// it. The name generators join these parts with underscores.

#include <cstdio>
#include <string>
#include <string_view>

namespace lobex::testName {

namespace detail {

inline bool isLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline void appendSeparator(std::string& name)
{
    if (!name.empty() && name.back() != '_')
        name += '_';
}

inline std::string finished(std::string name)
{
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? std::string("Empty") : name;
}

// The word for an ASCII character that is neither a letter nor a digit.
inline const char* characterWord(char c)
{
    switch (c) {
    case '\0': return "Nul";
    case '\t': return "Tab";
    case '\n': return "LF";
    case '\r': return "CR";
    case ' ': return "Blank";
    case '!': return "Exclamation";
    case '"': return "Quote";
    case '#': return "Hash";
    case '$': return "Dollar";
    case '%': return "Percent";
    case '&': return "Ampersand";
    case '\'': return "Apostrophe";
    case '(': return "LeftParenthesis";
    case ')': return "RightParenthesis";
    case '*': return "Star";
    case '+': return "Plus";
    case ',': return "Comma";
    case '-': return "Minus";
    case '.': return "Point";
    case '/': return "Slash";
    case ':': return "Colon";
    case ';': return "Semicolon";
    case '<': return "Less";
    case '=': return "Equals";
    case '>': return "Greater";
    case '?': return "Question";
    case '@': return "At";
    case '[': return "LeftBracket";
    case '\\': return "Backslash";
    case ']': return "RightBracket";
    case '^': return "Caret";
    case '_': return "Underscore";
    case '`': return "Backtick";
    case '{': return "LeftBrace";
    case '|': return "Bar";
    case '}': return "RightBrace";
    case '~': return "Tilde";
    default: return nullptr;
    }
}

} // namespace detail

// The words of a text: letters and digits kept, every run of other
// characters one underscore, except that a point before a digit is "Point"
// and a minus sign before a digit, after neither a letter nor a digit, is
// "Minus". "RMS: .501" becomes "RMS_Point501", "--rotate -360" becomes
// "rotate_Minus360"; a text without letters or digits becomes "Empty".
inline std::string text(std::string_view text)
{
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digitFollows = i + 1 < text.size() && detail::isDigit(text[i + 1]);
        if (detail::isLetterOrDigit(c))
            name += c;
        else if (c == '.' && digitFollows)
            name += "Point";
        else if (c == '-' && digitFollows && (i == 0 || !detail::isLetterOrDigit(text[i - 1]))) {
            detail::appendSeparator(name);
            name += "Minus";
        } else
            detail::appendSeparator(name);
    }
    return detail::finished(name);
}

// A number with up to 15 significant digits: "Minus" for its sign, "Point"
// for its decimal point, "e" and "Plus" or "Minus" for its exponent.
// -22.5 becomes "Minus22Point5", 1e-09 "1eMinus09", -0.0 "Minus0".
inline std::string number(double value)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.15g", value);
    std::string name;
    for (const char* c = digits; *c != '\0'; ++c) {
        if (*c == '-')
            name += "Minus";
        else if (*c == '+')
            name += "Plus";
        else if (*c == '.')
            name += "Point";
        else
            name += *c;
    }
    return name;
}

// A text where every character counts: letters and digits kept, every other
// character spelled as a word, the words joined by underscores.
// "/opt/a$b" becomes "Slash_opt_Slash_a_Dollar_b", " -5" becomes
// "Blank_Minus_5", "12.5\u00B0" becomes "12_Point_5_Degree"; other characters
// beyond ASCII are spelled as "U" and the hexadecimal code point; the empty
// text becomes "Empty".
inline std::string spelled(std::string_view text)
{
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (detail::isLetterOrDigit(c)) {
            if (i > 0 && !detail::isLetterOrDigit(text[i - 1]))
                detail::appendSeparator(name);
            name += c;
            continue;
        }
        detail::appendSeparator(name);
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            if (const char* word = detail::characterWord(c)) {
                name += word;
            } else {
                char code[8];
                std::snprintf(code, sizeof code, "U%04X", static_cast<unsigned>(byte));
                name += code;
            }
            continue;
        }
        // A UTF-8 sequence: its lead byte tells how many bytes follow.
        // A stray continuation byte stands for itself.
        std::size_t following = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        unsigned codePoint = byte >= 0xF0 ? byte & 0x07u
                             : byte >= 0xE0 ? byte & 0x0Fu
                             : byte >= 0xC0 ? byte & 0x1Fu
                                            : byte;
        while (following > 0 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            ++i;
            --following;
        }
        if (codePoint == 0xB0) {
            name += "Degree";
        } else {
            char code[16];
            std::snprintf(code, sizeof code, "U%04X", codePoint);
            name += code;
        }
    }
    return detail::finished(name);
}

} // namespace lobex::testName
