// The viewer's print module, loaded on the first use of printing: found
// beside the program or in the suite's library folder, and every way it can
// fail named to the user (missing, not a module, no entry, another build)
// instead of a print dialog that silently never shows.

#include "services/PrintModule.h"

#include "viewer/sheetview/PrintCommand.h"
#include "core/PatternDocument.h"
#include "tests/services/FakeServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lobex {
namespace {

TEST(PrintModuleTest, TheBuiltModuleServesPrintDevices)
{
    LoadedPrintModule loaded = loadPrintModule(LOBEX_PRINT_MODULE);
    ASSERT_NE(loaded.devices, nullptr) << loaded.error;
    EXPECT_TRUE(loaded.error.empty());
    // The printer behind it answers: it takes an orientation and keeps it.
    loaded.devices->setOrientation(PageOrientation::landscape);
    EXPECT_EQ(loaded.devices->orientation(), PageOrientation::landscape);
    loaded.devices->setOrientation(PageOrientation::portrait);
    EXPECT_EQ(loaded.devices->orientation(), PageOrientation::portrait);
    EXPECT_TRUE(loaded.devices->unavailableReason().empty());
}

// Each way a module can fail, with what the error must name.
TEST(PrintModuleTest, AModuleThatCannotServeIsNamedWithTheReason)
{
    const struct {
        const char* name;
        std::string path;
        std::vector<std::string> said;
    } cases[] = {
        {"missing", "/nonexistent/lobex-print.so",
         {"printing needs the module /nonexistent/lobex-print.so, which could not be loaded: ", "No such file"}},
        {"not a module", LOBEX_NOT_A_MODULE,
         {std::string("printing needs the module ") + LOBEX_NOT_A_MODULE + ", which could not be loaded: "}},
        {"no entry", LOBEX_ENTRYLESS_PRINT_MODULE,
         {std::string("the print module ") + LOBEX_ENTRYLESS_PRINT_MODULE + " has no entry lobex_print_module_open"}},
        {"another build", LOBEX_OTHER_BUILD_PRINT_MODULE,
         {std::string("the print module ") + LOBEX_OTHER_BUILD_PRINT_MODULE +
              " was built for interface 0 of Lobex 0.0.1; this viewer needs interface 1 of Lobex ",
          "install the viewer and its module from one build"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedPrintModule loaded = loadPrintModule(c.path);
        EXPECT_EQ(loaded.devices, nullptr);
        for (const std::string& part : c.said)
            EXPECT_NE(loaded.error.find(part), std::string::npos) << loaded.error;
    }
}

TEST(PrintModuleTest, TheProgramLooksBesideItselfThenInTheInstalledLibraryFolder)
{
    const std::vector<std::string> places = printModulePlaces("/opt/suite/bin/lobex");
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], "/opt/suite/bin/lobex-print.so");
    EXPECT_EQ(places[1].rfind("/opt/suite/", 0), 0u) << places[1];
    EXPECT_NE(places[1].find("/lobex/lobex-print.so"), std::string::npos) << places[1];
    EXPECT_EQ(places[1].find(".."), std::string::npos) << places[1];
    // Without the program's own file: the installed folder only.
    const std::vector<std::string> installed = printModulePlaces("");
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_NE(installed[0].find("/lobex/lobex-print.so"), std::string::npos);
}

// The module is loaded on the first use, once, not when the devices are
// made at start.
TEST(ModulePrintDevicesTest, LoadsTheModuleOnFirstUseOnly)
{
    int loads = 0;
    ModulePrintDevices devices([&loads] {
        ++loads;
        return loadPrintModule(LOBEX_PRINT_MODULE);
    });
    EXPECT_FALSE(devices.loaded());
    EXPECT_EQ(loads, 0);
    devices.setOrientation(PageOrientation::landscape);
    EXPECT_TRUE(devices.loaded());
    EXPECT_EQ(devices.orientation(), PageOrientation::landscape);
    devices.setJobName("WXYZ");
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(devices.unavailableReason().empty());
}

// Without the module nothing prints and every call says why.
TEST(ModulePrintDevicesTest, WithoutTheModuleNoJobStartsAndTheReasonIsKept)
{
    int loads = 0;
    ModulePrintDevices devices([&loads] {
        ++loads;
        return loadPrintModule("/nonexistent/lobex-print.so");
    });
    EXPECT_EQ(devices.choosePrinter(nullptr), std::nullopt);
    EXPECT_EQ(devices.beginJob(), nullptr);
    EXPECT_FALSE(devices.endJob());
    EXPECT_FALSE(devices.newPage());
    EXPECT_TRUE(devices.fontFaces().empty());
    EXPECT_EQ(devices.orientation(), PageOrientation::portrait);
    EXPECT_EQ(loads, 1);
    EXPECT_NE(devices.unavailableReason().find("/nonexistent/lobex-print.so"), std::string::npos);
    EXPECT_EQ(devices.failureReason(), devices.unavailableReason());
}

// The Print command tells the user that printing is missing, once, in a
// warning naming the module; a dialog the user cancels says nothing.
TEST(ModulePrintDevicesTest, ThePrintCommandSaysSoWhenTheModuleIsMissing)
{
    PatternDocument document;
    document.horizontalField.fill(0.5);
    document.verticalField.fill(0.4);
    PrintState state;
    ModulePrintDevices devices([] { return loadPrintModule("/nonexistent/lobex-print.so"); });
    test::FakeDialogs boxes;
    runPrintCommand(nullptr, document, state, "Note.", devices, boxes);
    ASSERT_EQ(boxes.messageCalls.size(), 1u);
    const test::MessageCall& call = boxes.messageCalls[0];
    EXPECT_EQ(call.icon, QMessageBox::Warning);
    EXPECT_EQ(call.title, QStringLiteral("Print"));
    EXPECT_TRUE(call.text.startsWith(QStringLiteral(
        "The sheet could not be printed.\nprinting needs the module /nonexistent/lobex-print.so, which could not be "
        "loaded: ")))
        << call.text.toStdString();
}

} // namespace
} // namespace lobex
