// lobex-export loads Qt only to draw a PNG or PDF sheet or the exhibit:
// every other format, the SVG sheet among them, runs with no Qt library
// mapped, and those three load the sheet module beside the program, which
// brings Qt. What was loaded is the dynamic loader's own report
// (LD_DEBUG=libs); what the program's file needs, its trace
// (LD_TRACE_LOADED_OBJECTS, as ldd asks it). A copy of the program without
// its module still writes the other formats and the SVG sheet, and refuses
// the module's formats, naming the module and the loader's reason.
#include "tests/support/TestFolder.h"
#include "tests/support/ProgramAsUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace lobex {
namespace {

namespace fs = std::filesystem;

const std::string input = std::string(LOBEX_TEST_DATA) + "/formats/panel-tilt.msi";

// The objects the loader initialized, by path, from its LD_DEBUG=libs
// report ("calling init: /usr/lib/.../libQt6Gui.so.6").
std::set<std::string> initializedObjects(const std::string& report)
{
    std::set<std::string> objects;
    std::istringstream lines(report);
    std::string line;
    const std::string marker = "calling init: ";
    while (std::getline(lines, line)) {
        const auto at = line.find(marker);
        if (at != std::string::npos)
            objects.insert(line.substr(at + marker.size()));
    }
    return objects;
}

bool isQt(const std::string& path)
{
    return fs::path(path).filename().string().rfind("libQt", 0) == 0;
}

std::vector<std::string> qtAmong(const std::set<std::string>& objects)
{
    std::vector<std::string> qt;
    for (const std::string& object : objects)
        if (isQt(object))
            qt.push_back(object);
    return qt;
}

class ProgramRun : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::freshTestFolder("lobex-module");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs the program with the loader reporting into folder_/loader.PID.
    test::ProgramResult run(const std::string& program, const std::vector<std::string>& arguments,
                            std::set<std::string>* loaded)
    {
        test::ProgramSetup setup;
        setup.arguments = {program};
        setup.arguments.insert(setup.arguments.end(), arguments.begin(), arguments.end());
        setup.folder = folder_.string();
        setup.errorFile = (folder_ / "stderr").string();
        setup.environment = {"QT_QPA_PLATFORM=offscreen", "LD_DEBUG=libs",
                             "LD_DEBUG_OUTPUT=" + (folder_ / "loader").string()};
        const test::ProgramResult result = test::runProgram(setup);
        std::string report;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().string().rfind("loader.", 0) == 0) {
                report += test::readWhole(entry.path().string());
                fs::remove(entry.path());
            }
        EXPECT_NE(report.find("calling init"), std::string::npos) << "the loader reported nothing";
        if (loaded != nullptr)
            *loaded = initializedObjects(report);
        return result;
    }

    fs::path folder_;
};

// Which formats load the sheet module, and with it Qt: the png and pdf
// sheets and the exhibit. The svg sheet is drawn by the program itself.
struct FormatCase {
    const char* format;
    bool loadsModule;
};

const FormatCase formats[] = {
    {"text", false}, {"csv", false}, {"comstudy", false}, {"stats", false}, {"nsma", false},
    {"msi", false}, {"edx", false}, {"fcc-csv", false}, {"splat-az", false}, {"fcc-table", false},
    {"check", false}, {"elevation-csv", false}, {"fcc-elevation-xml", false},
#ifdef LOBEX_WITH_SHEET
    {"png", true}, {"svg", false}, {"pdf", true}, {"exhibit", true},
#endif
};

class LoadedLibraries : public ProgramRun, public testing::WithParamInterface<FormatCase> {};

