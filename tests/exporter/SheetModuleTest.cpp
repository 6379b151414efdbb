// The sheet module of lobex-export, in process: where the program looks for
// it, the module it refuses (missing, no shared object, no entry, built for
// another interface, release or layout) with a message naming the file and
// the reason, and the module it accepts, which draws the same bytes as the
// sheet library it holds.
#include "exporter/SheetModule.h"

#include "core/PatternLoader.h"
#include "sheet/qt/SheetRender.h"
#include "LobexSettings.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace lobex {
namespace {

namespace fs = std::filesystem;

TEST(SheetModulePlaces, BesideTheProgramThenTheInstalledLibraryFolder)
{
    const fs::path prefix = "/opt/lobex";
    const std::vector<std::string> places =
        sheetModulePlaces((prefix / LOBEX_INSTALL_BINDIR / "lobex-export").string());
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], (prefix / LOBEX_INSTALL_BINDIR / "lobex-export-sheets.so").string());
    EXPECT_EQ(places[1], (prefix / LOBEX_INSTALL_LIBDIR / "lobex" / "lobex-export-sheets.so").string());
    // Without the program's own file, the folder the build was configured for.
    EXPECT_EQ(sheetModulePlaces(""),
              std::vector<std::string>{std::string(LOBEX_INSTALL_FULL_LIBDIR) + "/lobex/lobex-export-sheets.so"});
    EXPECT_EQ(sheetModuleFileName(), fs::path(LOBEX_EXPORT_SHEET_MODULE).filename().string());
}

class RefusedModule : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("lobex-sheet-module-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(RefusedModule, MissingNamesTheFileAndTheLoadersReason)
{
    const std::string path = (folder_ / "lobex-export-sheets.so").string();
    const LoadedSheetModule loaded = loadSheetModule(path);
    EXPECT_EQ(loaded.writer, nullptr);
    EXPECT_EQ(loaded.error, "the sheet formats need the module " + path + ", which could not be loaded: " + path +
                                ": cannot open shared object file: No such file or directory");
}

TEST_F(RefusedModule, NoSharedObjectNamesTheFileAndTheLoadersReason)
{
    const std::string path = (folder_ / "lobex-export-sheets.so").string();
    std::ofstream(path) << std::string(200, 'x');
    const LoadedSheetModule loaded = loadSheetModule(path);
    EXPECT_EQ(loaded.writer, nullptr);
    EXPECT_EQ(loaded.error, "the sheet formats need the module " + path + ", which could not be loaded: " + path +
                                ": invalid ELF header");
}

TEST_F(RefusedModule, WithoutTheEntry)
{
    const LoadedSheetModule loaded = loadSheetModule(LOBEX_MODULE_WITHOUT_ENTRY);
    EXPECT_EQ(loaded.writer, nullptr);
    EXPECT_EQ(loaded.error.rfind(std::string("the sheet module ") + LOBEX_MODULE_WITHOUT_ENTRY +
                                     " has no entry lobex_sheet_module_open: ",
                                 0),
              0u)
        << loaded.error;
    EXPECT_NE(loaded.error.find("undefined symbol: lobex_sheet_module_open"), std::string::npos) << loaded.error;
}

TEST_F(RefusedModule, BuiltForAnotherInterface)
{
    const LoadedSheetModule loaded = loadSheetModule(LOBEX_MODULE_OF_ANOTHER_BUILD);
    EXPECT_EQ(loaded.writer, nullptr);
    EXPECT_EQ(loaded.error, std::string("the sheet module ") + LOBEX_MODULE_OF_ANOTHER_BUILD +
                                " was built for interface 0, layout 1, of Lobex 6.99; this lobex-export needs "
                                "interface " +
                                std::to_string(sheetModuleInterface) + ", layout " +
                                std::to_string(sheetModuleLayout()) + ", of Lobex " + settings::versionText +
                                ": install the program and its module from one build");
}

PatternDocument fixture()
{
    const LoadResult result = loadPatternFile(std::string(LOBEX_TEST_DATA) + "/formats/panel-tilt.msi", {});
    if (const auto* error = std::get_if<LoadError>(&result))
        ADD_FAILURE() << error->message;
    const auto* loaded = std::get_if<LoadSuccess>(&result);
    return loaded != nullptr ? loaded->document : PatternDocument{};
}

// The real module asked by a program of another build declines, saying what
// it was built for; asked by this one, it draws what the sheet library draws.
TEST(BuiltModule, AnswersOnlyItsOwnBuild)
{
    void* module = ::dlopen(LOBEX_EXPORT_SHEET_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    const auto entry = reinterpret_cast<SheetModuleEntry>(::dlsym(module, sheetModuleEntryName));
    ASSERT_NE(entry, nullptr) << ::dlerror();
    const std::string builtFor = "interface " + std::to_string(sheetModuleInterface) + ", layout " +
                                 std::to_string(sheetModuleLayout()) + ", of Lobex " + settings::versionText;
    const struct {
        const char* name;
        int interfaceVersion;
        const char* release;
        unsigned long long layout;
    } others[] = {
        {"older interface", sheetModuleInterface - 1, settings::versionText, sheetModuleLayout()},
        {"newer interface", sheetModuleInterface + 1, settings::versionText, sheetModuleLayout()},
        {"other release", sheetModuleInterface, "6.99", sheetModuleLayout()},
        {"no release", sheetModuleInterface, nullptr, sheetModuleLayout()},
        {"other layout", sheetModuleInterface, settings::versionText, sheetModuleLayout() + 1},
    };
    for (const auto& other : others) {
        const char* told = nullptr;
        EXPECT_EQ(entry(other.interfaceVersion, other.release, other.layout, &told), nullptr) << other.name;
        ASSERT_NE(told, nullptr) << other.name;
        EXPECT_EQ(std::string(told), builtFor) << other.name;
    }

    const LoadedSheetModule loaded = loadSheetModule(LOBEX_EXPORT_SHEET_MODULE);
    ASSERT_NE(loaded.writer, nullptr) << loaded.error;
    EXPECT_EQ(loaded.error, "");
    const PatternDocument document = fixture();
    for (const SheetFileFormat format : {SheetFileFormat::png, SheetFileFormat::svg}) {
        const RenderedSheet drawn = loaded.writer->sheet(document, format, {}, nullptr);
        ASSERT_TRUE(drawn.ok) << drawn.error;
        const RenderedSheet direct = renderSheet(document, format, {}, nullptr);
        ASSERT_TRUE(direct.ok) << direct.error;
        EXPECT_EQ(drawn.bytes, direct.bytes);
        EXPECT_EQ(drawn.bytes.substr(0, format == SheetFileFormat::png ? 4 : 5),
                  format == SheetFileFormat::png ? "\x89PNG" : "<?xml");
    }
}

} // namespace
} // namespace lobex
