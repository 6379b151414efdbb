// Writing a file whole or not at all: the content arrives complete, a
// replaced file keeps its permissions, and a failure leaves nothing behind.
// Devices and FIFOs are written as they are, links lead to the file they
// name, a full disk keeps the old content, and every failure names the path
// and the system's reason.
#include "export/AtomicFile.h"

#include "tests/support/TestFolder.h"
#include "tests/support/FailingCall.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <sys/syscall.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lobex {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::freshTestFolder("lobex-atomic");
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    std::size_t entries() const
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_))
            ++count;
        return count;
    }

    fs::path folder_;
};

TEST_F(AtomicFileTest, WritesTheWholeContent)
{
    const std::string content = std::string("line\r\n") + std::string(200000, 'x') + std::string(1, '\0') + "end";
    const WriteResult result = writeFileAtomically(path("out.csv"), content);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(read(path("out.csv")), content);
    EXPECT_EQ(entries(), 1u); // no temporary file left
}

TEST_F(AtomicFileTest, ReplacesAnExistingFileAndKeepsItsPermissions)
{
    {
        std::ofstream(path("out.txt")) << "old content that is longer than the new one";
    }
    fs::permissions(path("out.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const WriteResult result = writeFileAtomically(path("out.txt"), "new");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(read(path("out.txt")), "new");
    EXPECT_EQ(fs::status(path("out.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), 1u);
}

// Content in parts arrives as their concatenation on every kind of target:
// a new file, a replaced one, a file with a second link (written in place),
// a character device; a part the file refuses is a failure naming the path.
struct PartsCase {
    const char* name;
    const char* oldContent; // nullptr: no file is there
    bool secondLink;
};

class AtomicFilePartsTest : public AtomicFileTest, public testing::WithParamInterface<PartsCase> {};

TEST_P(AtomicFilePartsTest, TheFileHoldsThePartsInOrder)
{
    const PartsCase& c = GetParam();
    const std::string file = path("out.json");
    if (c.oldContent != nullptr) {
        std::ofstream(file) << c.oldContent;
        if (c.secondLink)
            fs::create_hard_link(file, path("other-name.json"));
    }
    const std::vector<std::string> parts{"{", std::string(100000, 'a'), "", "\"b\"", std::string(70000, 'c'), "}"};
    std::string expected;
    for (const std::string& part : parts)
        expected += part;
    const PartWriter write = [&](const std::function<bool(std::string_view)>& put) {
        for (const std::string& part : parts)
            if (!put(part))
                return false;
        return true;
    };
    const WriteResult result = writeFileAtomically(file, write);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(read(file), expected);
    if (c.secondLink) {
        EXPECT_EQ(read(path("other-name.json")), expected);
    }
    EXPECT_EQ(entries(), c.secondLink ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Targets, AtomicFilePartsTest,
                         testing::Values(PartsCase{"NewFile", nullptr, false},
                                         PartsCase{"ReplacedFile", "old content, longer than nothing", false},
                                         PartsCase{"FileWithASecondLink", "old", true}),
                         [](const testing::TestParamInfo<PartsCase>& param) { return std::string(param.param.name); });

TEST_F(AtomicFileTest, PartsADeviceRefusesAreAFailureNamingThePath)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    const PartWriter write = [](const std::function<bool(std::string_view)>& put) { return put("stats"); };
    const WriteResult result = writeFileAtomically("/dev/full", write);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("\"/dev/full\""), std::string::npos) << result.error;
}

TEST_F(AtomicFileTest, MissingFolderIsAnError)
{
    const WriteResult result = writeFileAtomically(path("no-such-folder/out.txt"), "content");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("no-such-folder/out.txt"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("No such file or directory"), std::string::npos) << result.error;
    EXPECT_EQ(entries(), 0u);
}

TEST_F(AtomicFileTest, FolderAsTargetIsAnErrorAndStays)
{
    fs::create_directory(path("target"));
    {
        std::ofstream(path("target/inside.txt")) << "kept";
    }
    const WriteResult result = writeFileAtomically(path("target"), "content");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "\"" + path("target") + "\": is a folder");
    EXPECT_EQ(read(path("target/inside.txt")), "kept");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, EmptyNameIsAnError)
{
    EXPECT_FALSE(writeFileAtomically("", "content").ok);
}

TEST_F(AtomicFileTest, BareNameWritesIntoTheCurrentFolder)
{
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    const WriteResult result = writeFileAtomically("bare.txt", "content");
    fs::current_path(previous);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(read(path("bare.txt")), "content");
}

// The kind of a path itself, links not followed.
mode_t kindOf(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return 0;
    return status.st_mode & S_IFMT;
}

struct LinkCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links; // link name, what it holds
    const char* written;                                    // the name written to
    const char* file;                                       // the file it finally leads to
    bool fileExists;
};

class AtomicFileLinkTest : public AtomicFileTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(AtomicFileLinkTest, TheLinkStaysAndTheFileItNamesIsReplaced)
{
    const LinkCase& c = GetParam();
    fs::create_directories(path("sub"));
    if (c.fileExists) {
        std::ofstream(path(c.file)) << "old";
    }
    for (const auto& [link, target] : c.links)
        fs::create_symlink(target, path(link));

    const WriteResult result = writeFileAtomically(path(c.written), "new content");
    ASSERT_TRUE(result.ok) << result.error;
    for (const auto& link : c.links)
        EXPECT_EQ(kindOf(path(link.first)), S_IFLNK) << link.first;
    EXPECT_EQ(kindOf(path(c.file)), S_IFREG);
    EXPECT_EQ(read(path(c.file)), "new content");
    for (const auto& entry : fs::recursive_directory_iterator(folder_))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path(); // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(
    Targets, AtomicFileLinkTest,
    testing::Values(LinkCase{"LinkToAFile", {{"sub/link", "file.txt"}}, "sub/link", "sub/file.txt", true},
                    LinkCase{"LinkIntoASubfolder", {{"link", "sub/file.txt"}}, "link", "sub/file.txt", true},
                    LinkCase{"LinkToALink", {{"first", "second"}, {"second", "sub/file.txt"}}, "first",
                             "sub/file.txt", true}),
    [](const testing::TestParamInfo<LinkCase>& param) { return std::string(param.param.name); });

// As cp, which is "not writing through dangling symlink": a link to a name
// that is not there is refused, and the name stays free.
TEST_F(AtomicFileTest, DanglingLinkIsRefusedAndCreatesNothing)
{
    fs::create_directories(path("sub"));
    fs::create_symlink("sub/new.txt", path("link"));
    const WriteResult result = writeFileAtomically(path("link"), "new content");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "\"" + path("link") + "\": is a link to \"" + path("sub/new.txt") +
                                "\", which does not exist; not writing through a dangling link");
    EXPECT_FALSE(fs::exists(path("sub/new.txt")));
    EXPECT_EQ(kindOf(path("link")), S_IFLNK);
}

TEST_F(AtomicFileTest, LinkLoopIsAnErrorNamingThePath)
{
    fs::create_symlink("b", path("a"));
    fs::create_symlink("a", path("b"));
    const WriteResult result = writeFileAtomically(path("a"), "content");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "\"" + path("a") + "\": cannot follow the link: Too many levels of symbolic links");
    EXPECT_EQ(kindOf(path("a")), S_IFLNK);
}

