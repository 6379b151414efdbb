#pragma once
// Writing a whole buffer to a file descriptor, through short writes and
// interruptions.

#include <cstddef>

namespace lobex::loader {

// False with errno set when a write fails.
bool writeAll(int descriptor, const char* data, std::size_t size);

} // namespace lobex::loader
