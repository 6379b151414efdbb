#pragma once
// Small helpers around the system calls of the loader's file steps.

#include "loader/StepResult.h"

#include <cstddef>
#include <string>

namespace lobex::loader {

// Writes a whole buffer to a file descriptor, through short writes and
// interruptions; false with errno set when a write fails.
bool writeAll(int descriptor, const char* data, std::size_t size);

// "what: " and the system's text for the current errno.
std::string systemError(const std::string& what);

// The kind of a failed write into the program folder with the system's
// error `error`: a full disk (or quota) is told apart from a folder that
// refuses the write.
Failure writeFailureOf(int error);

// "what: " and the system's text for the current errno, as a failure of the
// kind writeFailureOf gives.
StepResult writeFailure(const std::string& what);

} // namespace lobex::loader
