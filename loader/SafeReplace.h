#pragma once
// Puts a new program file in place without ever leaving the installed one
// missing or half-written: the new content is copied into a temporary file
// in the target's folder, flushed, made executable and then renamed over the
// target in one step. On any failure the target stays exactly as it was.

#include "loader/StepResult.h"

#include <atomic>
#include <filesystem>

namespace lobex::loader {

StepResult replaceFileSafely(const std::filesystem::path& source, const std::filesystem::path& target);

// Puts the open file `descriptor`, whose name is `sourceName`, in place of
// `target`: that very file is made executable, flushed and renamed over the
// target, so the bytes in place are the bytes read through the descriptor
// (a name that no longer leads to the open file is refused). Across file
// systems its content is copied from the descriptor instead. A set `cancel`
// stops it before anything is in place. The descriptor stays the caller's.
StepResult moveOpenFileSafely(int descriptor, const std::filesystem::path& sourceName,
                              const std::filesystem::path& target, const std::atomic<bool>* cancel = nullptr);

// Whether `target` can be replaced by a file made in its folder: the folder
// takes a new file (tried, not guessed from permission bits), and the target,
// when there is one, is a plain file that a rename may replace.
StepResult checkReplaceable(const std::filesystem::path& target);

}
