#pragma once
// Outside text (file names, bytes of a file, texts of a server) made safe to
// show in a message: on a terminal, in a log or in a message box.

#include <string>
#include <string_view>

namespace lobex {

// The text with every control character written as \xNN: C0 (00-1F), DEL
// (7F) and C1 (U+0080-U+009F, by its code point), and every byte that is not
// part of valid UTF-8 by its own value. The invisible characters that change
// how the text around them is shown (bidirectional overrides such as U+202E,
// zero-width characters such as U+200B, the byte order mark) are written as
// \uNNNN. Valid printable UTF-8 stays as it is.
// Applying it twice gives the same text as applying it once.
std::string safeMessageText(std::string_view text);

// A file name for a message: made safe as above and put in double quotation
// marks, so that blanks at either end and an empty name are visible. A name
// longer than 320 bytes once made safe shows its start and end around an
// ellipsis, followed by (cut from N bytes).
std::string quotedName(std::string_view name);

// A file name for a report line ("wrote WXYZ1234h.csv"): as it is when it is
// plain (not empty, at most 320 bytes, no blank, quotation mark, backslash
// or control character), otherwise quoted as above.
std::string plainOrQuotedName(std::string_view name);

} // namespace lobex
