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

// Characters that change how the text around them is shown without being
// seen themselves: the bidirectional overrides, embeddings and isolates,
// the zero-width characters and the byte order mark.
bool isInvisibleFormatCharacter(char32_t code)
{
    return code == 0x061C || (code >= 0x200B && code <= 0x200F) || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2060 && code <= 0x2064) || (code >= 0x2066 && code <= 0x2069) || code == 0xFEFF;
}

void appendCodePoint(std::string& out, char32_t code)
{
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(digits[(code >> shift) & 0xF]);
}

// How long one outside text in a message may be, and how much of its start
// and end is shown when it is longer.
constexpr std::size_t longestShownText = 320;
constexpr std::size_t shownStart = 200;
constexpr std::size_t shownEnd = 80;

// The start of text, at most bytes long, not ending inside a character.
std::size_t cutBefore(std::string_view text, std::size_t bytes)
{
    while (bytes > 0 && bytes < text.size() && isContinuation(static_cast<unsigned char>(text[bytes])))
        --bytes;
    return bytes;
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
        else if (isInvisibleFormatCharacter(code))
            appendCodePoint(out, code);
        else
            out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}

std::string quotedName(std::string_view name)
{
    const std::string safe = safeMessageText(name);
    if (safe.size() <= longestShownText)
        return "\"" + safe + "\"";
    // A start and an end are enough to tell a text; the rest would only
    // bury the message.
    const std::string_view all = safe;
    const std::size_t start = cutBefore(all, shownStart);
    std::size_t end = all.size() - shownEnd;
    while (end < all.size() && isContinuation(static_cast<unsigned char>(all[end])))
        ++end;
    return "\"" + std::string(all.substr(0, start)) + "\u2026" + std::string(all.substr(end)) + "\" (cut from " +
           std::to_string(name.size()) + " bytes)";
}

std::string plainOrQuotedName(std::string_view name)
{
    const bool plain = !name.empty() && name.size() <= longestShownText &&
                       name.find_first_of(" \"'\\`$") == std::string_view::npos && safeMessageText(name) == name;
    return plain ? std::string(name) : quotedName(name);
}

} // namespace lobex
