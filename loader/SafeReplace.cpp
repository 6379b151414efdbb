#include "loader/SafeReplace.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace lobex::loader {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    ~FileDescriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd; }
    bool valid() const { return fd >= 0; }
    // Closes now and reports whether the close succeeded.
    bool close()
    {
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }

private:
    int fd;
};

std::string systemError(const std::string& what)
{
    return what + ": " + std::generic_category().message(errno);
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

StepResult copyContent(int from, int to)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return StepResult::failure(systemError("cannot read the new program"));
        }
        if (got == 0) {
            return StepResult::success();
        }
        if (!writeAll(to, buffer.data(), static_cast<std::size_t>(got))) {
            return StepResult::failure(systemError("cannot write the new program"));
        }
    }
}

// The installed file's permissions with the run bit added wherever the read
// bit is set; plain rwxr-xr-x for a first installation.
mode_t executableMode(const std::filesystem::path& target)
{
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
        return 0755;
    }
    mode_t mode = status.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
    mode |= S_IRUSR | S_IXUSR;
    if ((mode & S_IRGRP) != 0) {
        mode |= S_IXGRP;
    }
    if ((mode & S_IROTH) != 0) {
        mode |= S_IXOTH;
    }
    return mode;
}

}

StepResult replaceFileSafely(const std::filesystem::path& source, const std::filesystem::path& target)
{
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) {
        return StepResult::failure(systemError("cannot open " + source.string()));
    }

    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    std::string temporaryName = (folder / ("." + target.filename().string() + ".new-XXXXXX")).string();
    FileDescriptor out(::mkostemp(temporaryName.data(), O_CLOEXEC));
    if (!out.valid()) {
        return StepResult::failure(systemError("cannot create a file in " + folder.string()));
    }

    StepResult result = copyContent(in.get(), out.get());
    if (result.ok() && ::fchmod(out.get(), executableMode(target)) != 0) {
        result = StepResult::failure(systemError("cannot make the new program executable"));
    }
    if (result.ok() && ::fsync(out.get()) != 0) {
        result = StepResult::failure(systemError("cannot flush the new program"));
    }
    if (!out.close() && result.ok()) {
        result = StepResult::failure(systemError("cannot write the new program"));
    }
    if (result.ok() && ::rename(temporaryName.c_str(), target.c_str()) != 0) {
        result = StepResult::failure(systemError("cannot put the new program in place"));
    }
    if (!result.ok()) {
        ::unlink(temporaryName.c_str());
        return result;
    }

    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) {
        ::fsync(directory.get());
    }
    return result;
}

}