TEST_F(AtomicFileTest, FifoReaderGetsTheWholeContentAndTheFifoStays)
{
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    const std::string content = std::string(300000, 'p') + "end"; // more than a pipe holds
    // A second name for the FIFO lets the test release its reader even when
    // the write never opens the FIFO.
    ASSERT_EQ(::link(path("pipe").c_str(), path("pipe-kept").c_str()), 0);
    std::string received;
    std::thread reader([&] { received = read(path("pipe-kept")); });
    const WriteResult result = writeFileAtomically(path("pipe"), content);
    const int release = ::open(path("pipe-kept").c_str(), O_WRONLY | O_NONBLOCK);
    if (release >= 0)
        ::close(release);
    reader.join();
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(received, content);
    EXPECT_EQ(kindOf(path("pipe")), S_IFIFO);
    EXPECT_EQ(entries(), 2u);
}

TEST_F(AtomicFileTest, OwnCharacterDeviceIsWrittenAndStaysADevice)
{
    // A node of our own for the null device, in the test's folder.
    if (::mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here (needs root)";
    const WriteResult result = writeFileAtomically(path("null"), "discarded");
    if (!result.ok && result.error.find("Permission denied") != std::string::npos)
        GTEST_SKIP() << "the temporary folder does not allow devices: " << result.error;
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(kindOf(path("null")), S_IFCHR);
    fs::create_symlink("null", path("null-link"));
    ASSERT_TRUE(writeFileAtomically(path("null-link"), "discarded").ok);
    EXPECT_EQ(kindOf(path("null")), S_IFCHR);
    EXPECT_EQ(kindOf(path("null-link")), S_IFLNK);
}

TEST_F(AtomicFileTest, SocketIsNotReplacedAndTheReasonIsGiven)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path("socket");
    ASSERT_LT(name.size(), sizeof address.sun_path);
    name.copy(address.sun_path, name.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const WriteResult result = writeFileAtomically(name, "content");
    ::close(listener);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "\"" + name + "\": cannot open: No such device or address");
    EXPECT_EQ(kindOf(name), S_IFSOCK);
}

