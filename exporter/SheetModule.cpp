/*
 * Finds the shared library that draws the sheets, opens it with the dynamic loader and gets a
 * writer from its entry function. The overload without arguments turns the program's own path into
 * candidate places and hands one of them to the overload that takes a path. Failures come back as
 * text in the result, beside a null writer, so callers test the writer first.
 */
#include "SheetModule.h"

#include "LobexSettings.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace lobex {

namespace {

namespace fs = std::filesystem;

std::string interfaceText(int interfaceVersion, unsigned long long layout, const std::string& release)
{
    return "interface " + std::to_string(interfaceVersion) + ", layout " + std::to_string(layout) + ", of Lobex " +
           release;
}

// dlerror clears its message as it returns it, so this is called once per failure, before any
// other loader call.
std::string lastLoaderError()
{
    const char* error = ::dlerror();
    return error != nullptr ? std::string(error) : std::string("no reason given");
}

} // namespace

std::string sheetModuleFileName()
{
    return LOBEX_SHEET_MODULE_FILE;
}

std::vector<std::string> sheetModulePlaces(const std::string& programFile)
{
    const std::string file = sheetModuleFileName();
    // An empty path would leave a bare file name, which dlopen looks up in the library search path
    // instead of a known folder.
    if (programFile.empty())
        return {(fs::path(LOBEX_SHEET_MODULE_INSTALLED) / file).string()};
    const fs::path folder = fs::path(programFile).parent_path();
    return {(folder / file).string(), (folder / LOBEX_SHEET_MODULE_FROM_PROGRAM / file).lexically_normal().string()};
}

LoadedSheetModule loadSheetModule(const std::string& path)
{
    LoadedSheetModule loaded;
    // Its symbols stay its own: it holds copies of the plain libraries that
    // this program holds too.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        loaded.error = "the sheet formats need the module " + path + ", which could not be loaded: " +
                       lastLoaderError();
        return loaded;
    }
    ::dlerror();
    // The dlerror call before this drops any older message, so a failure text read below belongs
    // to dlsym.
    void* entry = ::dlsym(module, sheetModuleEntryName);
    if (entry == nullptr) {
        loaded.error = "the sheet module " + path + " has no entry " + sheetModuleEntryName + ": " +
                       lastLoaderError();
        return loaded;
    }
    const char* builtFor = nullptr;
    // A null return is the module's refusal; builtFor stays null if the entry gives no description
    // of its own build.
    SheetWriter* writer = reinterpret_cast<SheetModuleEntry>(entry)(sheetModuleInterface, settings::versionText,
                                                                   sheetModuleLayout(), &builtFor);
    if (writer == nullptr) {
        loaded.error = "the sheet module " + path + " was built for " +
                       (builtFor != nullptr ? std::string(builtFor) : std::string("another lobex-export")) +
                       "; this lobex-export needs " +
                       interfaceText(sheetModuleInterface, sheetModuleLayout(), settings::versionText) +
                       ": install the program and its module from one build";
        return loaded;
    }
    // The writer's code lives in the module, so the handle must stay open for as long as the
    // writer exists.
    loaded.writer.reset(writer);
    return loaded;
}

LoadedSheetModule loadSheetModule()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    const std::vector<std::string> places = sheetModulePlaces(error ? std::string() : program.string());
    for (const std::string& place : places) {
        // The first existing file decides: if it fails to load, its error is returned and the next
        // place is not tried.
        if (fs::exists(place, error))
            return loadSheetModule(place);
    }
    // Found nowhere: the loader's own words for the installed place, and
    // where else it was looked for.
    LoadedSheetModule missing = loadSheetModule(places.back());
    // With a single place, front and back are the same path, already named in the error.
    if (places.size() > 1)
        missing.error += " (nor is it beside the program, in " + places.front() + ")";
    return missing;
}

} // namespace lobex
