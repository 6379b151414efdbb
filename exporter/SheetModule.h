#pragma once
// Finds and loads the sheet module, the part of lobex-export that draws
// with Qt, when a sheet format is asked for. It lies beside the program in
// the build tree (and beside a copy of the program), and in the suite's
// library folder once installed, found from the program's own file, so
// neither a search path nor an environment variable is needed.

#include "SheetWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace lobex {

struct LoadedSheetModule {
    std::unique_ptr<SheetWriter> writer; // null when the module could not serve
    std::string error;                   // then why, naming the module's file
};

// The module's file name, "lobex-export-sheets.so".
std::string sheetModuleFileName();

// Where a program at programFile looks for the module, in order: its own
// folder, then the library folder relative to it as installed. Without the
// program's file (no /proc), the installed folder as configured.
std::vector<std::string> sheetModulePlaces(const std::string& programFile);

// Opens the module at path and asks it for a writer. The module is never
// unloaded: Qt cannot be, and it ends with the process.
LoadedSheetModule loadSheetModule(const std::string& path);

// The first of sheetModulePlaces(this program) that exists, loaded; when
// none does, the error names every place looked in.
LoadedSheetModule loadSheetModule();

} // namespace lobex
