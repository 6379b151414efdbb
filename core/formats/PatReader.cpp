#include "OwnFormatReaders.h"

#include "ItemReader.h"
#include "core/NumberText.h"

#include <optional>

namespace lobex {

namespace {

using items::Item;
using items::ItemReader;
using items::quoted;
using items::where;

constexpr std::size_t azimuthCount = 360;

} // namespace

// A plain .pat file as its reader takes it: 360 items that are numbers or
// empty.
bool looksLikePat(std::string_view bytes)
{
    ItemReader reader(bytes, 0, 1);
    for (std::size_t i = 0; i < azimuthCount; ++i) {
        if (reader.atEnd())
            return false;
        const Item item = reader.next();
        if (!item.text.empty() && !parseDecimal(item.text))
            return false;
    }
    return true;
}

LoadResult readPat(std::string_view bytes, const std::string& shownName, const PatternDocument& previous)
{
    PatternDocument document = previous;
    ItemReader reader(bytes, 0, 1);
    for (std::size_t i = 0; i < azimuthCount; ++i) {
        if (reader.atEnd()) {
            std::string message = shownName + ": the file ends after " + std::to_string(i) +
                                  " values; a .pat file holds 360, one per degree";
            if (i > 0)
                message += " (last item on line " + std::to_string(reader.lastLine()) + ")";
            return LoadError{message};
        }
        const Item item = reader.next();
        if (item.text.empty()) {
            document.horizontalField[i] = 0;
            continue;
        }
        const std::optional<double> value = parseDecimal(item.text);
        if (!value)
            return LoadError{shownName + ": " + where(item) + " is not a number: " + quoted(item.text)};
        document.horizontalField[i] = *value;
    }
    for (std::size_t i = 0; i < azimuthCount; ++i)
        document.verticalField[i] = patVerticalPlaceholder;
    document.justRotated = false;
    SourceFacts facts;
    facts.format = SourceFormat::pat;
    facts.horizontalFound = true;
    return LoadSuccess{std::move(document), PatternFileKind::pat, false, facts};
}

} // namespace lobex
