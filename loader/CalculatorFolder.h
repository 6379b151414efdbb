#pragma once
// Which folder holds the calculator. A loader unpacked beside the calculator
// works on its own folder. An installed loader (in the installation's
// program folder, or in a folder it may not write that holds no calculator)
// keeps the calculator in the user's data folder instead, under
// "Marlo/Korvan".

#include <filesystem>

namespace lobex::loader {

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else
// ".local/share" in the home folder.
std::filesystem::path userDataHome();

// The calculator's folder for a loader that runs from `loaderFolder`, when
// the installation puts programs in `installedFolder`.
std::filesystem::path calculatorFolderFor(const std::filesystem::path& loaderFolder,
                                          const std::filesystem::path& installedFolder,
                                          const std::filesystem::path& dataHome);

}
