#include "loader/SafeReplace.h"
#include "loader/SystemCalls.h"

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

StepResult copyContent(int from, int to, const std::atomic<bool>* cancel = nullptr)
{
    std::vector<char> buffer(1 << 16);
    off_t offset = 0;
    for (;;) {
        if (cancel != nullptr && cancel->load()) {
            return StepResult::failure("cancelled", Failure::Cancelled);
        }
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), offset);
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
            return writeFailure("cannot write the new program");
        }
        offset += got;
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

std::filesystem::path folderOf(const std::filesystem::path& target)
{
    return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

// The mkostemp pattern of a new file beside `target`: hidden, and named after
// it, so that a later run recognizes what a killed loader left.
std::string temporaryNameBeside(const std::filesystem::path& target)
{
    return (folderOf(target) / ("." + target.filename().string() + ".new-XXXXXX")).string();
}

void flushFolder(const std::filesystem::path& folder)
{
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) {
        ::fsync(directory.get());
    }
}

// Copies the file behind `in` into a new file beside `target` and renames
// it over the target.
StepResult copyIntoPlace(int in, const std::filesystem::path& target, const std::atomic<bool>* cancel)
{
    const std::filesystem::path folder = folderOf(target);
    std::string temporaryName = temporaryNameBeside(target);
    FileDescriptor out(::mkostemp(temporaryName.data(), O_CLOEXEC));
    if (!out.valid()) {
        return writeFailure("cannot create a file in " + folder.string());
    }

    StepResult result = copyContent(in, out.get(), cancel);
    if (result.ok() && ::fchmod(out.get(), executableMode(target)) != 0) {
        result = writeFailure("cannot make the new program executable");
    }
    if (result.ok() && ::fsync(out.get()) != 0) {
        result = writeFailure("cannot flush the new program");
    }
    if (!out.close() && result.ok()) {
        result = writeFailure("cannot write the new program");
    }
    if (result.ok() && cancel != nullptr && cancel->load()) {
        result = StepResult::failure("cancelled", Failure::Cancelled);
    }
    if (result.ok() && ::rename(temporaryName.c_str(), target.c_str()) != 0) {
        result = writeFailure("cannot put the new program in place");
    }
    if (!result.ok()) {
        ::unlink(temporaryName.c_str());
        return result;
    }
    flushFolder(folder);
    return result;
}

}

StepResult replaceFileSafely(const std::filesystem::path& source, const std::filesystem::path& target)
{
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) {
        return StepResult::failure(systemError("cannot open " + source.string()));
    }
    return copyIntoPlace(in.get(), target, nullptr);
}

StepResult moveOpenFileSafely(int descriptor, const std::filesystem::path& sourceName,
                              const std::filesystem::path& target, const std::atomic<bool>* cancel)
{
    struct stat opened {};
    struct stat named {};
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        return StepResult::failure("the new program is not an open file");
    }
    if (::lstat(sourceName.c_str(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
        return StepResult::failure(sourceName.string() + " is no longer the checked file");
    }
    if (cancel != nullptr && cancel->load()) {
        return StepResult::failure("cancelled", Failure::Cancelled);
    }
    if (::fchmod(descriptor, executableMode(target)) != 0) {
        return writeFailure("cannot make the new program executable");
    }
    if (::fsync(descriptor) != 0) {
        return writeFailure("cannot flush the new program");
    }
    if (::rename(sourceName.c_str(), target.c_str()) != 0) {
        if (errno == EXDEV) {
            return copyIntoPlace(descriptor, target, cancel);
        }
        return writeFailure("cannot put the new program in place");
    }
    flushFolder(folderOf(target));
    return StepResult::success();
}

StepResult checkReplaceable(const std::filesystem::path& target)
{
    const std::filesystem::path folder = folderOf(target);
    std::string probeName = temporaryNameBeside(target);
    FileDescriptor probe(::mkostemp(probeName.data(), O_CLOEXEC));
    if (!probe.valid()) {
        return writeFailure("cannot create a file in " + folder.string());
    }
    ::unlink(probeName.c_str());

    struct stat existing {};
    if (::lstat(target.c_str(), &existing) != 0) {
        if (errno == ENOENT) {
            return StepResult::success();
        }
        return writeFailure("cannot look at " + target.string());
    }
    if (!S_ISREG(existing.st_mode)) {
        return StepResult::failure(target.string() + " is not a plain file", Failure::FolderNotWritable);
    }
    // In a folder with the sticky bit only the file's or the folder's owner
    // may rename over the file.
    struct stat folderStatus {};
    const uid_t user = ::geteuid();
    if (::stat(folder.c_str(), &folderStatus) == 0 && (folderStatus.st_mode & S_ISVTX) != 0 && user != 0 &&
        existing.st_uid != user && folderStatus.st_uid != user) {
        return StepResult::failure(target.string() + " belongs to someone else", Failure::FolderNotWritable);
    }
    return StepResult::success();
}

}
