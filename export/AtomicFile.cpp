#include "AtomicFile.h"
#include "StagedFile.h"

#include "text/MessageText.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <linux/fs.h>
#include <memory>
#include <optional>
#include <pthread.h>
#include <random>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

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

// The folder to open or stat for a path's folder part.
std::string openableFolder(const std::string& path)
{
    const std::string folder = folderOf(path);
    return folder.empty() ? std::string(".") : folder;
}

// The descriptor a path names when it is one of this process's open
// descriptors: /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N and any
// link to them. Such a target is written through the descriptor itself, at
// its offset and in its append mode, as a shell's redirection set it up.
std::optional<int> openDescriptorNamed(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < maximumLinkHops; ++hop) {
        const std::string name = nameOf(current);
        if (!name.empty() && name.size() < 10 && name.find_first_not_of("0123456789") == std::string::npos) {
            char folder[PATH_MAX];
            if (::realpath(openableFolder(current).c_str(), folder) != nullptr) {
                const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd";
                if (own == folder)
                    return std::stoi(name);
            }
        }
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return std::nullopt;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0)
            return std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        current = target.front() == '/' ? target : folderOf(current) + target;
    }
    return std::nullopt;
}

// Whether the kernel's protected-symlinks rule forbids following this link:
// a link in a sticky, world-writable folder is followed only by its owner,
// or when the folder's owner owns it too. The rule is applied here whatever
// the system's setting, so that a link planted in /tmp never redirects a
// write.
bool protectedLink(const std::string& link, const struct stat& linkStatus)
{
    struct stat folder {};
    if (::stat(openableFolder(link).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return shared && linkStatus.st_uid != ::geteuid() && linkStatus.st_uid != folder.st_uid;
}

struct Resolved {
    bool ok = true;
    WriteResult error;
    std::string target; // the file the path finally names
};

// Follows the links of a path as an open() of it may: through at most the
// kernel's number of links, never through a protected link, and never
// through a link that leads nowhere (as cp, which does not write through a
// dangling link).
Resolved followLinks(const std::string& path)
{
    Resolved resolved;
    resolved.target = path;
    for (int hop = 0; hop < maximumLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(resolved.target.c_str(), &status) != 0) {
            if (hop > 0 && errno == ENOENT)
                return {false,
                        {false, quotedName(path) + ": is a link to " + quotedName(resolved.target) +
                                    ", which does not exist; not writing through a dangling link"},
                        {}};
            return resolved; // a new name, or a failure the write names
        }
        if (!S_ISLNK(status.st_mode))
            return resolved;
        if (protectedLink(resolved.target, status))
            return {false,
                    {false, quotedName(path) + ": cannot follow the link " + quotedName(resolved.target) +
                                ": it belongs to another user in a shared sticky folder (as "
                                "fs.protected_symlinks refuses): " + errorText(EACCES)},
                    {}};
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(resolved.target.c_str(), target.data(), target.size());
        if (length <= 0)
            return {false, failure(path, "cannot follow the link", length < 0 ? errno : ENOENT), {}};
        target.resize(static_cast<std::size_t>(length));
        resolved.target = target.front() == '/' ? target : folderOf(resolved.target) + target;
    }
    return {false, failure(path, "cannot follow the link", ELOOP), {}};
}

// A name of its own beside the target, within the system's limit for one
// name: the target's name is cut (at a character boundary) to leave room.
std::string besideName(const std::string& target, const char* prefix, const char* ending)
{
    std::random_device device;
    std::uniform_int_distribution<unsigned long> distribution;
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016lx", distribution(device));
    std::string name = nameOf(target);
    const std::size_t room = NAME_MAX - std::strlen(prefix) - 1 - 16 - std::strlen(ending);
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return folderOf(target) + prefix + name + "." + suffix + ending;
}

// Whether names can only be added to the target's folder (chattr +a):
// there a temporary name could never be removed or renamed again, so none
// is made; a new name is still linked, an old file written in place.
bool appendOnlyFolder(const std::string& target)
{
    const int folder = ::open(openableFolder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    int flags = 0;
    const bool appendOnly = ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
    ::close(folder);
    return appendOnly;
}

// Holds back the signals that end a program from the keyboard or by a
// polite kill while a named temporary file exists, so that it is always
// removed or renamed; a held-back signal arrives when the last hold ends.
// Holds nest: a batch has several named files at once, and the signals stay
// held until none is left.
class HeldSignals {
public:
    HeldSignals()
    {
        if (depth_++ > 0)
            return;
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~HeldSignals()
    {
        if (--depth_ == 0)
            ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    static inline thread_local int depth_ = 0;
    static inline thread_local sigset_t previous_;
};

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

// Pipes, terminals and many devices cannot be synchronized; that is no
// failure.
bool syncIfPossible(int descriptor)
{
    return ::fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP;
}

// A descriptor this process holds open: written as it stands, never closed.
WriteResult writeDescriptor(const std::string& path, int descriptor, std::string_view content)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0)
        return failure(path, "cannot write", errno);
    if ((flags & O_ACCMODE) == O_RDONLY)
        return failure(path, "cannot write", EBADF);
    if (!writeAll(descriptor, content) || !syncIfPossible(descriptor))
        return failure(path, "cannot write", errno);
    return {true, {}};
}

// A device, FIFO or socket: opened and written as it is.
WriteResult writeSpecial(const std::string& path, const std::string& target, std::string_view content)
{
    const int descriptor = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return failure(path, "cannot open", errno);
    if (!writeAll(descriptor, content) || !syncIfPossible(descriptor)) {
        const int code = errno;
        ::close(descriptor);
        return failure(path, "cannot write", code);
    }
    if (!closeChecked(descriptor))
        return failure(path, "cannot write", errno);
    return {true, {}};
}

// Overwrites an open file from its start with the content and cuts it to
// length. The whole room is claimed first, so that a full disk fails before
// the old content is touched: then started is false.
bool overwrite(int descriptor, std::string_view content, bool& started)
{
    started = false;
    const auto size = static_cast<off_t>(content.size());
    if (size > 0 && ::fallocate(descriptor, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    started = true;
    if (::lseek(descriptor, 0, SEEK_SET) != 0)
        return false;
    return writeAll(descriptor, content) && ::ftruncate(descriptor, size) == 0 && ::fsync(descriptor) == 0;
}

std::vector<std::string> attributeNames(int descriptor)
{
    const ssize_t size = ::flistxattr(descriptor, nullptr, 0);
    if (size <= 0)
        return {};
    std::string list(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::flistxattr(descriptor, list.data(), list.size());
    std::vector<std::string> names;
    for (std::size_t at = 0; got > 0 && at < static_cast<std::size_t>(got);) {
        const std::size_t end = list.find('\0', at);
        names.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

std::optional<std::string> attributeValue(int descriptor, const std::string& name)
{
    const ssize_t size = ::fgetxattr(descriptor, name.c_str(), nullptr, 0);
    if (size < 0)
        return std::nullopt;
    std::string value(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::fgetxattr(descriptor, name.c_str(), value.data(), value.size());
    if (got < 0)
        return std::nullopt;
    value.resize(static_cast<std::size_t>(got));
    return value;
}

// Gives the new file the old one's owner, group, mode, access control list
// and extended attributes. True only when afterwards the new file is, in
// every respect a user sees, the old one with new content.
bool takeOverAttributes(int oldFile, const struct stat& old, int newFile)
{
    struct stat fresh {};
    if (::fstat(newFile, &fresh) != 0)
        return false;
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) && ::fchown(newFile, old.st_uid, old.st_gid) != 0)
        return false;
    if (::fchmod(newFile, old.st_mode & 07777) != 0)
        return false;
    const std::vector<std::string> oldNames = attributeNames(oldFile);
    for (const std::string& name : attributeNames(newFile)) {
        bool kept = false;
        for (const std::string& oldName : oldNames)
            kept = kept || oldName == name;
        if (!kept && ::fremovexattr(newFile, name.c_str()) != 0)
            return false;
    }
    for (const std::string& name : oldNames) {
        const std::optional<std::string> value = attributeValue(oldFile, name);
        if (!value || ::fsetxattr(newFile, name.c_str(), value->data(), value->size(), 0) != 0)
            return false;
    }
    // An access control list also sets the mode; see that both came out as
    // they were.
    if (::fstat(newFile, &fresh) != 0 || fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid ||
        (fresh.st_mode & 07777) != (old.st_mode & 07777))
        return false;
    const std::vector<std::string> newNames = attributeNames(newFile);
    if (newNames.size() != oldNames.size())
        return false;
    for (const std::string& name : oldNames)
        if (attributeValue(newFile, name) != attributeValue(oldFile, name))
            return false;
    return true;
}

// The new content, whole (and then flushed), in a file of its own beside the
// target: unnamed (O_TMPFILE) where the file system allows, so that an
// interruption leaves nothing behind; otherwise under a hidden name, with
// the ending signals held back while that name exists.
class BesideFile {
public:
    explicit BesideFile(std::string target) : target_(std::move(target)) {}
    ~BesideFile() { discard(); }
    BesideFile(const BesideFile&) = delete;
    BesideFile& operator=(const BesideFile&) = delete;

    // False with errno set when the folder takes no new file.
    bool create()
    {
        // The unnamed file gets its name through /proc/self/fd; without
        // /proc (a bare chroot) the named way is taken.
        if (::access("/proc/self/fd", F_OK) == 0) {
            descriptor_ = ::open(openableFolder(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (descriptor_ >= 0)
                return true;
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
                return false;
        }
        if (appendOnlyFolder(target_)) {
            errno = EPERM;
            return false;
        }
        held_.emplace();
        for (int attempt = 0; attempt < 100; ++attempt) {
            name_ = besideName(target_, ".", ".tmp");
            descriptor_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (descriptor_ >= 0 || errno != EEXIST)
                break;
        }
        if (descriptor_ < 0) {
            const int code = errno;
            name_.clear();
            held_.reset();
            errno = code;
            return false;
        }
        return true;
    }

    int descriptor() const { return descriptor_; }

    // Starts writing the content to disk, for a batch whose files are then
    // flushed one after the other while the disk is already busy with them.
    void startFlush() { ::sync_file_range(descriptor_, 0, 0, SYNC_FILE_RANGE_WRITE); }

    // Waits until the content (and the owner, mode and attributes taken
    // over) is on disk.
    bool flush() { return ::fsync(descriptor_) == 0; }

    // Puts the named file at the target's name by a rename (which file
    // systems without hard links, such as FAT, also know).
    bool place()
    {
        if (!closeChecked(descriptor_)) {
            descriptor_ = -1;
            return false;
        }
        descriptor_ = -1;
        const bool placed = ::rename(name_.c_str(), target_.c_str()) == 0;
        if (placed)
            name_.clear();
        return placed;
    }

    // Gives the unnamed file the target's name: a new name when replace is
    // false (a name that appeared meanwhile is not taken), else over the old
    // file.
    bool placeUnnamed(bool replace)
    {
        const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
        if (!replace)
            return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0;
        if (appendOnlyFolder(target_)) {
            errno = EPERM;
            return false;
        }
        HeldSignals held;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = besideName(target_, ".", ".tmp");
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
                if (errno == EEXIST)
                    continue;
                return false;
            }
            if (::rename(name.c_str(), target_.c_str()) == 0)
                return true;
            const int code = errno;
            ::unlink(name.c_str());
            errno = code;
            return false;
        }
        errno = EEXIST;
        return false;
    }

    bool unnamed() const { return name_.empty() && descriptor_ >= 0; }

    // Gives the whole new content a lasting, visible name beside the target
    // after an in-place write failed; "" when even that is not possible.
    std::string keep()
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = besideName(target_, "", ".new");
            bool kept = false;
            if (!name_.empty())
                kept = ::rename(name_.c_str(), name.c_str()) == 0;
            else if (descriptor_ >= 0)
                kept = ::linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(descriptor_)).c_str(), AT_FDCWD,
                                name.c_str(), AT_SYMLINK_FOLLOW) == 0;
            if (kept) {
                name_.clear();
                return name;
            }
            if (errno != EEXIST)
                break;
        }
        return {};
    }

    void discard()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = -1;
        if (!name_.empty())
            ::unlink(name_.c_str());
        name_.clear();
        held_.reset();
    }

private:
    std::string target_;
    std::string name_; // empty for the unnamed file
    int descriptor_ = -1;
    std::optional<HeldSignals> held_;
};

// An existing file written where it stands, so that it stays the same file
// (owner, group, mode, access lists, attributes, links). With a copy beside
// it the copy is whole first; a failure midway then names it.
WriteResult writeInPlace(const std::string& path, int descriptor, std::string_view content, BesideFile* copy)
{
    bool started = false;
    if (!overwrite(descriptor, content, started)) {
        const int code = errno;
        ::close(descriptor);
        WriteResult result = failure(path, "cannot write", code);
        if (started && copy) {
            const std::string kept = copy->keep();
            result.error += kept.empty() ? "; the file may hold part of the new content, and no whole copy "
                                           "could be kept"
                                         : "; the file may hold part of the new content; the whole new content "
                                           "is in " + quotedName(kept);
        } else if (started) {
            result.error += "; the file may hold part of the new content";
        }
        return result;
    }
    if (!closeChecked(descriptor))
        return failure(path, "cannot write", errno);
    return {true, {}};
}

} // namespace

