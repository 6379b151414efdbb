#pragma once
// Puts a new program file in place without ever leaving the installed one
// missing or half-written: the new content is copied into a temporary file
// in the target's folder, flushed, made executable and then renamed over the
// target in one step. On any failure the target stays exactly as it was.

#include "loader/StepResult.h"

#include <filesystem>

namespace lobex::loader {

StepResult replaceFileSafely(const std::filesystem::path& source, const std::filesystem::path& target);

}
