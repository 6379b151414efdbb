#pragma once
// Small helpers around the system calls of the loader's file steps.

#include <cstddef>
#include <string>

namespace lobex::loader {

// Writes a whole buffer to a file descriptor, through short writes and
// interruptions; false with errno set when a write fails.
bool writeAll(int descriptor, const char* data, std::size_t size);

// "what: " and the system's text for the current errno.
std::string systemError(const std::string& what);

} // namespace lobex::loader
