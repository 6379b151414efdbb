// Many outputs flushed together: a target that fails leaves the others
// whole and is named, no temporary name outlives a batch or an
// interruption, nothing is in place before its bytes are flushed, groups
// stay within the descriptor limit, and every kind of target ends as a
// single write would leave it.
#include "export/BatchWriter.h"
#include "export/AtomicFile.h"

#include "tests/support/TestFolder.h"
#include "tests/support/FailingCall.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/fs.h>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lobex {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write(const fs::path& file, const std::string& content)
{
    std::ofstream(file, std::ios::binary) << content;
}

// Every name in a folder and its subfolders, relative to it.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(entry.path().lexically_relative(folder).string());
    return names;
}

// The outcome of each staged output, by its place in the batch.
using Outcomes = std::vector<WriteResult>;

// Stages every (path, content) and commits; the outcomes in staging order.
Outcomes writeBatch(BatchWriter& batch, const std::vector<std::pair<std::string, std::string>>& outputs)
{
    Outcomes outcomes(outputs.size(), WriteResult{false, "never told"});
    for (std::size_t i = 0; i < outputs.size(); ++i)
        batch.stage(outputs[i].first, outputs[i].second, [&outcomes, i](const WriteResult& result) { outcomes[i] = result; });
    batch.commit();
    return outcomes;
}

// Runs a batch in a child process, after prepare (which says why it could
// not prepare, or nothing); the outcomes come back through a pipe.
Outcomes batchInAChild(const std::function<std::string()>& prepare, const std::function<Outcomes()>& run,
                       std::size_t count)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return Outcomes(count, {false, "no pipe"});
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string unprepared = prepare();
        const Outcomes outcomes = unprepared.empty() ? run() : Outcomes(count, WriteResult{false, unprepared});
        std::string message;
        for (const WriteResult& outcome : outcomes)
            message += (outcome.ok ? "1" : "0") + outcome.error + '\0';
        for (std::size_t sent = 0; sent < message.size();) {
            const ssize_t got = ::write(channel[1], message.data() + sent, message.size() - sent);
            if (got <= 0)
                break;
            sent += static_cast<std::size_t>(got);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    Outcomes outcomes;
    for (std::size_t at = 0; at < message.size();) {
        const std::size_t end = message.find('\0', at);
        outcomes.push_back({message[at] == '1', message.substr(at + 1, end - at - 1)});
        at = end + 1;
    }
    if (outcomes.size() != count)
        return Outcomes(count, {false, "the writing process told " + std::to_string(outcomes.size()) + " outcomes"});
    return outcomes;
}

// An ordinary user (nobody) when the test runs as root, so that a folder's
// permissions count.
std::string becomeOrdinaryUser()
{
    if (::geteuid() != 0)
        return {};
    return ::setgid(65534) == 0 && ::setuid(65534) == 0 ? std::string() : std::string("cannot become nobody");
}

// A file system without unnamed files (O_TMPFILE), for the calling child.
std::string withoutUnnamedFiles()
{
    if (!test::failCall(SYS_openat, 2, O_TMPFILE & ~O_DIRECTORY, O_TMPFILE & ~O_DIRECTORY, EOPNOTSUPP))
        return "cannot install the filter";
    return {};
}

class BatchWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::freshTestFolder("lobex-batch");
    }
    void TearDown() override
    {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(folder_, error))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // Outputs named one.csv, two.csv... in folder_, each with its own content.
    std::vector<std::pair<std::string, std::string>> outputs(std::size_t count, std::size_t size = 100) const
    {
        std::vector<std::pair<std::string, std::string>> result;
        for (std::size_t i = 0; i < count; ++i)
            result.emplace_back(path("out" + std::to_string(i) + ".csv"),
                                std::to_string(i) + ":" + std::string(size, static_cast<char>('a' + i % 26)));
        return result;
    }

    fs::path folder_;
};

// The third of five outputs cannot be written: it is named with the
// reason, and the four others are whole.
struct FailureCase {
    const char* name;
    std::string target;                              // the third output, in the test's folder
    std::function<void(const fs::path&)> prepare;    // sets the failure up in that folder
    std::string reason;                              // after the quoted path; FOLDER stands for the folder
    std::string kept;                                // what the third target still holds ("" for nothing)
};