TEST_P(LoadedLibraries, QtOnlyForTheModulesSheets)
{
    const FormatCase& c = GetParam();
    std::set<std::string> loaded;
    const std::string output = (folder_ / "out").string();
    const test::ProgramResult result = run(LOBEX_EXPORT_PROGRAM, {"-q", "-f", c.format, "-o", output, input}, &loaded);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_GT(fs::file_size(output), 0u);
    std::set<std::string> modules;
    for (const std::string& object : loaded)
        if (fs::path(object).filename() == "lobex-export-sheets.so")
            modules.insert(object);
    if (c.loadsModule) {
        EXPECT_FALSE(qtAmong(loaded).empty()) << "a sheet drew without Qt?";
        ASSERT_EQ(modules.size(), 1u);
        EXPECT_TRUE(fs::equivalent(*modules.begin(), fs::path(LOBEX_EXPORT_PROGRAM).parent_path() /
                                                          "lobex-export-sheets.so"))
            << *modules.begin();
    } else {
        EXPECT_EQ(qtAmong(loaded), std::vector<std::string>{});
        EXPECT_TRUE(modules.empty()) << *modules.begin();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, LoadedLibraries, testing::ValuesIn(formats),
                         [](const testing::TestParamInfo<FormatCase>& param) {
                             std::string name = param.param.format;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

// Neither --help nor --version loads more than the program's own file needs,
// and that holds no Qt library: the loader's trace of it, as ldd shows it.
TEST_F(ProgramRun, TheProgramsFileNeedsNoQt)
{
    test::ProgramSetup setup;
    setup.arguments = {LOBEX_EXPORT_PROGRAM};
    setup.folder = folder_.string();
    setup.errorFile = (folder_ / "stderr").string();
    setup.environment = {"LD_TRACE_LOADED_OBJECTS=1"};
    const test::ProgramResult trace = test::runProgram(setup);
    ASSERT_EQ(trace.status, 0) << trace.err;
    ASSERT_NE(trace.piped.find("libc.so"), std::string::npos) << trace.piped;
    EXPECT_EQ(trace.piped.find("libQt"), std::string::npos) << trace.piped;

    for (const char* option : {"--help", "--version"}) {
        std::set<std::string> loaded;
        const test::ProgramResult result = run(LOBEX_EXPORT_PROGRAM, {option}, &loaded);
        EXPECT_EQ(result.status, 0) << option;
        EXPECT_EQ(qtAmong(loaded), std::vector<std::string>{}) << option;
    }
}

#ifdef LOBEX_WITH_SHEET
// A copy of the program finds the module beside itself, and without it
// still writes every other format; the sheets fail with status 1, naming
// the module, where it was looked for and the loader's reason.
TEST_F(ProgramRun, ACopyUsesTheModuleBesideItOrRefusesTheSheets)
{
    const fs::path alone = folder_ / "alone" / "lobex-export";
    const fs::path paired = folder_ / "paired" / "lobex-export";
    for (const fs::path& program : {alone, paired}) {
        fs::create_directories(program.parent_path());
        fs::copy_file(LOBEX_EXPORT_PROGRAM, program);
    }
    fs::copy_file(LOBEX_EXPORT_SHEET_MODULE, paired.parent_path() / "lobex-export-sheets.so");

    const test::ProgramResult built = run(LOBEX_EXPORT_PROGRAM, {"-q", "-f", "png", "-o", "-", input}, nullptr);
    ASSERT_EQ(built.status, 0) << built.err;
    const test::ProgramResult copied = run(paired.string(), {"-q", "-f", "png", "-o", "-", input}, nullptr);
    ASSERT_EQ(copied.status, 0) << copied.err;
    EXPECT_EQ(copied.piped, built.piped);

    // The SVG sheet needs no module: the lone copy draws the same one.
    const test::ProgramResult builtSvg = run(LOBEX_EXPORT_PROGRAM, {"-q", "-f", "svg", "-o", "-", input}, nullptr);
    std::set<std::string> loadedForSvg;
    const test::ProgramResult aloneSvg = run(alone.string(), {"-q", "-f", "svg", "-o", "-", input}, &loadedForSvg);
    ASSERT_EQ(aloneSvg.status, 0) << aloneSvg.err;
    EXPECT_EQ(aloneSvg.piped, builtSvg.piped);
    EXPECT_NE(aloneSvg.piped.find("<svg "), std::string::npos);
    EXPECT_EQ(qtAmong(loadedForSvg), std::vector<std::string>{});

    for (const char* format : {"png", "pdf", "exhibit"}) {
        std::set<std::string> loaded;
        const test::ProgramResult refused = run(alone.string(), {"-q", "-f", format, "-o", "out", input}, &loaded);
        EXPECT_EQ(refused.status, 1) << format;
        EXPECT_NE(refused.err.find("lobex-export: the sheet formats need the module "), std::string::npos)
            << refused.err;
        EXPECT_NE(refused.err.find("/lobex/lobex-export-sheets.so"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("cannot open shared object file: No such file or directory"), std::string::npos)
            << refused.err;
        EXPECT_NE(refused.err.find("beside the program, in " + (alone.parent_path() / "lobex-export-sheets.so").string()),
                  std::string::npos)
            << refused.err;
        EXPECT_FALSE(fs::exists(folder_ / "out")) << format;
        EXPECT_EQ(qtAmong(loaded), std::vector<std::string>{}) << format;
    }
    const test::ProgramResult csv = run(alone.string(), {"-q", "-f", "csv", "-o", "-", input}, nullptr);
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_NE(csv.piped.find(','), std::string::npos);
}
#endif

} // namespace
} // namespace lobex
