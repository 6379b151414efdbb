#include "HeaderText.h"

namespace lobex {

std::string withoutControlCharacters(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // A tab separates the column titles of a header line; it is kept.
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
            continue;
        // U+0080..U+009F are C2 80..C2 9F in UTF-8.
        if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            ++i;
            continue;
        }
        out.push_back(utf8[i]);
    }
    return out;
}

namespace {

// The same in place: a header text may be megabytes long, and a text
// without control characters (nearly every one) is left as it is.
void removeControlCharacters(std::string& text)
{
    const auto isControl = [](unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; };
    bool any = false;
    for (std::size_t i = 0; i < text.size() && !any; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        any = isControl(byte) || (byte == 0xC2 && i + 1 < text.size() &&
                                  static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                                  static_cast<unsigned char>(text[i + 1]) <= 0x9F);
    }
    if (any)
        text = withoutControlCharacters(text);
}

} // namespace

void cleanHeaderTexts(ImportedPattern& pattern)
{
    for (std::string* text : {&pattern.name, &pattern.maker, &pattern.frequency, &pattern.comment,
                              &pattern.antenna.maker, &pattern.antenna.model, &pattern.antenna.polarization})
        removeControlCharacters(*text);
    for (auto& [key, value] : pattern.facts.headerFields) {
        removeControlCharacters(key);
        removeControlCharacters(value);
    }
}

} // namespace lobex
