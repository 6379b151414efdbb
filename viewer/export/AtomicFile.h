#pragma once
// Writing a whole file or nothing: a temporary file beside the target, then
// a rename over it.

#include <string>
#include <string_view>

namespace lobex {

struct WriteResult {
    bool ok = false;
    std::string error; // the reason, when not ok
};

WriteResult writeFileAtomically(const std::string& path, std::string_view content);

} // namespace lobex
