#pragma once
// The value part of the viewer's own .fig and plain .pat files: items
// separated by commas or line ends, with where each one stands, for the
// readers and the format detection.

#include <cstddef>
#include <string>
#include <string_view>

namespace lobex::items {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// One item of the value part: its text, its number counted from the first
// item after the header block, and the line it starts on.
struct Item {
    std::string_view text;
    int number = 0;
    int line = 0;
};

// Splits bytes into items: separated by commas or line ends (a line end
// right after an item belongs to it), blanks around an item ignored, an item
// in double quotation marks taken without them.
class ItemReader {
public:
    ItemReader(std::string_view bytes, std::size_t position, int line)
        : bytes_(bytes), position_(position), line_(line)
    {
    }

    bool atEnd() const { return position_ >= bytes_.size(); }
    int itemsRead() const { return itemNumber_; }
    int lastLine() const { return lastLine_; }

    Item next()
    {
        Item item;
        item.number = ++itemNumber_;
        item.line = line_;
        lastLine_ = line_;
        while (position_ < bytes_.size() && isBlank(bytes_[position_]))
            ++position_;
        if (position_ < bytes_.size() && bytes_[position_] == '"') {
            const std::size_t start = ++position_;
            while (position_ < bytes_.size() && !isDelimiter(bytes_[position_], true))
                ++position_;
            item.text = bytes_.substr(start, position_ - start);
            if (position_ < bytes_.size() && bytes_[position_] == '"')
                ++position_;
            // Anything between the closing quotation mark and the separator
            // is not part of the item.
            while (position_ < bytes_.size() && !isDelimiter(bytes_[position_], false))
                ++position_;
        } else {
            const std::size_t start = position_;
            while (position_ < bytes_.size() && !isDelimiter(bytes_[position_], false))
                ++position_;
            std::string_view text = bytes_.substr(start, position_ - start);
            while (!text.empty() && isBlank(text.back()))
                text.remove_suffix(1);
            item.text = text;
        }
        consumeDelimiter();
        return item;
    }

private:
    static bool isDelimiter(char c, bool inQuotes)
    {
        if (c == '\r' || c == '\n')
            return true;
        return inQuotes ? c == '"' : c == ',';
    }

    void consumeDelimiter()
    {
        if (position_ >= bytes_.size())
            return;
        const char c = bytes_[position_++];
        if (c == '\r') {
            if (position_ < bytes_.size() && bytes_[position_] == '\n')
                ++position_;
            ++line_;
        } else if (c == '\n') {
            ++line_;
        }
    }

    std::string_view bytes_;
    std::size_t position_;
    int line_;
    int itemNumber_ = 0;
    int lastLine_ = 0;
};

// An item for a message: UTF-8, control characters escaped, cut after 40
// characters, in double quotation marks.
std::string quoted(std::string_view item);

// "item N (line L)".
std::string where(const Item& item);

} // namespace lobex::items
