#pragma once
// The viewer's print dialog and printer live in a module, lobex-print.so,
// loaded on the first use of printing: Qt's print support and what it loads
// stay out of a start that never prints. The module lies beside the viewer
// in the build tree and in the suite's library folder once installed, found
// from the program's own file.

#include "services/PrintDevices.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lobex {

// What the module and the program agree on (the interface number goes up
// with every change of PrintDevices): the entry's name and
// signature, and the interface it serves. The entry returns new print
// devices (the caller owns them) when interfaceVersion and release are its
// own; otherwise null, with builtFor naming what it was built for.
inline constexpr int printModuleInterface = 1;
inline constexpr const char* printModuleEntryName = "lobex_print_module_open";
using PrintModuleEntry = PrintDevices* (*)(int interfaceVersion, const char* release, const char** builtFor);

// The release program and module are built for: both come from one build.
const char* printModuleRelease();

struct LoadedPrintModule {
    std::unique_ptr<PrintDevices> devices; // null when the module could not serve
    std::string error;                     // then why, naming the module's file
};

// The module's file name, "lobex-print.so".
std::string printModuleFileName();

// Where a program at programFile looks for the module, in order: its own
// folder, then the library folder relative to it as installed. Without the
// program's file, the installed folder as configured.
std::vector<std::string> printModulePlaces(const std::string& programFile);

// Opens the module at path and asks it for print devices. The module is
// never unloaded: it ends with the process.
LoadedPrintModule loadPrintModule(const std::string& path);

// The first of printModulePlaces(this program) that exists, loaded; when
// none does, the error names every place looked in.
LoadedPrintModule loadPrintModule();

// Print devices that load the module the first time they are used and pass
// every call on to it. Without the module no dialog shows, no job starts,
// and unavailableReason says why.
class ModulePrintDevices final : public PrintDevices {
public:
    explicit ModulePrintDevices(std::function<LoadedPrintModule()> load = [] { return loadPrintModule(); });
    ~ModulePrintDevices() override;
    ModulePrintDevices(const ModulePrintDevices&) = delete;
    ModulePrintDevices& operator=(const ModulePrintDevices&) = delete;

    // Whether the module was asked for yet.
    bool loaded() const { return tried_; }

    std::optional<int> choosePrinter(QWidget* parent) override;
    void setJobName(const std::string& name) override;
    PageOrientation orientation() const override;
    void setOrientation(PageOrientation orientation) override;
    std::vector<std::string> fontFaces() const override;
    SheetSurface* beginJob() override;
    bool endJob() override;
    bool newPage() override;
    std::string failureReason() const override;
    std::string unavailableReason() const override { return error_; }

private:
    PrintDevices* devices() const;

    std::function<LoadedPrintModule()> load_;
    mutable bool tried_ = false;
    mutable std::unique_ptr<PrintDevices> devices_;
    mutable std::string error_;
};

} // namespace lobex
