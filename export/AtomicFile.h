#pragma once
// The one checked way every output reaches its target. The content is made
// whole in memory first; then:
// - a plain file (or a new name) gets a temporary file beside it, written,
//   flushed to disk and closed, each step checked, then renamed over it, so
//   the target holds the old content or the new, never a part;
// - a symbolic link is followed and the file it leads to is replaced so;
// - a character or block device, a FIFO or a socket is opened and written
//   directly, as cp does: it is never replaced by a plain file;
// - an existing writable file in a folder where no temporary file can be
//   made is written in place: its room is claimed first (so a full disk
//   leaves the old content), then it is overwritten and cut to length.
// Every failure names the path in double quotes and the system's reason.

#include <string>
#include <string_view>

namespace lobex {

struct WriteResult {
    bool ok = false;
    std::string error; // the reason, when not ok
};

WriteResult writeFileAtomically(const std::string& path, std::string_view content);

} // namespace lobex