class BatchWriterFailureTest : public BatchWriterTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(BatchWriterFailureTest, TheOthersAreWholeAndTheFailedOneIsNamed)
{
    const FailureCase& c = GetParam();
    // Every folder but the one that fails may be written by the ordinary user.
    fs::permissions(folder_, fs::perms::all);
    c.prepare(folder_);
    auto batch = outputs(5);
    batch[2].first = path(c.target);
    write(path("old.csv"), "OLD");
    fs::permissions(path("old.csv"), fs::perms::all);
    batch[3].first = path("old.csv"); // a replaced file among them
    const std::set<std::string> before = namesIn(folder_);

    const Outcomes outcomes = batchInAChild(becomeOrdinaryUser, [&] {
        BatchWriter writer;
        return writeBatch(writer, batch);
    }, batch.size());

    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (i == 2) {
            EXPECT_FALSE(outcomes[i].ok);
            std::string reason = c.reason;
            if (const auto at = reason.find("FOLDER"); at != std::string::npos)
                reason.replace(at, 6, folder_.string());
            EXPECT_EQ(outcomes[i].error, "\"" + batch[i].first + "\": " + reason);
            if (!c.kept.empty()) {
                EXPECT_EQ(read(batch[i].first), c.kept);
            }
        } else {
            ASSERT_TRUE(outcomes[i].ok) << i << ": " << outcomes[i].error;
            EXPECT_EQ(read(batch[i].first), batch[i].second) << i;
        }
    }
    std::set<std::string> expected = before;
    for (const std::string name : {"out0.csv", "out1.csv", "out4.csv"})
        expected.insert(name);
    EXPECT_EQ(namesIn(folder_), expected); // no temporary name, nothing at the failed one
}

const FailureCase failureCases[] = {
    {"UnwritableFolder", "locked/out2.csv",
     [](const fs::path& folder) {
         fs::create_directory(folder / "locked");
         fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                                fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
     },
     "cannot create a file in its folder: Permission denied", ""},
    {"MissingFolder", "missing/out2.csv", [](const fs::path&) {},
     "cannot create a file in its folder: No such file or directory", ""},
    {"WriteProtectedFile", "protected.csv",
     [](const fs::path& folder) {
         write(folder / "protected.csv", "KEPT");
         fs::permissions(folder / "protected.csv", fs::perms::owner_read | fs::perms::others_read);
     },
     "cannot write: Permission denied", "KEPT"},
    {"AFolder", "taken", [](const fs::path& folder) { fs::create_directory(folder / "taken"); }, "is a folder", ""},
    {"DanglingLink", "dangling.csv",
     [](const fs::path& folder) { fs::create_symlink(folder / "nowhere.csv", folder / "dangling.csv"); },
     "is a link to \"FOLDER/nowhere.csv\", which does not exist; not writing through a dangling link", ""},
};

