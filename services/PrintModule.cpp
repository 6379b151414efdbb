#include "PrintModule.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace lobex {

namespace {

namespace fs = std::filesystem;

std::string lastLoaderError()
{
    const char* error = ::dlerror();
    return error != nullptr ? std::string(error) : std::string("no reason given");
}

} // namespace

const char* printModuleRelease()
{
    return LOBEX_PRINT_MODULE_RELEASE;
}

std::string printModuleFileName()
{
    return LOBEX_PRINT_MODULE_FILE;
}

std::vector<std::string> printModulePlaces(const std::string& programFile)
{
    const std::string file = printModuleFileName();
    if (programFile.empty())
        return {(fs::path(LOBEX_PRINT_MODULE_INSTALLED) / file).string()};
    const fs::path folder = fs::path(programFile).parent_path();
    return {(folder / file).string(), (folder / LOBEX_PRINT_MODULE_FROM_PROGRAM / file).lexically_normal().string()};
}

LoadedPrintModule loadPrintModule(const std::string& path)
{
    LoadedPrintModule loaded;
    // Its symbols stay its own: it holds copies of the plain libraries that
    // the viewer holds too.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        loaded.error = "printing needs the module " + path + ", which could not be loaded: " + lastLoaderError();
        return loaded;
    }
    ::dlerror();
    void* entry = ::dlsym(module, printModuleEntryName);
    if (entry == nullptr) {
        loaded.error = "the print module " + path + " has no entry " + printModuleEntryName + ": " +
                       lastLoaderError();
        return loaded;
    }
    const char* builtFor = nullptr;
    PrintDevices* devices =
        reinterpret_cast<PrintModuleEntry>(entry)(printModuleInterface, printModuleRelease(), &builtFor);
    if (devices == nullptr) {
        loaded.error = "the print module " + path + " was built for " +
                       (builtFor != nullptr ? std::string(builtFor) : std::string("another viewer")) +
                       "; this viewer needs interface " + std::to_string(printModuleInterface) + " of Lobex " +
                       printModuleRelease() + ": install the viewer and its module from one build";
        return loaded;
    }
    loaded.devices.reset(devices);
    return loaded;
}

LoadedPrintModule loadPrintModule()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    const std::vector<std::string> places = printModulePlaces(error ? std::string() : program.string());
    for (const std::string& place : places) {
        if (fs::exists(place, error))
            return loadPrintModule(place);
    }
    // Found nowhere: the loader's own words for the installed place, and
    // where else it was looked for.
    LoadedPrintModule missing = loadPrintModule(places.back());
    if (places.size() > 1)
        missing.error += " (nor is it beside the program, in " + places.front() + ")";
    return missing;
}

ModulePrintDevices::ModulePrintDevices(std::function<LoadedPrintModule()> load) : load_(std::move(load)) {}

ModulePrintDevices::~ModulePrintDevices() = default;

PrintDevices* ModulePrintDevices::devices() const
{
    if (!tried_) {
        tried_ = true;
        LoadedPrintModule loaded = load_();
        devices_ = std::move(loaded.devices);
        error_ = devices_ ? std::string() : std::move(loaded.error);
    }
    return devices_.get();
}

std::optional<int> ModulePrintDevices::choosePrinter(QWidget* parent)
{
    PrintDevices* d = devices();
    return d != nullptr ? d->choosePrinter(parent) : std::nullopt;
}

void ModulePrintDevices::setJobName(const std::string& name)
{
    if (PrintDevices* d = devices())
        d->setJobName(name);
}

PageOrientation ModulePrintDevices::orientation() const
{
    const PrintDevices* d = devices();
    return d != nullptr ? d->orientation() : PageOrientation::portrait;
}

void ModulePrintDevices::setOrientation(PageOrientation orientation)
{
    if (PrintDevices* d = devices())
        d->setOrientation(orientation);
}

std::vector<std::string> ModulePrintDevices::fontFaces() const
{
    const PrintDevices* d = devices();
    return d != nullptr ? d->fontFaces() : std::vector<std::string>{};
}

SheetSurface* ModulePrintDevices::beginJob()
{
    PrintDevices* d = devices();
    return d != nullptr ? d->beginJob() : nullptr;
}

bool ModulePrintDevices::endJob()
{
    PrintDevices* d = devices();
    return d != nullptr && d->endJob();
}

bool ModulePrintDevices::newPage()
{
    PrintDevices* d = devices();
    return d != nullptr && d->newPage();
}

std::string ModulePrintDevices::failureReason() const
{
    const PrintDevices* d = devices();
    return d != nullptr ? d->failureReason() : error_;
}

} // namespace lobex
