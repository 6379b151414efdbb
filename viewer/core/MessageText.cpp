#include "MessageText.h"

namespace lobex {

namespace {

void appendEscaped(std::string& out, unsigned value)
{
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\x";
    out.push_back(digits[(value >> 4) & 0xF]);
    out.push_back(digits[value & 0xF]);
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at the start of text and its code
// point; 0 when the first byte does not start one (overlong forms,
// surrogates and code points above U+10FFFF are not valid).
std::size_t validSequence(std::string_view text, char32_t& code)
{
    const auto first = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (first < 0x80) {
        code = first;
        return 1;
    }
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        code = first & 0x1F;
        minimum = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        code = first & 0x0F;
        minimum = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        code = first & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isContinuation(byte))
            return 0;
        code = (code << 6) | (byte & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string safeMessageText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t code = 0;
        const std::size_t length = validSequence(text, code);
        if (length == 0) {
            appendEscaped(out, static_cast<unsigned char>(text[0]));
            text.remove_prefix(1);
            continue;
        }
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            appendEscaped(out, static_cast<unsigned>(code));
        else
            out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}

std::string quotedName(std::string_view name)
{
    return "\"" + safeMessageText(name) + "\"";
}

std::string plainOrQuotedName(std::string_view name)
{
    const bool plain = !name.empty() && name.find_first_of(" \"'\\`$") == std::string_view::npos &&
                       safeMessageText(name) == name;
    return plain ? std::string(name) : quotedName(name);
}

} // namespace lobex
