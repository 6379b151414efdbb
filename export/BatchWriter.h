#pragma once
// Writes many outputs with the guarantees of writeFileAtomically (see
// AtomicFile.h) without waiting on the disk once per file. Each staged
// output is written beside its target at once; a group of them is then
// flushed together (writing to disk started for all, then each waited
// for, while the disk is already busy with the rest), and only then is
// each given its name and each folder that received a name flushed once.
// So no output is in place before its bytes are on disk, and a crash or an
// interruption leaves every target whole: the old content, the new, or
// (for a new name) nothing.
//
// Targets that need no flush of a group (a descriptor such as /dev/stdout,
// a device, a FIFO, a file written in place) and refused targets end when
// they are staged, as writeFileAtomically would end them. A group is at
// most filesAtOnce outputs, so that the open descriptors stay bounded; it
// is committed when full, when commit() is called, and at destruction.

#include "AtomicFile.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lobex {

class BatchWriter {
public:
    // Told the outcome of one output, once it is over: in place, or failed
    // with the reason (the path in double quotes first).
    using Done = std::function<void(const WriteResult&)>;

    // A group size that fits the process's descriptor limit: at most 128,
    // and at most an eighth of the limit (each output may hold two).
    static std::size_t filesAtOnceForThisProcess();

    BatchWriter();
    explicit BatchWriter(std::size_t filesAtOnce);
    ~BatchWriter(); // commits what is left
    BatchWriter(const BatchWriter&) = delete;
    BatchWriter& operator=(const BatchWriter&) = delete;

    // Begins the write of content to path; done is called when it is over,
    // now or at the commit of its group.
    void stage(const std::string& path, std::string content, Done done);

    // Flushes and places every output staged so far; each done is called,
    // in the order of staging.
    void commit();

    std::size_t filesAtOnce() const { return filesAtOnce_; }

private:
    struct Staged;
    std::vector<std::unique_ptr<Staged>> staged_;
    std::size_t filesAtOnce_;
    std::size_t heldBytes_ = 0; // content kept for replaced files
};

} // namespace lobex