// Runs a write in a child process, after prepare (which says why it could
// not prepare, or nothing); the result comes back through a pipe.
WriteResult writeInAChild(const std::function<std::string()>& prepare, const std::function<WriteResult()>& write)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {false, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string unprepared = prepare();
        const WriteResult result = unprepared.empty() ? write() : WriteResult{false, unprepared};
        const std::string message = (result.ok ? "1" : "0") + result.error;
        [[maybe_unused]] const ssize_t sent = ::write(channel[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    if (message.empty())
        return {false, "the writing process said nothing"};
    return {message[0] == '1', message.substr(1)};
}

// Runs a write as an ordinary user (nobody) when the test runs as root, so
// that a folder's permissions count.
WriteResult writeAsOrdinaryUser(const std::function<WriteResult()>& write)
{
    if (::geteuid() != 0)
        return write();
    return writeInAChild(
        [] { return ::setgid(65534) == 0 && ::setuid(65534) == 0 ? std::string() : std::string("cannot become nobody"); },
        write);
}

// A file system without unnamed files (O_TMPFILE), for the calling child.
std::string withoutUnnamedFiles()
{
    if (!test::failCall(SYS_openat, 2, O_TMPFILE & ~O_DIRECTORY, O_TMPFILE & ~O_DIRECTORY, EOPNOTSUPP))
        return "cannot install the filter";
    const int unnamed = ::open(fs::temp_directory_path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (unnamed >= 0 || errno != EOPNOTSUPP)
        return "the filter does not hold";
    return {};
}

TEST_F(AtomicFileTest, WritableFileInALockedFolderIsWrittenInPlace)
{
    fs::create_directories(path("locked"));
    const std::string file = path("locked/out.txt");
    {
        std::ofstream(file) << "old content, longer than the new one";
    }
    fs::permissions(file, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    fs::permissions(path("locked"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    if (::geteuid() != 0)
        fs::permissions(path("locked"), fs::perms::owner_read | fs::perms::owner_exec);

    const WriteResult result = writeAsOrdinaryUser([&] { return writeFileAtomically(file, "new"); });
    fs::permissions(path("locked"), fs::perms::owner_all);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(read(file), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(path("locked")), fs::directory_iterator{}), 1);
}

struct FullDiskCase {
    const char* name;
    bool oldFile;     // a file is there before
    bool lockedFolder; // its folder takes no new file (written in place)
};

class AtomicFileFullDiskTest : public AtomicFileTest, public testing::WithParamInterface<FullDiskCase> {};

TEST_P(AtomicFileFullDiskTest, OldContentStaysAndTheReasonIsGiven)
{
    const FullDiskCase& c = GetParam();
    fs::create_directories(path("disk"));
    const test::FullDisk disk(path("disk"));
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    fs::create_directories(path("disk/folder"));
    const std::string file = path("disk/folder/k.pdf");
    if (c.oldFile) {
        std::ofstream(file) << "OLD";
        fs::permissions(file, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                 fs::perms::others_exec));
    }
    if (c.lockedFolder)
        fs::permissions(path("disk/folder"), fs::perms::owner_all | fs::perms::group_read |
                                                 fs::perms::group_exec | fs::perms::others_read |
                                                 fs::perms::others_exec);
    disk.fill();

    const std::string content(200000, 'n');
    const WriteResult result = c.lockedFolder
                                   ? writeAsOrdinaryUser([&] { return writeFileAtomically(file, content); })
                                   : writeFileAtomically(file, content);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error.rfind("\"" + file + "\": ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find("No space left on device"), std::string::npos) << result.error;
    if (c.oldFile)
        EXPECT_EQ(read(file), "OLD");
    else
        EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(std::distance(fs::directory_iterator(path("disk/folder")), fs::directory_iterator{}),
              c.oldFile ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, AtomicFileFullDiskTest,
                         testing::Values(FullDiskCase{"NewFile", false, false},
                                         FullDiskCase{"ReplacedFile", true, false},
                                         FullDiskCase{"FileWrittenInPlace", true, true}),
                         [](const testing::TestParamInfo<FullDiskCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(AtomicFileTest, ReadOnlyFileSystemNamesTheReason)
{
    fs::create_directories(path("disk"));
    {
        const test::FullDisk disk(path("disk"));
        if (!disk.mounted())
            GTEST_SKIP() << disk.reason();
        std::ofstream(path("disk/k.svg")) << "OLD";
    }
    if (::mount("tmpfs", path("disk").c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a read-only tmpfs";
    const WriteResult result = writeFileAtomically(path("disk/k.svg"), "new");
    ::umount2(path("disk").c_str(), MNT_DETACH);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "\"" + path("disk/k.svg") + "\": cannot create a file in its folder: Read-only file system");
}

// SIGTERM or SIGINT while the content is being written leaves no temporary
// file: the target is whole (the old content or the new) or not there.
struct SignalCase {
    const char* name;
    int signal;
    bool oldFile;
    bool unnamedFiles; // whether the file system offers O_TMPFILE
};

class AtomicFileSignalTest : public AtomicFileTest, public testing::WithParamInterface<SignalCase> {};

TEST_P(AtomicFileSignalTest, LeavesNoTemporaryFile)
{
    const auto [name, signal, oldFile, unnamedFiles] = GetParam();
    if (!unnamedFiles && !test::failingCallsAvailable)
        GTEST_SKIP() << "no seccomp filter on this machine";
    const std::string file = path("out.svg");
    if (oldFile) {
        std::ofstream(file) << "OLD";
    }
    const std::string content(64 * 1024 * 1024, 'n');
    const pid_t child = ::fork();
    if (child == 0) {
        if (unnamedFiles || withoutUnnamedFiles().empty())
            writeFileAtomically(file, content);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    // Wait until the child holds a file in the folder open (the temporary
    // one, named or not), then interrupt it there.
    const std::string descriptors = "/proc/" + std::to_string(child) + "/fd";
    bool writing = false;
    int status = 0;
    while (!writing && ::waitpid(child, &status, WNOHANG) == 0) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(descriptors, error)) {
            const fs::path target = fs::read_symlink(entry.path(), error);
            if (!error && target.string().rfind(folder_.string(), 0) == 0)
                writing = true;
        }
    }
    if (writing) {
        ::kill(child, signal);
        ::waitpid(child, &status, 0);
    }
    EXPECT_EQ(entries(), oldFile ? 1u : (fs::exists(file) ? 1u : 0u));
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path(), fs::path(file)) << "left behind";
    if (fs::exists(file)) {
        const auto size = fs::file_size(file);
        EXPECT_TRUE(size == content.size() || (oldFile && read(file) == "OLD")) << size << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, AtomicFileSignalTest,
                         testing::Values(SignalCase{"SigtermForANewFile", SIGTERM, false, true},
                                         SignalCase{"SigintOverAnOldFile", SIGINT, true, true},
                                         SignalCase{"SigtermOverAnOldFile", SIGTERM, true, true},
                                         SignalCase{"SigtermForANewFileWithoutUnnamedFiles", SIGTERM, false, false},
                                         SignalCase{"SigintOverAnOldFileWithoutUnnamedFiles", SIGINT, true, false}),
                         [](const testing::TestParamInfo<SignalCase>& param) { return std::string(param.param.name); });

// A name the shell can create can be written: up to 255 bytes, as a new
// file or over an old one, with no temporary name that would be longer.
class AtomicFileLongNameTest : public AtomicFileTest, public testing::WithParamInterface<std::pair<std::size_t, bool>> {};

TEST_P(AtomicFileLongNameTest, IsWrittenAsTheShellWould)
{
    const auto [length, oldFile] = GetParam();
    const std::string file = path(std::string(length - 4, 'n') + ".csv");
    if (oldFile) {
        std::ofstream(file) << "OLD";
        ASSERT_TRUE(fs::exists(file));
    }
    const WriteResult result = writeFileAtomically(file, "new content");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(read(file), "new content");
    EXPECT_EQ(entries(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, AtomicFileLongNameTest,
                         testing::Values(std::pair<std::size_t, bool>{234, false}, std::pair<std::size_t, bool>{234, true},
                                         std::pair<std::size_t, bool>{255, false}, std::pair<std::size_t, bool>{255, true}),
                         [](const testing::TestParamInfo<std::pair<std::size_t, bool>>& param) {
                             return "Bytes" + std::to_string(param.param.first) + (param.param.second ? "OverAnOldFile" : "New");
                         });

// Where the file system has no unnamed files, a hidden temporary name is
// used instead; every kind of write still ends whole and leaves no name.
struct FallbackCase {
    const char* name;
    bool oldFile;
    bool secondLink; // written in place
};

class AtomicFileFallbackTest : public AtomicFileTest, public testing::WithParamInterface<FallbackCase> {};

TEST_P(AtomicFileFallbackTest, WritesWholeAndLeavesNoTemporaryName)
{
    if (!test::failingCallsAvailable)
        GTEST_SKIP() << "no seccomp filter on this machine";
    const FallbackCase& c = GetParam();
    const std::string file = path("out.json");
    if (c.oldFile) {
        std::ofstream(file) << "OLD";
    }
    if (c.secondLink)
        fs::create_hard_link(file, path("second.json"));
    const std::string content = std::string(100000, 'j') + "end";
    const WriteResult result = writeInAChild(withoutUnnamedFiles, [&] { return writeFileAtomically(file, content); });
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(read(file), content);
    if (c.secondLink) {
        EXPECT_EQ(read(path("second.json")), content);
    }
    EXPECT_EQ(entries(), c.secondLink ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Targets, AtomicFileFallbackTest,
                         testing::Values(FallbackCase{"NewFile", false, false}, FallbackCase{"ReplacedFile", true, false},
                                         FallbackCase{"FileWrittenInPlace", true, true}),
                         [](const testing::TestParamInfo<FallbackCase>& param) { return std::string(param.param.name); });

// An input/output error halfway through a write in place: the failure is
// told, and the message names the file that holds the whole new content.
TEST_F(AtomicFileTest, FailureMidwayInPlaceNamesTheWholeNewContent)
{
    if (!test::failingCallsAvailable)
        GTEST_SKIP() << "no seccomp filter on this machine";
    const std::string file = path("one.csv");
    {
        std::ofstream(file) << "OLD";
    }
    fs::create_hard_link(file, path("two.csv")); // so it is written in place
    const std::string content = std::string(100000, 'c') + "end";
    const WriteResult result = writeInAChild(
        [] {
            // The writer opens the old file first: it gets the lowest free
            // descriptor, and every write to it fails.
            const int probe = ::dup(0);
            ::close(probe);
            return test::failCall(SYS_write, 0, 0xFFFFFFFF, static_cast<std::uint32_t>(probe), EIO)
                       ? std::string()
                       : std::string("cannot install the filter");
        },
        [&] { return writeFileAtomically(file, content); });
    ASSERT_FALSE(result.ok);
    const std::string told = "\"" + file + "\": cannot write: Input/output error; the file may hold part of the new "
                             "content; the whole new content is in \"";
    ASSERT_EQ(result.error.rfind(told, 0), 0u) << result.error;
    const std::string kept = result.error.substr(told.size(), result.error.size() - told.size() - 1);
    EXPECT_EQ(fs::path(kept).parent_path(), folder_);
    EXPECT_EQ(read(kept), content);
    EXPECT_TRUE(fs::equivalent(file, path("two.csv"))); // still one file
    EXPECT_EQ(entries(), 3u);
}

} // namespace
} // namespace lobex