namespace detail {

struct StagedFile::Parts {
    enum class Kind { ended, create, replace };
    Kind kind = Kind::ended;
    WriteResult outcome;
    std::string given;      // the path as given
    std::string targetFile; // the file it finally names
    std::unique_ptr<BesideFile> beside;
    int oldFile = -1; // the existing file, held for a write in place

    ~Parts() { closeOld(); }

    // Every step up to the flush (see StagedFile.h).
    void begin(const std::string& path, Content& content);

    void closeOld()
    {
        if (oldFile >= 0)
            ::close(oldFile);
        oldFile = -1;
    }

    // The existing file's descriptor, handed to writeInPlace, which closes it.
    int takeOld() { return std::exchange(oldFile, -1); }

    // The write is over: nothing beside the target is left unless a failed
    // write in place kept it (under a name the outcome gives).
    void end(WriteResult result)
    {
        kind = Kind::ended;
        outcome = std::move(result);
        beside.reset();
        closeOld();
    }
};

bool Content::writeTo(int descriptor)
{
    if (isWhole_)
        return writeAll(descriptor, whole_);
    int code = 0;
    const bool written = (*parts_)([&](std::string_view part) {
        if (writeAll(descriptor, part))
            return true;
        code = errno;
        return false;
    });
    if (!written)
        errno = code;
    return written;
}

std::string_view Content::whole()
{
    if (!isWhole_) {
        (*parts_)([this](std::string_view part) {
            gathered_ += part;
            return true;
        });
        whole_ = gathered_;
        isWhole_ = true;
    }
    return whole_;
}

StagedFile::StagedFile(const std::string& path, std::string_view content) : parts_(std::make_unique<Parts>())
{
    Content whole(content);
    parts_->begin(path, whole);
}

StagedFile::StagedFile(const std::string& path, Content& content) : parts_(std::make_unique<Parts>())
{
    parts_->begin(path, content);
}

void StagedFile::Parts::begin(const std::string& path, Content& content)
{
    Parts& p = *this;
    p.given = path;
    if (path.empty())
        return p.end({false, "no file name given"});
    if (const std::optional<int> descriptor = openDescriptorNamed(path))
        return p.end(writeDescriptor(path, *descriptor, content.whole()));

    const Resolved resolved = followLinks(path);
    if (!resolved.ok)
        return p.end(resolved.error);
    p.targetFile = resolved.target;
    const std::string& target = p.targetFile;

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return p.end({false, quotedName(path) + ": is a folder"});
    if (exists && !S_ISREG(existing.st_mode))
        return p.end(writeSpecial(path, target, content.whole()));

    // What may not be written (a write-protected file) is refused, as the
    // shell's > refuses it; the open also holds the file for an in-place
    // write. A read-only file system is told when no new file can be made.
    if (exists) {
        p.oldFile = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (p.oldFile < 0 && errno != EROFS)
            return p.end(failure(path, errno == EACCES || errno == EPERM ? "cannot write" : "cannot open", errno));
        if (p.oldFile >= 0 && (::fstat(p.oldFile, &existing) != 0 || !S_ISREG(existing.st_mode)))
            return p.end(failure(path, "cannot open", EAGAIN));
    }

    p.beside = std::make_unique<BesideFile>(target);
    if (!p.beside->create()) {
        const int code = errno;
        if (p.oldFile >= 0 && (code == EACCES || code == EPERM)) {
            p.beside.reset();
            return p.end(writeInPlace(path, p.takeOld(), content.whole(), nullptr));
        }
        return p.end(failure(path, "cannot create a file in its folder", code));
    }
    if (!content.writeTo(p.beside->descriptor()))
        return p.end(failure(path, "cannot write", errno));
    if (!exists) {
        p.kind = Parts::Kind::create;
        return;
    }
    if (p.oldFile < 0)
        return p.end(failure(path, "cannot open", EROFS));

    // Replaced by a rename only when the result is the same file a user
    // knew: one link, and owner, group, mode, access list and attributes
    // all taken over. Otherwise it is written in place now, after the whole
    // content was flushed beside it.
    if (existing.st_nlink == 1 && takeOverAttributes(p.oldFile, existing, p.beside->descriptor())) {
        p.kind = Parts::Kind::replace;
        return;
    }
    if (!p.beside->flush())
        return p.end(failure(path, "cannot write", errno));
    p.end(writeInPlace(path, p.takeOld(), content.whole(), p.beside.get()));
}


StagedFile::~StagedFile() = default;

bool StagedFile::pending() const { return parts_->kind != Parts::Kind::ended; }

const WriteResult& StagedFile::outcome() const { return parts_->outcome; }

bool StagedFile::needsContent() const { return parts_->kind == Parts::Kind::replace; }

void StagedFile::startFlush()
{
    if (pending())
        parts_->beside->startFlush();
}

// The content must be on disk before the name points at it: a late write
// error shows here, and a crash cannot cost the old content too.
bool StagedFile::flush()
{
    Parts& p = *parts_;
    if (!pending())
        return false;
    if (!p.beside->flush()) {
        p.end(failure(p.given, "cannot write", errno));
        return false;
    }
    return true;
}

const WriteResult& StagedFile::place(std::string_view content)
{
    Content whole(content);
    return place(whole);
}

const WriteResult& StagedFile::place(Content& content)
{
    Parts& p = *parts_;
    if (!pending())
        return p.outcome;
    BesideFile& beside = *p.beside;
    const bool unnamed = beside.unnamed();
    if (p.kind == Parts::Kind::create) {
        if (!(unnamed ? beside.placeUnnamed(false) : beside.place()))
            p.end(failure(p.given, "cannot create the file", errno));
        else
            p.end({true, {}});
        return p.outcome;
    }
    // When the folder refuses the rename (a sticky folder), the file is
    // written in place.
    if (unnamed ? beside.placeUnnamed(true) : beside.place()) {
        p.end({true, {}});
        return p.outcome;
    }
    const int code = errno;
    if (code != EPERM && code != EACCES)
        p.end(failure(p.given, "cannot replace the file", code));
    else
        p.end(writeInPlace(p.given, p.takeOld(), content.whole(), p.beside.get()));
    return p.outcome;
}

std::string StagedFile::folder() const { return openableFolder(parts_->targetFile); }

int flushFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return 0;
    const bool flushed = syncIfPossible(descriptor);
    const int code = errno;
    ::close(descriptor);
    return flushed ? 0 : code;
}

} // namespace detail

WriteResult writeFileAtomically(const std::string& path, std::string_view content)
{
    detail::StagedFile staged(path, content);
    if (!staged.pending() || !staged.flush())
        return staged.outcome();
    return staged.place(content);
}

WriteResult writeFileAtomically(const std::string& path, const PartWriter& write)
{
    detail::Content content(write);
    detail::StagedFile staged(path, content);
    if (!staged.pending() || !staged.flush())
        return staged.outcome();
    return staged.place(content);
}

} // namespace lobex
