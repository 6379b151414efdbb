// Whole-file writing in the WebAssembly build, which has no file system of
// the user's to write to: every output goes to standard output or, on the
// page, to the browser as a download. A request for a file fails and says so.
#include "AtomicFile.h"
#include "BatchWriter.h"

namespace lobex {

WriteResult writeFileAtomically(const std::string& path, std::string_view)
{
    return {false, "cannot write " + path + ": this build writes no files (use --output -)"};
}

// Each staged output fails as writeFileAtomically does, at once.
struct BatchWriter::Staged {};

std::size_t BatchWriter::filesAtOnceForThisProcess() { return 1; }

BatchWriter::BatchWriter() : filesAtOnce_(1) {}

BatchWriter::BatchWriter(std::size_t filesAtOnce) : filesAtOnce_(filesAtOnce) {}

BatchWriter::~BatchWriter() = default;

void BatchWriter::stage(const std::string& path, std::string content, Done done)
{
    const WriteResult result = writeFileAtomically(path, content);
    if (done)
        done(result);
}

void BatchWriter::commit() {}

WriteResult writeFileAtomically(const std::string& path, const PartWriter&)
{
    return writeFileAtomically(path, std::string_view());
}

} // namespace lobex
