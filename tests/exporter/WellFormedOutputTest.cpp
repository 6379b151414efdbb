// Whatever a pattern file's header holds, every writer's output is well
// formed and carries no control character to a terminal: the SVG passes
// xmllint, the JSON passes Python's parser, and the text, spread-sheet and
// exchange outputs hold no control byte besides their line ends.
#include "tests/support/TestFolder.h"
#include "tests/support/ProgramAsUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace lobex {
namespace {

namespace fs = std::filesystem;

// OSC 52 (set the clipboard), a screen clear, DEL, a character XML forbids
// and the undefined Windows-1252 byte 9D (the C1 OSC once decoded).
const std::string hostile = "\x1b]52;c;SGVsbG8=\x07X\x1b[2J\x7f\x1f\x9dY";

struct HostileInput {
    const char* name;
    const char* fixture; // in the test data
    const char* file;    // as written into the test folder
    const char* replaced;
};

const HostileInput inputs[] = {
    {"MsiName", "formats/cardioid.msi", "evil.msi", "CARD-1"},
    {"MsiMake", "formats/cardioid.msi", "evil.msi", "Marlo Test Antennas"},
    {"MsiComment", "formats/cardioid.msi", "evil.msi", "Cardioid test fixture"},
    {"NsmaModel", "formats/cardioid.adf", "evil.adf", "CARD-10"},
    {"NsmaDescription", "formats/cardioid.adf", "evil.adf", "Cardioid test fixture"},
    {"EdxName", "formats/cardioid-edx.pat", "evil.pat", "CARD-5"},
    {"FigCallSign", "exporter/example-rows.fig", "evil.fig", "TEST"},
};

enum class Check { xml, json, noControlBytes };

struct OutputFormat {
    const char* format;
    Check check;
};

const OutputFormat formats[] = {
    {"svg", Check::xml}, {"stats", Check::json}, {"csv", Check::noControlBytes},
    {"text", Check::noControlBytes}, {"comstudy", Check::noControlBytes}, {"msi", Check::noControlBytes},
    {"nsma", Check::noControlBytes}, {"edx", Check::noControlBytes}, {"fcc-csv", Check::noControlBytes},
    {"splat-az", Check::noControlBytes}, {"fcc-table", Check::noControlBytes}, {"check", Check::json},
};

class WellFormedOutput : public testing::TestWithParam<std::tuple<HostileInput, OutputFormat>> {
protected:
    void SetUp() override
    {
        folder_ = test::freshTestFolder("lobex-wellformed");
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_P(WellFormedOutput, WhateverTheHeaderHolds)
{
    const auto& [input, format] = GetParam();
    std::string bytes = test::readWhole(std::string(LOBEX_TEST_DATA) + "/" + input.fixture);
    const auto at = bytes.find(input.replaced);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, std::string(input.replaced).size(), hostile);
    std::ofstream(folder_ / input.file, std::ios::binary) << bytes;

    test::ProgramSetup program;
    program.arguments = {LOBEX_EXPORT_PROGRAM, "-q", "-f", format.format, "-o", "-", input.file};
    program.folder = folder_.string();
    program.errorFile = (folder_ / "stderr").string();
    program.environment = {"QT_QPA_PLATFORM=offscreen"};
    const test::ProgramResult run = test::runProgram(program);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.piped.empty());

    const std::string written = (folder_ / "written").string();
    std::ofstream(written, std::ios::binary) << run.piped;
    switch (format.check) {
    case Check::xml:
        EXPECT_EQ(std::system(("xmllint --noout '" + written + "' 2>'" + written + ".why'").c_str()), 0)
            << test::readWhole(written + ".why");
        break;
    case Check::json:
        EXPECT_EQ(std::system(("python3 -m json.tool '" + written + "' >/dev/null 2>'" + written + ".why'").c_str()),
                  0)
            << test::readWhole(written + ".why");
        break;
    case Check::noControlBytes:
        break;
    }
    // No terminal escape reaches standard output in any format, as C0 or as
    // C1 (C2 80..9F in UTF-8).
    for (std::size_t i = 0; i < run.piped.size(); ++i) {
        const auto byte = static_cast<unsigned char>(run.piped[i]);
        const bool lineEnd = byte == '\r' || byte == '\n' || byte == '\t';
        if (format.check == Check::noControlBytes || format.check == Check::json)
            EXPECT_TRUE(byte >= 0x20 || lineEnd) << "byte " << int(byte) << " at " << i;
        EXPECT_NE(byte, 0x1B) << "escape at " << i;
        if (byte == 0xC2 && i + 1 < run.piped.size())
            EXPECT_FALSE(static_cast<unsigned char>(run.piped[i + 1]) >= 0x80 &&
                         static_cast<unsigned char>(run.piped[i + 1]) <= 0x9F)
                << "C1 at " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, WellFormedOutput, testing::Combine(testing::ValuesIn(inputs), testing::ValuesIn(formats)),
                         [](const testing::TestParamInfo<std::tuple<HostileInput, OutputFormat>>& param) {
                             std::string format = std::get<1>(param.param).format;
                             std::erase(format, '-');
                             return std::string(std::get<0>(param.param).name) + "_" + format;
                         });

} // namespace
} // namespace lobex
