#pragma once
// One output's write in two halves, for writeFileAtomically and for the
// BatchWriter, which flushes many outputs together: begin() does every step
// that AtomicFile.h describes up to the flush. A target that needs no flush
// of its own before it is in place (a descriptor, a device, a FIFO, a file
// written in place) or that is refused has its outcome at once; otherwise
// the new content lies whole beside the target, not yet flushed, and waits
// for flush() and then place(). Internal to export/.

#include "AtomicFile.h"

#include <memory>
#include <string>
#include <string_view>

namespace lobex::detail {

// The new content of a write: whole in memory, or made in parts as it is
// written, gathered whole only where a target needs it so (a descriptor, a
// device, a file written in place).
class Content {
public:
    explicit Content(std::string_view whole) : whole_(whole), isWhole_(true) {}
    explicit Content(const PartWriter& parts) : parts_(&parts) {}

    // Writes the content to the descriptor; false, errno set, on failure.
    bool writeTo(int descriptor);
    // The whole content, gathered once from its parts.
    std::string_view whole();

private:
    std::string_view whole_;
    bool isWhole_ = false;
    const PartWriter* parts_ = nullptr;
    std::string gathered_;
};

class StagedFile {
public:
    // The content must stay valid until place() when needsContent() says so.
    StagedFile(const std::string& path, std::string_view content);
    StagedFile(const std::string& path, Content& content);
    ~StagedFile(); // a file beside that was not placed is removed
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Whether the write waits for flush() and place(); else outcome() holds.
    bool pending() const;
    const WriteResult& outcome() const;

    // An existing file is replaced: should its folder refuse the rename
    // (a sticky folder), it is written in place from the content.
    bool needsContent() const;

    // Asks the system to start writing the content to disk, without waiting.
    void startFlush();
    // Waits until the content is on disk; on failure the outcome says why
    // and the write ends.
    bool flush();
    // Gives the flushed content the target's name; the outcome.
    const WriteResult& place(std::string_view content);
    const WriteResult& place(Content& content);

    // The folder that holds the target's name, once placed ("." for a bare
    // name), to flush.
    std::string folder() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Flushes a folder, so that names placed in it last through a crash: 0, or
// the system's error. Folders that cannot be opened or flushed (no read
// permission, a file system without it) are no failure; an input/output
// error is.
int flushFolder(const std::string& folder);

} // namespace lobex::detail
