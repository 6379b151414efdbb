/*
 * Picks the calculator's folder: the loader's own, or a fixed subfolder of the user's data home.
 * Paths are only worked out here; no folder is created.
 */
#include "loader/CalculatorFolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace lobex::loader {

namespace {

bool sameFolder(const std::filesystem::path& one, const std::filesystem::path& other)
{
    std::error_code error;
    // Links are followed, so two paths to one folder match; an empty path or a failed lookup
    // counts as different.
    return !one.empty() && !other.empty() && std::filesystem::equivalent(one, other, error) && !error;
}

bool writable(const std::filesystem::path& folder)
{
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}

std::filesystem::path userDataHome()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An empty or relative value is ignored and HOME decides.
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        return dataHome;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : "/";
    }
    return std::filesystem::path(home) / ".local" / "share";
}

std::filesystem::path calculatorFolderFor(const std::filesystem::path& loaderFolder,
                                          const std::filesystem::path& installedFolder,
                                          const std::filesystem::path& dataHome)
{
    std::error_code error;
    const bool holdsCalculator = std::filesystem::exists(loaderFolder / "Korvan.exe", error);
    const bool installed = sameFolder(loaderFolder, installedFolder);
    // The installed folder is never used, even if it holds the program. Elsewhere a folder that
    // holds it is kept even when read-only.
    if (installed || (!holdsCalculator && !writable(loaderFolder))) {
        return dataHome / "Marlo" / "Korvan";
    }
    return loaderFolder;
}

}
