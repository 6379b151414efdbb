// Bad pattern files found by fuzzing: every file of tests/data/fuzz loads to
// a document or to an error naming the file, survives what the viewer and
// lobex-export do with a document, and each fixed fault keeps its own check.
#include "exporter/ExportOptions.h"
#include "exporter/ExportRunner.h"
#include "exporter/StatsJson.h"
#include "text/MessageText.h"
#include "core/MountingNote.h"
#include "core/NumberText.h"
#include "core/PatternLoader.h"
#include "core/PatternStatistics.h"
#include "core/Rotation.h"
#include "core/Scaling.h"
#include "export/PatternExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

namespace lobex {
namespace {

namespace fs = std::filesystem;

const fs::path fuzzData = LOBEX_FUZZ_DATA;

std::string readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> fuzzFiles()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fuzzData)) {
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::size_t lineCount(const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++count;
    return count;
}

// Test names may hold letters, digits and underscores only.
std::string caseName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            c = '_';
    }
    return name;
}

class FuzzReplay : public testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, LoadsToADocumentOrAnErrorNamingTheFile)
{
    const std::string name = GetParam();
    const LoadResult result = loadPatternBytes(readBytes(fuzzData / name), name, PatternDocument());
    if (const auto* error = std::get_if<LoadError>(&result)) {
        EXPECT_EQ(error->message.rfind(quotedName(name) + ": ", 0), 0u) << error->message;
        return;
    }
    const LoadSuccess& success = std::get<LoadSuccess>(result);
    EXPECT_EQ(success.kind, patternFileKind(name));
}

TEST_P(FuzzReplay, DocumentSurvivesRotationScalingAndTheExports)
{
    const std::string name = GetParam();
    LoadResult result = loadPatternBytes(readBytes(fuzzData / name), name, PatternDocument());
    auto* success = std::get_if<LoadSuccess>(&result);
    if (success == nullptr)
        GTEST_SKIP() << "the loader refuses this file";
    PatternDocument& document = success->document;

    for (const int amount : {31, -359, 180}) {
        rotatePattern(document, amount);
        // A rotation always leaves the bracket azimuth within one turn.
        ASSERT_TRUE(document.bracketAzimuth.has_value());
        EXPECT_GE(*document.bracketAzimuth, 0);
        EXPECT_LE(*document.bracketAzimuth, 360);
    }
    scalePattern(document, ScaleMode::maximum);
    scalePattern(document, ScaleMode::rms);

    for (const Polarization p : {Polarization::horizontal, Polarization::vertical}) {
        EXPECT_EQ(lineCount(textExportContent(document, p)), 362u);
        EXPECT_EQ(lineCount(csvExportContent(document, p)), 361u);
        const ComStudyData data = computeComStudy(document, p);
        if (data.normalizable) {
            EXPECT_EQ(lineCount(comStudyExportContent(data)), 74u);
        }
    }
    EXPECT_NE(statsJson(document, buildMountingNote(document)).find("\"vertical\""), std::string::npos);
}

// lobex-export with every non-sheet format, a rotation and a rescaling:
// each run writes its file or says why it did not (--quiet: only why not).
TEST_P(FuzzReplay, ExportsAreWrittenOrRefusedWithAMessage)
{
    const std::string name = GetParam();
    const fs::path folder = fs::temp_directory_path() / ("lobex-fuzz-replay-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* format : {"text", "csv", "comstudy", "stats"}) {
        for (const char* polarization : {"h", "v"}) {
            SCOPED_TRACE(std::string(format) + " " + polarization);
            // stats holds both polarizations and takes no --polarization.
            const bool both = std::string(format) == "stats";
            if (both && std::string(polarization) == "v")
                continue;
            std::vector<std::string> arguments = {"--quiet", "--format", format};
            if (!both)
                arguments.insert(arguments.end(), {"--polarization", polarization});
            arguments.insert(arguments.end(), {"--rotate", "31", "--scale", "max", "--output", folder.string(),
                                               (fuzzData / name).string()});
            const ParsedCommandLine parsed = parseExportArguments(arguments);
            ASSERT_EQ(parsed.action, ParsedCommandLine::Action::run) << parsed.error;
            std::ostringstream out;
            std::ostringstream err;
            ExportRunner runner(parsed.options, out, err, '.');
            const int status = runner.run();
            const bool written = !fs::is_empty(folder);
            if (status == 0) {
                EXPECT_TRUE(written);
                EXPECT_EQ(err.str(), "");
            } else {
                EXPECT_EQ(status, 1);
                EXPECT_FALSE(written);
                EXPECT_NE(err.str().find(name), std::string::npos) << err.str();
            }
            for (const auto& entry : fs::directory_iterator(folder))
                fs::remove_all(entry.path());
        }
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(EveryFile, FuzzReplay, testing::ValuesIn(fuzzFiles()), caseName);

// A bracket azimuth of 1E+20 in a .fig file: rotating used to step it down
// by 360 at a time and never got below 1E+20 (the viewer hung). It now takes
// whole turns off at once: 1E+20 lies 280 degrees past a whole turn.
TEST(FuzzRegression, HugeBracketAzimuthRotatesIntoOneTurn)
{
    const std::string name = "rotation-huge-bracket-azimuth.fig";
    LoadResult result = loadPatternBytes(readBytes(fuzzData / name), name, PatternDocument());
    ASSERT_TRUE(std::holds_alternative<LoadSuccess>(result));
    PatternDocument& document = std::get<LoadSuccess>(result).document;
    EXPECT_EQ(document.bracketAzimuth, 1E+20);
    rotatePattern(document, 31);
    EXPECT_EQ(document.bracketAzimuth, 280.0);
    rotatePattern(document, -359);
    EXPECT_EQ(document.bracketAzimuth, 281.0);
    rotatePattern(document, 79);
    EXPECT_EQ(document.bracketAzimuth, 360.0);
}

} // namespace
} // namespace lobex
