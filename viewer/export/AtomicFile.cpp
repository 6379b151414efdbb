#include "AtomicFile.h"

#include "viewer/core/MessageText.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lobex {

namespace {

std::string errorText(int code)
{
    return std::generic_category().message(code);
}

// Folder part of the path ("" for a bare name) and the name part.
void splitPath(const std::string& path, std::string& folder, std::string& name)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder.clear();
        name = path;
    } else {
        folder = path.substr(0, slash + 1);
        name = path.substr(slash + 1);
    }
}

// Creates a new hidden temporary file beside the target; -1 on failure with
// errno set.
int createTemporary(const std::string& path, std::string& temporaryPath)
{
    std::string folder;
    std::string name;
    splitPath(path, folder, name);
    std::random_device device;
    std::uniform_int_distribution<unsigned long> distribution;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016lx", distribution(device));
        temporaryPath = folder + "." + name + "." + suffix + ".tmp";
        const int descriptor = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int descriptor, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(descriptor, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

WriteResult writeFileAtomically(const std::string& path, std::string_view content)
{
    if (path.empty())
        return {false, "no file name given"};
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return {false, quotedName(path) + ": is a folder"};

    std::string temporaryPath;
    const int descriptor = createTemporary(path, temporaryPath);
    if (descriptor < 0)
        return {false, quotedName(path) + ": cannot create a file in its folder: " + errorText(errno)};

    auto fail = [&](const char* what) {
        const int code = errno;
        ::close(descriptor);
        ::unlink(temporaryPath.c_str());
        return WriteResult{false, quotedName(path) + ": " + what + ": " + errorText(code)};
    };
    if (!writeAll(descriptor, content))
        return fail("cannot write");
    // A replaced file keeps its permissions.
    if (exists && ::fchmod(descriptor, existing.st_mode & 07777) != 0)
        return fail("cannot set the permissions");
    // Replacing a file: its content must be on disk before the rename makes
    // the new name point at it, or a crash could cost the old content too.
    if (exists && ::fsync(descriptor) != 0)
        return fail("cannot write");
    if (::close(descriptor) != 0) {
        const int code = errno;
        ::unlink(temporaryPath.c_str());
        return {false, quotedName(path) + ": cannot write: " + errorText(code)};
    }
    if (::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporaryPath.c_str());
        return {false, quotedName(path) + ": cannot replace the file: " + errorText(code)};
    }
    return {true, {}};
}

} // namespace lobex