INSTANTIATE_TEST_SUITE_P(Targets, BatchWriterFailureTest, testing::ValuesIn(failureCases),
                         [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

// Whether the file system offers unnamed files, and whether the targets
// exist already: a batch larger than its groups leaves only the targets.
struct NamesCase {
    const char* name;
    bool unnamedFiles;
    bool oldFiles;
};

class BatchWriterNamesTest : public BatchWriterTest, public testing::WithParamInterface<NamesCase> {};

TEST_P(BatchWriterNamesTest, LeavesNoTemporaryName)
{
    const NamesCase& c = GetParam();
    if (!c.unnamedFiles && !test::failingCallsAvailable)
        GTEST_SKIP() << "no seccomp filter on this machine";
    const auto batch = outputs(20, 5000);
    std::set<std::string> targets;
    for (const auto& [file, content] : batch) {
        if (c.oldFiles)
            write(file, "OLD");
        targets.insert(fs::path(file).filename().string());
    }
    const Outcomes outcomes = batchInAChild(c.unnamedFiles ? std::function<std::string()>([] { return std::string(); })
                                                           : std::function<std::string()>(withoutUnnamedFiles),
                                            [&] {
                                                BatchWriter writer(6);
                                                return writeBatch(writer, batch);
                                            },
                                            batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i) {
        ASSERT_TRUE(outcomes[i].ok) << i << ": " << outcomes[i].error;
        EXPECT_EQ(read(batch[i].first), batch[i].second) << i;
    }
    EXPECT_EQ(namesIn(folder_), targets);
}

INSTANTIATE_TEST_SUITE_P(Targets, BatchWriterNamesTest,
                         testing::Values(NamesCase{"NewFiles", true, false}, NamesCase{"OldFiles", true, true},
                                         NamesCase{"NewFilesWithoutUnnamedFiles", false, false},
                                         NamesCase{"OldFilesWithoutUnnamedFiles", false, true}),
                         [](const testing::TestParamInfo<NamesCase>& param) { return std::string(param.param.name); });

// When the content cannot be flushed to disk, no output is put in place:
// new names do not appear, old files keep their content, and each output
// is named with the reason.
class BatchWriterFlushTest : public BatchWriterTest, public testing::WithParamInterface<NamesCase> {};

TEST_P(BatchWriterFlushTest, NothingIsInPlaceBeforeItsBytesAreOnDisk)
{
    const NamesCase& c = GetParam();
    if (!test::failingCallsAvailable)
        GTEST_SKIP() << "no seccomp filter on this machine";
    const auto batch = outputs(5);
    std::set<std::string> before;
    for (const auto& [file, content] : batch) {
        if (c.oldFiles) {
            write(file, "OLD");
            before.insert(fs::path(file).filename().string());
        }
    }
    const Outcomes outcomes = batchInAChild(
        [&] {
            const std::string named = c.unnamedFiles ? std::string() : withoutUnnamedFiles();
            if (!named.empty())
                return named;
            return test::failCall(SYS_fsync, 0, 0, 0, EIO) ? std::string() : std::string("cannot install the filter");
        },
        [&] {
            BatchWriter writer;
            return writeBatch(writer, batch);
        },
        batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i) {
        EXPECT_FALSE(outcomes[i].ok) << i;
        EXPECT_EQ(outcomes[i].error, "\"" + batch[i].first + "\": cannot write: Input/output error");
        if (c.oldFiles) {
            EXPECT_EQ(read(batch[i].first), "OLD") << i;
        }
    }
    EXPECT_EQ(namesIn(folder_), before);
}

INSTANTIATE_TEST_SUITE_P(Targets, BatchWriterFlushTest,
                         testing::Values(NamesCase{"NewFiles", true, false}, NamesCase{"OldFiles", true, true},
                                         NamesCase{"NewFilesWithoutUnnamedFiles", false, false},
                                         NamesCase{"OldFilesWithoutUnnamedFiles", false, true}),
                         [](const testing::TestParamInfo<NamesCase>& param) { return std::string(param.param.name); });

// A full group is committed as soon as it is full: its outputs are in
// place and told before the next group is staged.
TEST_F(BatchWriterTest, AFullGroupIsCommittedAtOnce)
{
    const auto batch = outputs(7);
    std::vector<bool> told(batch.size(), false);
    BatchWriter writer(3);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        writer.stage(batch[i].first, batch[i].second, [&told, i](const WriteResult& result) {
            EXPECT_TRUE(result.ok) << result.error;
            told[i] = true;
        });
        const std::size_t committed = (i + 1) / 3 * 3;
        for (std::size_t j = 0; j <= i; ++j) {
            EXPECT_EQ(told[j], j < committed) << "after " << i << ": " << j;
            EXPECT_EQ(fs::exists(batch[j].first), j < committed) << "after " << i << ": " << j;
        }
    }
    writer.commit();
    for (std::size_t i = 0; i < batch.size(); ++i) {
        EXPECT_TRUE(told[i]) << i;
        EXPECT_EQ(read(batch[i].first), batch[i].second) << i;
    }
}

// Under a low descriptor limit a batch many times larger than the limit,
// new files and replaced ones (two descriptors each while they wait), is
// written whole.
TEST_F(BatchWriterTest, ABatchLargerThanTheDescriptorLimitIsWritten)
{
    const auto batch = outputs(300);
    for (std::size_t i = 0; i < batch.size(); i += 2)
        write(batch[i].first, "OLD");
    const Outcomes outcomes = batchInAChild(
        [] {
            struct rlimit limit {};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = 64;
            return ::setrlimit(RLIMIT_NOFILE, &limit) == 0 ? std::string() : std::string("cannot lower the limit");
        },
        [&] {
            BatchWriter writer;
            return writeBatch(writer, batch);
        },
        batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i) {
        ASSERT_TRUE(outcomes[i].ok) << i << ": " << outcomes[i].error;
        EXPECT_EQ(read(batch[i].first), batch[i].second) << i;
    }
    EXPECT_EQ(namesIn(folder_).size(), batch.size());
}

// SIGTERM or SIGINT in the middle of a batch: no temporary name is left,
// and every target is whole (its old content, the new, or not there).
struct InterruptionCase {
    const char* name;
    int signal;
    bool unnamedFiles;
    bool oldFiles;
};

class BatchWriterInterruptionTest : public BatchWriterTest, public testing::WithParamInterface<InterruptionCase> {};

TEST_P(BatchWriterInterruptionTest, LeavesNoTemporaryNameAndNoPartialOutput)
{
    const InterruptionCase& c = GetParam();
    if (!c.unnamedFiles && !test::failingCallsAvailable)
        GTEST_SKIP() << "no seccomp filter on this machine";
    const auto batch = outputs(48, 4 * 1024 * 1024);
    std::set<std::string> targets;
    for (const auto& [file, content] : batch) {
        if (c.oldFiles)
            write(file, "OLD");
        targets.insert(fs::path(file).filename().string());
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (c.unnamedFiles || withoutUnnamedFiles().empty()) {
            BatchWriter writer(4);
            writeBatch(writer, batch);
        }
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    // Wait until the first group is in place, then interrupt the rest.
    int status = 0;
    bool placed = false;
    while (!placed && ::waitpid(child, &status, WNOHANG) == 0) {
        std::error_code error;
        placed = fs::file_size(batch[0].first, error) == batch[0].second.size();
        if (!placed)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(placed) << "the batch ended before its first group was in place";
    ::kill(child, c.signal);
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "the batch was not interrupted";

    const std::set<std::string> names = namesIn(folder_);
    for (const std::string& name : names)
        EXPECT_EQ(targets.count(name), 1u) << "left behind: " << name;
    std::size_t whole = 0;
    for (const auto& [file, content] : batch) {
        if (!fs::exists(file)) {
            EXPECT_FALSE(c.oldFiles) << file;
            continue;
        }
        const std::string held = read(file);
        if (held == content)
            ++whole;
        else
            EXPECT_TRUE(c.oldFiles && held == "OLD") << file << ": " << held.size() << " bytes";
    }
    EXPECT_LT(whole, batch.size()) << "every output was written: the interruption came too late";
}

INSTANTIATE_TEST_SUITE_P(
    Signals, BatchWriterInterruptionTest,
    testing::Values(InterruptionCase{"SigtermForNewFiles", SIGTERM, true, false},
                    InterruptionCase{"SigintOverOldFiles", SIGINT, true, true},
                    InterruptionCase{"SigtermForNewFilesWithoutUnnamedFiles", SIGTERM, false, false},
                    InterruptionCase{"SigintOverOldFilesWithoutUnnamedFiles", SIGINT, false, true}),
    [](const testing::TestParamInfo<InterruptionCase>& param) { return std::string(param.param.name); });

// Every kind of target in one batch ends as a single write leaves it: a
// new name, a replaced file with its mode, a file with a second link
// (written in place), a link (it stays one), a pipe given as /dev/fd/N, a
// FIFO and a device.
TEST_F(BatchWriterTest, EveryKindOfTargetEndsAsASingleWriteLeavesIt)
{
    write(path("replaced.csv"), "OLD");
    fs::permissions(path("replaced.csv"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    write(path("linked.csv"), "OLD");
    fs::create_hard_link(path("linked.csv"), path("second.csv"));
    write(path("file.csv"), "OLD");
    fs::create_symlink("file.csv", path("link.csv"));
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);

    std::string fromFifo;
    std::thread reader([&] {
        std::ifstream in(path("fifo"), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        fromFifo = out.str();
    });
    const std::vector<std::pair<std::string, std::string>> batch = {
        {path("new.csv"), "new file"},
        {path("replaced.csv"), "replaced file"},
        {path("linked.csv"), "written in place"},
        {path("link.csv"), "through the link"},
        {"/dev/fd/" + std::to_string(pipe[1]), "into the pipe"},
        {path("fifo"), "into the fifo"},
        {"/dev/null", "into the device"},
    };
    BatchWriter writer;
    const Outcomes outcomes = writeBatch(writer, batch);
    reader.join();
    ::close(pipe[1]);
    std::string fromPipe(64, '\0');
    fromPipe.resize(static_cast<std::size_t>(std::max<ssize_t>(::read(pipe[0], fromPipe.data(), fromPipe.size()), 0)));
    ::close(pipe[0]);

    for (std::size_t i = 0; i < batch.size(); ++i)
        EXPECT_TRUE(outcomes[i].ok) << batch[i].first << ": " << outcomes[i].error;
    EXPECT_EQ(read(path("new.csv")), "new file");
    EXPECT_EQ(read(path("replaced.csv")), "replaced file");
    EXPECT_EQ(fs::status(path("replaced.csv")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(read(path("second.csv")), "written in place");
    EXPECT_TRUE(fs::equivalent(path("linked.csv"), path("second.csv")));
    EXPECT_TRUE(fs::is_symlink(path("link.csv")));
    EXPECT_EQ(read(path("file.csv")), "through the link");
    EXPECT_EQ(fromPipe, "into the pipe");
    EXPECT_EQ(fromFifo, "into the fifo");
    EXPECT_TRUE(fs::is_fifo(path("fifo")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(namesIn(folder_), (std::set<std::string>{"new.csv", "replaced.csv", "linked.csv", "second.csv",
                                                       "file.csv", "link.csv", "fifo"}));
}

// A folder where names can only be added (chattr +a): no temporary name
// is made that could never be removed again. A new name is linked, an old
// file written in place; alone or in a batch, with unnamed files or not.
struct AppendOnlyCase {
    const char* name;
    bool batch;
    bool unnamedFiles;
    bool oldFile;
    const char* error; // "" when written
};

class AppendOnlyFolderTest : public BatchWriterTest, public testing::WithParamInterface<AppendOnlyCase> {
protected:
    // Sets or clears the folder's append-only flag; false when it cannot be set.
    bool appendOnly(bool on) const
    {
        const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        bool done = folder >= 0 && ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
        done = done && ::ioctl(folder, FS_IOC_SETFLAGS, &flags) == 0;
        if (folder >= 0)
            ::close(folder);
        return done;
    }
    void TearDown() override
    {
        appendOnly(false);
        BatchWriterTest::TearDown();
    }
};

TEST_P(AppendOnlyFolderTest, LeavesNoTemporaryName)
{
    const AppendOnlyCase& c = GetParam();
    if (!c.unnamedFiles && !test::failingCallsAvailable)
        GTEST_SKIP() << "no seccomp filter on this machine";
    const std::string file = path("out.csv");
    if (c.oldFile)
        write(file, "OLD");
    if (!appendOnly(true))
        GTEST_SKIP() << "cannot make the folder append-only here (needs root and a file system that has it)";
    const std::string content = std::string(5000, 'a') + "end";
    const Outcomes outcomes = batchInAChild(c.unnamedFiles ? std::function<std::string()>([] { return std::string(); })
                                                           : std::function<std::string()>(withoutUnnamedFiles),
                                            [&] {
                                                if (!c.batch)
                                                    return Outcomes{writeFileAtomically(file, content)};
                                                BatchWriter writer;
                                                return writeBatch(writer, {{file, content}});
                                            },
                                            1);
    appendOnly(false);
    if (*c.error == '\0') {
        ASSERT_TRUE(outcomes[0].ok) << outcomes[0].error;
        EXPECT_EQ(read(file), content);
    } else {
        EXPECT_FALSE(outcomes[0].ok);
        EXPECT_EQ(outcomes[0].error, "\"" + file + "\": " + c.error);
    }
    EXPECT_EQ(namesIn(folder_), c.oldFile || *c.error == '\0' ? std::set<std::string>{"out.csv"} : std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Targets, AppendOnlyFolderTest,
    testing::Values(AppendOnlyCase{"NewFile", false, true, false, ""},
                    AppendOnlyCase{"OldFile", false, true, true, ""},
                    AppendOnlyCase{"OldFileWithoutUnnamedFiles", false, false, true, ""},
                    AppendOnlyCase{"NewFileWithoutUnnamedFiles", false, false, false,
                                   "cannot create a file in its folder: Operation not permitted"},
                    AppendOnlyCase{"NewFileInABatch", true, true, false, ""},
                    AppendOnlyCase{"OldFileInABatch", true, true, true, ""},
                    AppendOnlyCase{"OldFileInABatchWithoutUnnamedFiles", true, false, true, ""}),
    [](const testing::TestParamInfo<AppendOnlyCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace lobex
