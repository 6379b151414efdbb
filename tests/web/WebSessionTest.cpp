// The page's session answers as the desktop does: every export with the
// name and bytes lobex-export writes for the same file (with rotation,
// scaling and a reference), the loader's messages for a bad, an oversized
// and a wrongly kinded file, the values with dB and power factor, and the
// sheets as SVG.
#include "web/WebSession.h"

#include "exporter/ExportOptions.h"
#include "exporter/ExportRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace lobex {
namespace {

namespace fs = std::filesystem;

const std::string dataFolder = LOBEX_TEST_DATA;
const std::string examplesFolder = LOBEX_EXAMPLES;

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

WebSession newSession()
{
    return WebSession(SvgSheetSurface::fixedPitch(0.55, 0.9, 0.21), {});
}

struct Written {
    std::string name;
    std::string bytes;
    std::string messages;
};

// What lobex-export writes into an empty current folder for the arguments.
Written exporterOutput(const std::vector<std::string>& arguments)
{
    const fs::path folder = fs::temp_directory_path() / ("lobex-web-session-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    const ParsedCommandLine parsed = parseExportArguments(arguments);
    std::ostringstream out;
    std::ostringstream err;
    Written written;
    if (parsed.action == ParsedCommandLine::Action::run) {
        ExportRunner runner(parsed.options, out, err, '.');
        runner.run();
    }
    written.messages = err.str();
    for (const auto& entry : fs::directory_iterator(folder)) {
        written.name = entry.path().filename().string();
        written.bytes = readAll(entry.path());
    }
    fs::current_path(previous);
    fs::remove_all(folder);
    return written;
}

struct ExportCase {
    const char* name;
    const char* file;
    const char* format;
    const char* polarization;
    int rotation;        // 0: none
    const char* scaling; // empty: none
    bool withReference;
};

const ExportCase exportCases[] = {
    {"LegMountText", "examples/leg-mount.fig", "text", "h", 0, "", false},
    {"LegMountCsvVertical", "examples/leg-mount.fig", "csv", "v", 0, "", false},
    {"LegMountComStudy", "examples/leg-mount.fig", "comstudy", "h", 0, "", false},
    {"LegMountStats", "examples/leg-mount.fig", "stats", "h", 0, "", false},
    {"LegMountStatsRotatedScaled", "examples/leg-mount.fig", "stats", "h", 30, "max", false},
    {"LegMountStatsCompared", "examples/leg-mount.fig", "stats", "h", 0, "", true},
    {"LegMountCheckCompared", "examples/leg-mount.fig", "check", "h", 0, "", true},
    {"RidgeSiteFccTable", "examples/ridge-site.pat", "fcc-table", "h", 0, "", false},
    {"RidgeSiteNsma", "examples/ridge-site.pat", "nsma", "h", 0, "", false},
    {"FaceMountMsiRotated", "examples/face-mount.fig", "msi", "h", -45, "", false},
    {"FaceMountEdx", "examples/face-mount.fig", "edx", "v", 0, "rms", false},
    {"CardioidFccCsv", "tests/data/formats/cardioid.msi", "fcc-csv", "h", 0, "", false},
    {"CardioidSplatAz", "tests/data/formats/cardioid.adf", "splat-az", "h", 0, "", false},
    {"PanelFccElevationXml", "tests/data/formats/panel-tilt.msi", "fcc-elevation-xml", "h", 0, "", false},
};

class WebSessionExportTest : public testing::TestWithParam<ExportCase> {};

TEST_P(WebSessionExportTest, GivesTheNameAndBytesLobexExportWrites)
{
    const ExportCase& c = GetParam();
    const std::string root = fs::path(dataFolder).parent_path().parent_path().string();
    const std::string path = root + "/" + c.file;
    const std::string reference = dataFolder + "/exporter/authorized.pat";

    std::vector<std::string> arguments = {"--format", c.format};
    const std::string format = c.format;
    if (format != "stats" && format != "check" && format != "fcc-table" && format != "nsma")
        arguments.insert(arguments.end(), {"--polarization", c.polarization});
    if (c.rotation != 0)
        arguments.insert(arguments.end(), {"--rotate", std::to_string(c.rotation)});
    if (*c.scaling != 0)
        arguments.insert(arguments.end(), {"--scale", c.scaling});
    if (c.withReference)
        arguments.insert(arguments.end(), {"--compare", reference});
    arguments.push_back(path);
    const Written want = exporterOutput(arguments);
    ASSERT_FALSE(want.name.empty()) << want.messages;

    WebSession session = newSession();
    ASSERT_TRUE(session.load(readAll(path), path, "").ok);
    if (c.withReference) {
        ASSERT_TRUE(session.loadReference(readAll(reference), reference, "").ok);
    }
    if (c.rotation != 0) {
        ASSERT_TRUE(session.rotate(c.rotation).ok);
    }
    if (*c.scaling != 0) {
        ASSERT_TRUE(session.scale(c.scaling).ok);
    }
    const WebSession::Answer got = session.exportFile(c.format, c.polarization, '.');
    ASSERT_TRUE(got.ok) << got.bytes;
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.bytes, want.bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, WebSessionExportTest, testing::ValuesIn(exportCases),
                         [](const testing::TestParamInfo<ExportCase>& param) { return param.param.name; });

TEST(WebSessionTest, LoadFailuresSayWhatTheLoaderSays)
{
    const std::string bad = dataFolder + "/exporter/bad-value.fig";
    const Written want = exporterOutput({"--format", "text", bad});
    ASSERT_FALSE(want.messages.empty());
    WebSession session = newSession();
    const WebSession::Answer got = session.load(readAll(bad), bad, "");
    EXPECT_FALSE(got.ok);
    EXPECT_EQ("lobex-export: " + got.bytes + "\n", want.messages);

    const WebSession::Answer huge = session.load(std::string(std::size_t{16} * 1024 * 1024 + 1, ' '), "huge.pat", "");
    EXPECT_FALSE(huge.ok);
    EXPECT_NE(huge.bytes.find("more than 16777216 bytes (16 MiB)"), std::string::npos) << huge.bytes;

    const WebSession::Answer kind = session.load("1\n", "x.pat", "picture");
    EXPECT_FALSE(kind.ok);
    EXPECT_NE(kind.bytes.find("picture"), std::string::npos) << kind.bytes;
    EXPECT_FALSE(session.statistics().ok);
}

TEST(WebSessionTest, KindsAreTheNamesLobexExportTakes)
{
    const WebSession::Answer kinds = WebSession::kinds();
    ASSERT_TRUE(kinds.ok);
    for (const char* name : {"fig", "pat", "nsma", "msi", "edx", "comstudy", "fcc-csv", "columns", "splat-az"}) {
        EXPECT_NE(kinds.bytes.find(std::string("[\"") + name + "\","), std::string::npos) << name;
        EXPECT_EQ(inputKindNamed(name).has_value(), true) << name;
    }
}

TEST(WebSessionTest, ValuesCarryDbAndPowerFactorInTheGivenSeparator)
{
    WebSession session = newSession();
    const std::string path = examplesFolder + "/leg-mount.fig";
    ASSERT_TRUE(session.load(readAll(path), path, "").ok);
    const WebSession::Answer values = session.values(',');
    ASSERT_TRUE(values.ok);
    EXPECT_EQ(values.bytes.front(), '[');
    EXPECT_NE(values.bytes.find("[359,"), std::string::npos);
    EXPECT_EQ(values.bytes.find("[360,"), std::string::npos);
    // Power factor of a field of 1 is 1; its dB is 0.
    EXPECT_NE(values.bytes.find("[\"1,000\",\"0,000\",\"1,000\"]"), std::string::npos) << values.bytes.substr(0, 400);
}

TEST(WebSessionTest, BothSheetsAreSvgDocumentsNamedAfterThePattern)
{
    WebSession session = newSession();
    const std::string path = examplesFolder + "/leg-mount.fig";
    ASSERT_TRUE(session.load(readAll(path), path, "").ok);
    const WebSession::Answer screen = session.screenSheet(96, '.');
    const WebSession::Answer page = session.printedPage("a4", '.');
    const Written pngName = exporterOutput({"--format", "stats", path});
    ASSERT_TRUE(screen.ok && page.ok);
    EXPECT_EQ(screen.name.substr(0, screen.name.size() - 4), pngName.name.substr(0, pngName.name.size() - 5));
    EXPECT_NE(screen.bytes.find("<svg "), std::string::npos);
    EXPECT_NE(page.bytes.find("height=\"1122.52\""), std::string::npos);
    EXPECT_FALSE(session.printedPage("legal", '.').ok);
    EXPECT_FALSE(session.screenSheet(5000, '.').ok);
}

} // namespace
} // namespace lobex
