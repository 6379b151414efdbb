#pragma once
// The one checked way every output reaches its target. The content is made
// whole in memory first; then, as the shell and cp would treat the target:
// - a path that names one of this process's open descriptors (/dev/stdout,
//   /dev/fd/N, /proc/self/fd/N) is written through that descriptor, at its
//   offset and in its append mode;
// - links are followed as open() may follow them: never a link planted by
//   another user in a sticky shared folder, never a link that leads nowhere;
// - a file the user may not write (as access(W_OK) says) is refused;
// - a new name gets the content in a file beside it (unnamed where the file
//   system allows), flushed to disk, then linked to the name;
// - an existing file is replaced by a rename only when the new file is the
//   same to a user: one link, owner, group, mode, access list and extended
//   attributes taken over. Otherwise it is written in place, after the
//   whole content was flushed beside it; a failure midway names the file
//   that holds the whole new content;
// - a character or block device, a FIFO or a socket is opened and written
//   directly, as cp does: it is never replaced by a plain file;
// - an existing writable file in a folder where no new file can be made is
//   written in place: its room is claimed first (so a full disk leaves the
//   old content), then it is overwritten and cut to length.
// No temporary name outlives an interruption by SIGINT or SIGTERM. Every
// failure names the path in double quotes and the system's reason.

#include <functional>
#include <string>
#include <string_view>

namespace lobex {

struct WriteResult {
    bool ok = false;
    std::string error; // the reason, when not ok
};

WriteResult writeFileAtomically(const std::string& path, std::string_view content);

// The same for content made in parts, for an output too large to hold whole:
// write hands each part to put in order and returns false when put did (a
// write failed). A new file, and a file replaced by a new one, take the parts
// straight into the file beside the target; a descriptor, a device and a
// file written in place take the content gathered whole, write being called
// once more for it.
using PartWriter = std::function<bool(const std::function<bool(std::string_view)>& put)>;
WriteResult writeFileAtomically(const std::string& path, const PartWriter& write);

} // namespace lobex
