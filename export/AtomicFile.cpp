#include "AtomicFile.h"

#include "text/MessageText.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lobex {

namespace {

// How many symbolic links are followed before giving up, as the kernel does.
constexpr int maximumLinkHops = 40;

std::string errorText(int code)
{
    return std::generic_category().message(code);
}

WriteResult failure(const std::string& path, const std::string& what, int code)
{
    return {false, quotedName(path) + ": " + what + ": " + errorText(code)};
}

// Folder part of the path ("" for a bare name, with its slash otherwise).
std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path leads to once its symbolic links are followed (a link
// whose target does not exist yet leads to that name). False with errno set
// for a loop.
bool followLinks(std::string& path)
{
    for (int hop = 0; hop < maximumLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return true;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            return false;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : folderOf(path) + target;
    }
    errno = ELOOP;
    return false;
}

// Creates a new hidden temporary file beside the target; -1 on failure with
// errno set.
int createTemporary(const std::string& path, std::string& temporaryPath)
{
    std::random_device device;
    std::uniform_int_distribution<unsigned long> distribution;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016lx", distribution(device));
        temporaryPath = folderOf(path) + "." + nameOf(path) + "." + suffix + ".tmp";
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
        if (written == 0) {
            errno = EIO;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Closes a descriptor, keeping errno of a failed close.
bool closeChecked(int descriptor)
{
    return ::close(descriptor) == 0 || errno == EINTR;
}

// A device, FIFO or socket: opened and written as it is.
WriteResult writeSpecial(const std::string& path, const std::string& target, std::string_view content)
{
    const int descriptor = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return failure(path, "cannot open", errno);
    if (!writeAll(descriptor, content)) {
        const int code = errno;
        ::close(descriptor);
        return failure(path, "cannot write", code);
    }
    // Pipes and many devices cannot be synchronized; that is no failure.
    if (::fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
        const int code = errno;
        ::close(descriptor);
        return failure(path, "cannot write", code);
    }
    if (!closeChecked(descriptor))
        return failure(path, "cannot write", errno);
    return {true, {}};
}

// An existing file whose folder takes no new file: the whole room is claimed
// first, so that a full disk fails before the old content is touched, then
// the file is overwritten from its start and cut to the new length.
WriteResult writeInPlace(const std::string& path, const std::string& target, std::string_view content)
{
    const int descriptor = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return failure(path, "cannot open", errno);
    auto fail = [&](int code) {
        ::close(descriptor);
        return failure(path, "cannot write", code);
    };
    const auto size = static_cast<off_t>(content.size());
    if (size > 0 && ::fallocate(descriptor, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        return fail(errno);
    if (!writeAll(descriptor, content))
        return fail(errno);
    if (::ftruncate(descriptor, size) != 0)
        return fail(errno);
    if (::fsync(descriptor) != 0)
        return fail(errno);
    if (!closeChecked(descriptor))
        return failure(path, "cannot write", errno);
    return {true, {}};
}

} // namespace

WriteResult writeFileAtomically(const std::string& path, std::string_view content)
{
    if (path.empty())
        return {false, "no file name given"};
    std::string target = path;
    if (!followLinks(target))
        return failure(path, "cannot follow the link", errno);

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return {false, quotedName(path) + ": is a folder"};
    if (exists && !S_ISREG(existing.st_mode))
        return writeSpecial(path, target, content);

    std::string temporaryPath;
    const int descriptor = createTemporary(target, temporaryPath);
    if (descriptor < 0) {
        const int code = errno;
        if (exists && (code == EACCES || code == EPERM))
            return writeInPlace(path, target, content);
        return failure(path, "cannot create a file in its folder", code);
    }

    auto fail = [&](const char* what) {
        const int code = errno;
        ::close(descriptor);
        ::unlink(temporaryPath.c_str());
        return failure(path, what, code);
    };
    if (!writeAll(descriptor, content))
        return fail("cannot write");
    // A replaced file keeps its permissions.
    if (exists && ::fchmod(descriptor, existing.st_mode & 07777) != 0)
        return fail("cannot set the permissions");
    // The content must be on disk before the rename makes the name point at
    // it: a late write error shows here, and a crash cannot cost the old
    // content too.
    if (::fsync(descriptor) != 0)
        return fail("cannot write");
    if (!closeChecked(descriptor)) {
        const int code = errno;
        ::unlink(temporaryPath.c_str());
        return failure(path, "cannot write", code);
    }
    if (::rename(temporaryPath.c_str(), target.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporaryPath.c_str());
        return failure(path, "cannot replace the file", code);
    }
    return {true, {}};
}

} // namespace lobex
