// Whole-file writing in the WebAssembly build, which has no file system of
// the user's to write to: every output goes to standard output or, on the
// page, to the browser as a download. A request for a file fails and says so.
#include "AtomicFile.h"

namespace lobex {

WriteResult writeFileAtomically(const std::string& path, std::string_view)
{
    return {false, "cannot write " + path + ": this build writes no files (use --output -)"};
}

WriteResult writeFileAtomically(const std::string& path, const PartWriter&)
{
    return writeFileAtomically(path, std::string_view());
}

} // namespace lobex
