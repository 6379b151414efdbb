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

void cleanHeaderTexts(ImportedPattern& pattern)
{
    for (std::string* text : {&pattern.name, &pattern.maker, &pattern.frequency, &pattern.comment,
                              &pattern.antenna.maker, &pattern.antenna.model, &pattern.antenna.polarization,
                              &pattern.antenna.comments})
        *text = withoutControlCharacters(*text);
    for (auto& [key, value] : pattern.facts.headerFields) {
        key = withoutControlCharacters(key);
        value = withoutControlCharacters(value);
    }
}

} // namespace lobex
