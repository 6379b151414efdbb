#include "ItemReader.h"

#include "FormatText.h"
#include "text/MessageText.h"

namespace lobex::items {

namespace {

constexpr std::size_t quotedItemLength = 40;

} // namespace

std::string quoted(std::string_view item)
{
    std::string text = safeMessageText(windows1252ToUtf8(item.substr(0, quotedItemLength)));
    if (item.size() > quotedItemLength)
        text += "...";
    return "\"" + text + "\"";
}

std::string where(const Item& item)
{
    return "item " + std::to_string(item.number) + " (line " + std::to_string(item.line) + ")";
}

} // namespace lobex::items
