// Outside text in messages: control characters and bytes that are not UTF-8
// are shown as \xNN, invisible characters that reorder or hide text as
// \uNNNN, printable text stays as it is, and file names are quoted so that
// blanks at their ends can be seen, and cut, saying so, when very long.
#include "text/MessageText.h"

#include <gtest/gtest.h>

#include <string>

namespace lobex {
namespace {

using namespace std::string_literals;

std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

struct SafeTextCase {
    const char* name;
    std::string input;
    std::string shown;
};

class SafeMessageText : public testing::TestWithParam<SafeTextCase> {};

TEST_P(SafeMessageText, EscapesControlsAndInvalidBytes)
{
    EXPECT_EQ(safeMessageText(GetParam().input), GetParam().shown);
}

TEST_P(SafeMessageText, LeavesNoControlByteAndIsStableWhenAppliedTwice)
{
    const std::string shown = safeMessageText(GetParam().input);
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << shown;
    }
    EXPECT_EQ(safeMessageText(shown), shown);
}

const SafeTextCase safeTextCases[] = {
    {"PlainAscii", "leg-mount.fig: item 3", "leg-mount.fig: item 3"},
    {"PrintableUtf8", "Zürich 30\xC2\xB0 \xE2\x82\xAC", "Zürich 30\xC2\xB0 \xE2\x82\xAC"},
    {"TerminalTitle", "\x1B]0;PWNED\x07", "\\x1b]0;PWNED\\x07"},
    {"ClearScreen", "\x1B[2Jx", "\\x1b[2Jx"},
    {"NulByte", "a\0b"s, "a\\x00b"},
    {"CarriageReturnAndLineFeed", "ok\rfake\n", "ok\\x0dfake\\x0a"},
    {"Tab", "a\tb", "a\\x09b"},
    {"Delete", "a\x7F", "a\\x7f"},
    {"C1ControlCodePoints", "\xC2\x85\xC2\x9B" "31m", "\\x85\\x9b31m"},
    {"LoneC1Byte", "\x9B" "2J", "\\x9b2J"},
    {"TruncatedSequence", "ab\xE2\x82", "ab\\xe2\\x82"},
    {"OverlongSlash", "\xC0\xAF", "\\xc0\\xaf"},
    {"Surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
    {"AboveUnicode", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"FourByteCharacter", "\xF0\x9F\x93\xA1", "\xF0\x9F\x93\xA1"},
    {"RightToLeftOverride", "evil\xE2\x80\xAEgif.fig", "evil\\u202egif.fig"},
    {"ZeroWidthSpace", "WX\xE2\x80\x8BYZ", "WX\\u200bYZ"},
    {"IsolatesAndByteOrderMark", "\xE2\x81\xA6" "a\xE2\x81\xA9\xEF\xBB\xBF", "\\u2066a\\u2069\\ufeff"},
    {"Empty", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, SafeMessageText, testing::ValuesIn(safeTextCases),
                         [](const testing::TestParamInfo<SafeTextCase>& param) { return std::string(param.param.name); });

struct QuotedNameCase {
    const char* name;
    std::string fileName;
    std::string shown;
};

class QuotedName : public testing::TestWithParam<QuotedNameCase> {};

TEST_P(QuotedName, QuotesAndEscapes)
{
    EXPECT_EQ(quotedName(GetParam().fileName), GetParam().shown);
}

const QuotedNameCase quotedNameCases[] = {
    {"Plain", "examples/leg-mount.fig", "\"examples/leg-mount.fig\""},
    {"TrailingBlank", "a.fig ", "\"a.fig \""},
    {"LeadingBlank", " a.fig", "\" a.fig\""},
    {"Empty", "", "\"\""},
    {"EscapeInName", "x\x1B[2J.pat", "\"x\\x1b[2J.pat\""},
    {"Latin1Name", "caf\xE9.fig", "\"caf\\xe9.fig\""},
    {"LongestShownWhole", std::string(320, 'n'), "\"" + std::string(320, 'n') + "\""},
    {"LongerIsCutAndSaysSo", std::string(200, 'a') + std::string(1000, 'b') + std::string(80, 'z'),
     "\"" + std::string(200, 'a') + "\u2026" + std::string(80, 'z') + "\" (cut from 1280 bytes)"},
    {"CutNeverSplitsACharacter", std::string(199, 'a') + repeated("\xC3\xA9", 150) + "end",
     "\"" + std::string(199, 'a') + "\u2026" + repeated("\xC3\xA9", 38) + "end\" (cut from 502 bytes)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, QuotedName, testing::ValuesIn(quotedNameCases),
                         [](const testing::TestParamInfo<QuotedNameCase>& param) { return std::string(param.param.name); });

// Report lines show a plain name as it is and quote any other as above.
class PlainOrQuotedName : public testing::TestWithParam<QuotedNameCase> {};

TEST_P(PlainOrQuotedName, QuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(plainOrQuotedName(GetParam().fileName), GetParam().shown);
}

const QuotedNameCase plainOrQuotedCases[] = {
    {"Plain", "out/WXYZ1234h.csv", "out/WXYZ1234h.csv"},
    {"Utf8", "caf\xC3\xA9.csv", "caf\xC3\xA9.csv"},
    {"Blank", "my rows.csv", "\"my rows.csv\""},
    {"TrailingBlank", "a.csv ", "\"a.csv \""},
    {"Empty", "", "\"\""},
    {"QuotationMark", "a\"b.csv", "\"a\"b.csv\""},
    {"Backslash", "a\\b.csv", "\"a\\b.csv\""},
    {"Escape", "x\x1B[2J.csv", "\"x\\x1b[2J.csv\""},
    {"Latin1Name", "caf\xE9.csv", "\"caf\\xe9.csv\""},
    {"LongIsQuotedAndCut", std::string(400, 'x') + ".csv",
     "\"" + std::string(200, 'x') + "\u2026" + std::string(76, 'x') + ".csv\" (cut from 404 bytes)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlainOrQuotedName, testing::ValuesIn(plainOrQuotedCases),
                         [](const testing::TestParamInfo<QuotedNameCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace lobex
