// Header texts of every reader follow the .fig reader's rule: control
// characters (C0 but the tab, DEL, C1) are dropped, so that a file's header
// never puts a terminal escape or an XML-forbidden character into an output.
#include "core/PatternLoader.h"
#include "core/formats/HeaderText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace lobex {
namespace {

std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(LOBEX_TEST_DATA) + "/formats/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// OSC 52 (set the clipboard), a screen clear and a C1 CSI, as a hostile
// header would hold them.
const std::string hostile = "\x1b]52;c;SGVsbG8=\x07X\x1b[2J\x7f\xc2\x9bY";
const std::string hostileWindows1252 = "\x1b]52;c;SGVsbG8=\x07X\x1b[2J\x7f\x9dY"; // 9D: undefined, C1 U+009D
const std::string cleaned = "]52;c;SGVsbG8=X[2JY";

bool holdsControlCharacters(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
            return true;
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

struct HostileCase {
    const char* name;
    const char* file;
    const char* replaced; // a header text of the fixture
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostileHeader : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileHeader, LosesItsControlCharacters)
{
    const HostileCase& c = GetParam();
    std::string bytes = fixture(c.file);
    const auto at = bytes.find(c.replaced);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, std::string(c.replaced).size(), hostileWindows1252);
    LoadResult result = loadPatternBytes(bytes, c.file, PatternDocument());
    ASSERT_TRUE(std::holds_alternative<LoadSuccess>(result)) << std::get<LoadError>(result).message;
    const LoadSuccess& loaded = std::get<LoadSuccess>(result);
    bool found = false;
    for (const std::string& text : loaded.document.header.texts) {
        EXPECT_FALSE(holdsControlCharacters(text)) << testing::PrintToString(text);
        found = found || text.find(cleaned) != std::string::npos;
    }
    for (const auto& [key, value] : sourceFactsRows(loaded.source, c.file, loaded.document.header.comments())) {
        EXPECT_FALSE(holdsControlCharacters(key)) << testing::PrintToString(key);
        EXPECT_FALSE(holdsControlCharacters(value)) << testing::PrintToString(value);
        found = found || value.find(cleaned) != std::string::npos;
    }
    EXPECT_TRUE(found) << "the rest of the text is kept";
}

INSTANTIATE_TEST_SUITE_P(Readers, HostileHeader,
                         testing::Values(HostileCase{"MsiName", "cardioid.msi", "CARD-1"},
                                         HostileCase{"MsiMake", "cardioid.msi", "Marlo Test Antennas"},
                                         HostileCase{"MsiComment", "cardioid.msi", "Cardioid test fixture"},
                                         HostileCase{"NsmaModel", "cardioid.adf", "CARD-10"},
                                         HostileCase{"NsmaDescription", "cardioid.adf", "Cardioid test fixture"},
                                         HostileCase{"EdxName", "cardioid-edx.pat", "CARD-5"}),
                         [](const testing::TestParamInfo<HostileCase>& param) { return std::string(param.param.name); });

TEST(HeaderText, DropsControlCharactersAndKeepsTheRest)
{
    EXPECT_EQ(withoutControlCharacters(hostile), cleaned);
    EXPECT_EQ(withoutControlCharacters("Tour Eiffel \xc3\xa9t\xc3\xa9 \xe2\x80\x94 98.5"),
              "Tour Eiffel \xc3\xa9t\xc3\xa9 \xe2\x80\x94 98.5");
    EXPECT_EQ(withoutControlCharacters("a\tb\r\nc\x01"), "a\tbc");
}

} // namespace
} // namespace lobex
