// Every output target behaves as the shell and cp would, for each family of
// writers (text, sheet, exchange, JSON), as root and as ordinary users:
// standard output and open descriptors are written where they stand, links
// are followed only as the kernel's rules allow, what may not be written is
// refused, a colleague's file stays theirs, and nothing that was read is
// overwritten. Each case says which of the two allowed outcomes it expects:
// the whole new content at the target, or a told failure with the old
// content kept.
#include "tests/support/TestFolder.h"
#include "tests/support/ProgramAsUser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace lobex {
namespace {

namespace fs = std::filesystem;
using test::Redirection;
using test::RunAs;

const std::string dataFolder = LOBEX_TEST_DATA;

// The program under test; LOBEX_EXPORT_UNDER_TEST names another build (an
// older one, to see these cases fail there).
std::string programUnderTest()
{
    const char* other = std::getenv("LOBEX_EXPORT_UNDER_TEST");
    return other != nullptr && *other != '\0' ? other : LOBEX_EXPORT_PROGRAM;
}

// The users of the shared-folder cases: two colleagues and their group.
constexpr uid_t me = 1001;
constexpr uid_t colleague = 1002;
constexpr gid_t team = 3000;
constexpr uid_t nobody = 65534;

void write(const fs::path& file, const std::string& content)
{
    std::ofstream(file, std::ios::binary) << content;
}

void own(const fs::path& path, uid_t uid, gid_t gid, mode_t mode)
{
    ASSERT_EQ(::lchown(path.c_str(), uid, gid), 0) << path;
    if (!fs::is_symlink(path)) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
    }
}

struct stat statusOf(const fs::path& path)
{
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status;
}

// An access list for a colleague (read and write), as setfacl -m u:1002:rw
// writes it into the system.posix_acl_access attribute.
std::string colleagueAccessList()
{
    std::string list;
    auto put16 = [&](std::uint16_t value) { list.append(reinterpret_cast<const char*>(&value), 2); };
    auto put32 = [&](std::uint32_t value) { list.append(reinterpret_cast<const char*>(&value), 4); };
    put32(2); // version
    const struct {
        std::uint16_t tag, permissions;
        std::uint32_t id;
    } entries[] = {{0x01, 6, 0xFFFFFFFF}, {0x02, 6, colleague}, {0x04, 4, 0xFFFFFFFF}, {0x10, 6, 0xFFFFFFFF},
                   {0x20, 4, 0xFFFFFFFF}};
    for (const auto& entry : entries) {
        put16(entry.tag);
        put16(entry.permissions);
        put32(entry.id);
    }
    return list;
}

enum class Outcome { whole, refused };

struct TargetCase {
    const char* name;
    RunAs user;
    void (*prepare)(const fs::path& work);
    const char* output; // the value of -o, relative to the work folder
    Redirection standardOutput;
    Outcome outcome;
    const char* told; // refused: part of the message
    // What else must hold afterwards; content is the whole new content.
    void (*check)(const fs::path& work, const std::string& content, const test::ProgramResult& run);
};

void PrintTo(const TargetCase& c, std::ostream* out)
{
    *out << c.name;
}

Redirection pipeOut()
{
    return {Redirection::Kind::pipe, {}, 0};
}

Redirection appendTo(const char* name)
{
    return {Redirection::Kind::appendToFile, name, 0};
}

void plainFolder(const fs::path& work)
{
    own(work, 0, 0, 0755);
}

void keptFile(const fs::path& work)
{
    write(work / "f", "KEEP\n");
}

const TargetCase targetCases[] = {
    {"NewFile", test::rootUser(), plainFolder, "out.x", pipeOut(), Outcome::whole, "",
     [](const fs::path& work, const std::string& content, const test::ProgramResult&) {
         EXPECT_EQ(test::readWhole(work / "out.x"), content);
     }},
    // The shell's >> f: the output is added at the end of f, which stays the
    // file the shell holds open.
    {"StandardOutputAppendedToAFile", test::rootUser(), keptFile, "/dev/stdout", appendTo("f"), Outcome::whole, "",
     [](const fs::path& work, const std::string& content, const test::ProgramResult&) {
         EXPECT_EQ(test::readWhole(work / "f"), "KEEP\n" + content);
     }},
    {"DevFdOfStandardOutput", test::rootUser(), keptFile, "/dev/fd/1", appendTo("f"), Outcome::whole, "",
     [](const fs::path& work, const std::string& content, const test::ProgramResult&) {
         EXPECT_EQ(test::readWhole(work / "f"), "KEEP\n" + content);
     }},
    {"ProcSelfFdOfStandardOutput", test::ordinaryUser(), keptFile, "/proc/self/fd/1", appendTo("f"), Outcome::whole,
     "",
     [](const fs::path& work, const std::string& content, const test::ProgramResult&) {
         EXPECT_EQ(test::readWhole(work / "f"), "KEEP\n" + content);
     }},
    {"StandardOutputIsAPipe", test::ordinaryUser(), plainFolder, "/dev/stdout", pipeOut(), Outcome::whole, "",
     [](const fs::path&, const std::string& content, const test::ProgramResult& run) {
         EXPECT_EQ(run.piped, content);
     }},
    // A link that another user planted in a shared sticky folder is not
    // followed, not even by root (fs.protected_symlinks).
    {"PlantedLinkInAStickyFolder", test::rootUser(),
     [](const fs::path& work) {
         fs::create_directory(work / "shared");
         own(work / "shared", 0, 0, 01777);
         write(work / "victim", "VICTIM");
         fs::create_symlink("../victim", work / "shared/report.x");
         own(work / "shared/report.x", nobody, nobody, 0);
     },
     "shared/report.x", pipeOut(), Outcome::refused, "cannot follow the link",
     [](const fs::path& work, const std::string&, const test::ProgramResult&) {
         EXPECT_EQ(test::readWhole(work / "victim"), "VICTIM");
         EXPECT_TRUE(fs::is_symlink(work / "shared/report.x"));
     }},
    {"OwnLinkInAStickyFolder", test::ordinaryUser(),
     [](const fs::path& work) {
         fs::create_directory(work / "shared");
         own(work / "shared", 0, 0, 01777);
         write(work / "mine", "OLD");
         own(work / "mine", nobody, nobody, 0644);
         fs::create_symlink("../mine", work / "shared/report.x");
         own(work / "shared/report.x", nobody, nobody, 0);
     },
     "shared/report.x", pipeOut(), Outcome::whole, "",
     [](const fs::path& work, const std::string& content, const test::ProgramResult&) {
         EXPECT_EQ(test::readWhole(work / "mine"), content);
         EXPECT_TRUE(fs::is_symlink(work / "shared/report.x"));
     }},
    // As cp: "not writing through dangling symlink".
    {"DanglingLink", test::rootUser(),
     [](const fs::path& work) { fs::create_symlink("missing.x", work / "link.x"); }, "link.x", pipeOut(),
     Outcome::refused, "not writing through a dangling link",
     [](const fs::path& work, const std::string&, const test::ProgramResult&) {
         EXPECT_FALSE(fs::exists(work / "missing.x"));
         EXPECT_TRUE(fs::is_symlink(work / "link.x"));
     }},
    // chmod 444 as the owner: the shell's > refuses, and so does the export.
    {"WriteProtectedFileOfItsOwner", test::ordinaryUser(),
     [](const fs::path& work) {
         own(work, nobody, nobody, 0755);
         write(work / "keep.x", "OLD");
         own(work / "keep.x", nobody, nobody, 0444);
     },
     "keep.x", pipeOut(), Outcome::refused, "cannot write: Permission denied",
     [](const fs::path& work, const std::string&, const test::ProgramResult&) {
         EXPECT_EQ(test::readWhole(work / "keep.x"), "OLD");
         EXPECT_EQ(statusOf(work / "keep.x").st_mode & 07777, 0444u);
     }},
    // Root may write what access(W_OK) allows it, as the shell's > does; the
    // file keeps its mode.
    {"WriteProtectedFileAsRoot", test::rootUser(),
     [](const fs::path& work) {
         write(work / "keep.x", "OLD");
         own(work / "keep.x", nobody, nobody, 0444);
     },
     "keep.x", pipeOut(), Outcome::whole, "",
     [](const fs::path& work, const std::string& content, const test::ProgramResult&) {
         EXPECT_EQ(test::readWhole(work / "keep.x"), content);
         EXPECT_EQ(statusOf(work / "keep.x").st_mode & 07777, 0444u);
         EXPECT_EQ(statusOf(work / "keep.x").st_uid, nobody);
     }},
    // A colleague's file in the team's folder stays the colleague's.
    {"ColleaguesFileInATeamFolder", test::ordinaryUser(me, me, {team}),
     [](const fs::path& work) {
         own(work, colleague, team, 02770);
         write(work / "team.x", "OLD");
         own(work / "team.x", colleague, team, 0660);
     },
     "team.x", pipeOut(), Outcome::whole, "",
     [](const fs::path& work, const std::string& content, const test::ProgramResult&) {
         EXPECT_EQ(test::readWhole(work / "team.x"), content);
         EXPECT_EQ(statusOf(work / "team.x").st_uid, colleague);
         EXPECT_EQ(statusOf(work / "team.x").st_gid, team);
         EXPECT_EQ(statusOf(work / "team.x").st_mode & 07777, 0660u);
     }},
    {"ColleaguesFileWrittenByRoot", test::rootUser(),
     [](const fs::path& work) {
         own(work, colleague, team, 02770);
         write(work / "team.x", "OLD");
         own(work / "team.x", colleague, team, 0660);
     },
     "team.x", pipeOut(), Outcome::whole, "",
     [](const fs::path& work, const std::string& content, const test::ProgramResult&) {
         EXPECT_EQ(test::readWhole(work / "team.x"), content);
         EXPECT_EQ(statusOf(work / "team.x").st_uid, colleague);
         EXPECT_EQ(statusOf(work / "team.x").st_gid, team);
         EXPECT_EQ(statusOf(work / "team.x").st_mode & 07777, 0660u);
     }},
    // Another user's 0666 file in a sticky folder: >> works there, and so
    // does the export, in place.
    {"OthersWritableFileInAStickyFolder", test::ordinaryUser(me, me),
     [](const fs::path& work) {
         own(work, 0, 0, 01777);
         write(work / "open.x", "OLD");
         own(work / "open.x", colleague, colleague, 0666);
     },
     "open.x", pipeOut(), Outcome::whole, "",
     [](const fs::path& work, const std::string& content, const test::ProgramResult&) {
         EXPECT_EQ(test::readWhole(work / "open.x"), content);
         EXPECT_EQ(statusOf(work / "open.x").st_uid, colleague);
     }},
    // Both names of a file with two links show the new content.
    {"HardLinkedFile", test::ordinaryUser(),
     [](const fs::path& work) {
         own(work, nobody, nobody, 0755);
         write(work / "one.x", "OLD");
         own(work / "one.x", nobody, nobody, 0644);
         fs::create_hard_link(work / "one.x", work / "two.x");
     },
     "one.x", pipeOut(), Outcome::whole, "",
     [](const fs::path& work, const std::string& content, const test::ProgramResult&) {
         EXPECT_EQ(test::readWhole(work / "one.x"), content);
         EXPECT_EQ(test::readWhole(work / "two.x"), content);
         EXPECT_EQ(statusOf(work / "one.x").st_nlink, 2u);
     }},
    {"FileWithAnAccessListAndAnAttribute", test::ordinaryUser(),
     [](const fs::path& work) {
         own(work, nobody, nobody, 0755);
         write(work / "acl.x", "OLD");
         own(work / "acl.x", nobody, nobody, 0664);
         const std::string list = colleagueAccessList();
         ASSERT_EQ(::setxattr((work / "acl.x").c_str(), "system.posix_acl_access", list.data(), list.size(), 0), 0)
             << std::strerror(errno);
         ASSERT_EQ(::setxattr((work / "acl.x").c_str(), "user.project", "tower-7", 7, 0), 0) << std::strerror(errno);
     },
     "acl.x", pipeOut(), Outcome::whole, "",
     [](const fs::path& work, const std::string& content, const test::ProgramResult&) {
         EXPECT_EQ(test::readWhole(work / "acl.x"), content);
         char value[256];
         const ssize_t size = ::getxattr((work / "acl.x").c_str(), "system.posix_acl_access", value, sizeof value);
         ASSERT_GT(size, 0) << "the access list is gone";
         EXPECT_EQ(std::string(value, static_cast<std::size_t>(size)), colleagueAccessList());
         const ssize_t project = ::getxattr((work / "acl.x").c_str(), "user.project", value, sizeof value);
         EXPECT_EQ(std::string(value, project > 0 ? static_cast<std::size_t>(project) : 0u), "tower-7");
     }},
};

// A representative format of each writer family.
struct Family {
    const char* name;
    const char* format;
};

const Family families[] = {{"Text", "csv"}, {"Exchange", "msi"}, {"Json", "stats"}, {"Sheet", "svg"}};

// A folder of its own with the input in.fig, and the program run there.
class ProgramFolder : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = test::freshTestFolder("lobex-targets");
        fs::create_directories(folder_ / "work");
        ::chmod(folder_.c_str(), 0755);
        fs::copy_file(dataFolder + "/exporter/example-rows.fig", folder_ / "in.fig");
        ::chmod((folder_ / "in.fig").c_str(), 0644);
        // The program runs from here too: the build folder may lie where
        // another user cannot reach it (a clone in root's home).
        fs::create_directories(folder_ / "program");
        ::chmod((folder_ / "program").c_str(), 0755);
        program_ = folder_ / "program" / "lobex-export";
        fs::copy_file(programUnderTest(), program_);
        ::chmod(program_.c_str(), 0755);
        // Its sheet module comes along, where the program looks for it.
        const fs::path module = fs::path(programUnderTest()).parent_path() / "lobex-export-sheets.so";
        if (fs::exists(module)) {
            fs::copy_file(module, folder_ / "program" / module.filename());
            ::chmod((folder_ / "program" / module.filename()).c_str(), 0644);
        }
    }
    void TearDown() override { fs::remove_all(folder_); }

    test::ProgramSetup setup(const std::vector<std::string>& arguments, const RunAs& user) const
    {
        test::ProgramSetup result;
        result.arguments = {program_.string()};
        result.arguments.insert(result.arguments.end(), arguments.begin(), arguments.end());
        result.folder = (folder_ / "work").string();
        result.user = user;
        result.errorFile = (folder_ / "stderr").string();
        result.environment = {"QT_QPA_PLATFORM=offscreen"};
        return result;
    }

    // The whole content of a format, as written to a pipe.
    std::string expected(const char* format) const
    {
        static std::map<std::string, std::string> known;
        if (known.count(format) == 0) {
            const test::ProgramResult run =
                test::runProgram(setup({"-q", "-f", format, "-o", "-", "../in.fig"}, {}));
            EXPECT_EQ(run.status, 0) << run.err;
            known[format] = run.piped;
        }
        return known[format];
    }

    fs::path folder_;
    fs::path program_; // a copy of the program under test that every user may run
};

class OutputTargetTest : public ProgramFolder, public testing::WithParamInterface<std::tuple<TargetCase, Family>> {};

TEST_P(OutputTargetTest, IsWrittenWholeOrRefusedWithTheReason)
{
    const auto& [c, family] = GetParam();
    // The cases hand files and folders to other users and run as them, which
    // needs root to set up; CI runs as root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "setting up other users' files needs root";
    const std::string content = expected(family.format);
    ASSERT_FALSE(content.empty());
    const fs::path work = folder_ / "work";
    c.prepare(work);
    if (testing::Test::HasFatalFailure())
        return;

    test::ProgramSetup program = setup({"-q", "-f", family.format, "-o", c.output, "../in.fig"},
                                       c.user);
    program.output = c.standardOutput;
    if (!program.output.path.empty())
        program.output.path = (work / program.output.path).string();
    const test::ProgramResult run = test::runProgram(program);
    ASSERT_TRUE(run.failure.empty()) << run.failure;

    if (c.outcome == Outcome::whole) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
    }
    c.check(work, content, run);
    // No temporary file is left anywhere.
    for (const auto& entry : fs::recursive_directory_iterator(work))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Targets, OutputTargetTest,
                         testing::Combine(testing::ValuesIn(targetCases), testing::ValuesIn(families)),
                         [](const testing::TestParamInfo<std::tuple<TargetCase, Family>>& param) {
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    std::get<1>(param.param).name;
                         });

// Nothing that is read is written: not the reference, not the file behind
// standard input, not an input that standard output was opened on. Each is
// a told failure, and the file keeps its content.
struct ReadFileCase {
    const char* name;
    std::vector<std::string> arguments; // run in the folder holding in.fig and ref.fig
    Redirection standardInput;
    Redirection standardOutput;
    const char* kept; // the file that must keep its content
};

void PrintTo(const ReadFileCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReadFileTest : public ProgramFolder, public testing::WithParamInterface<ReadFileCase> {};

TEST_P(ReadFileTest, IsNeverAnOutput)
{
    const ReadFileCase& c = GetParam();
    fs::copy_file(dataFolder + "/exporter/authorized.pat", folder_ / "ref.fig");
    const std::string before = test::readWhole(folder_ / c.kept);
    test::ProgramSetup program = setup(c.arguments, test::rootUser());
    program.folder = folder_.string();
    program.input = c.standardInput;
    program.output = c.standardOutput;
    if (!program.input.path.empty())
        program.input.path = (folder_ / program.input.path).string();
    if (!program.output.path.empty())
        program.output.path = (folder_ / program.output.path).string();
    const test::ProgramResult run = test::runProgram(program);
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("is one of the input files; it is not overwritten"), std::string::npos) << run.err;
    EXPECT_EQ(test::readWhole(folder_ / c.kept), before);
}

const Redirection noRedirection{Redirection::Kind::inherit, {}, 0};
const Redirection fromInput{Redirection::Kind::file, "in.fig", O_RDONLY};
const Redirection ontoInput{Redirection::Kind::file, "in.fig", O_RDWR};

const ReadFileCase readFileCases[] = {
    {"ReferenceAsStatsOutput", {"-f", "stats", "--compare", "ref.fig", "-o", "ref.fig", "in.fig"}, noRedirection,
     pipeOut(), "ref.fig"},
    {"ReferenceAsCheckOutput", {"-f", "check", "--compare", "ref.fig", "-o", "ref.fig", "in.fig"}, noRedirection,
     pipeOut(), "ref.fig"},
    {"ReferenceAsSheetOutput", {"-f", "svg", "--compare", "ref.fig", "-o", "ref.fig", "in.fig"}, noRedirection,
     pipeOut(), "ref.fig"},
    {"StandardInputAsTextOutput", {"-f", "csv", "--kind", "fig", "-o", "in.fig", "-"}, fromInput, pipeOut(),
     "in.fig"},
    {"StandardInputAsExchangeOutput", {"-f", "msi", "--kind", "fig", "-o", "in.fig", "-"}, fromInput, pipeOut(),
     "in.fig"},
    {"StandardOutputOpenedOnTheInput", {"-f", "stats", "-o", "-", "in.fig"}, noRedirection, ontoInput, "in.fig"},
    {"DevStdoutAppendedToTheInput", {"-f", "csv", "-o", "/dev/stdout", "in.fig"}, noRedirection, appendTo("in.fig"),
     "in.fig"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, ReadFileTest, testing::ValuesIn(readFileCases),
                         [](const testing::TestParamInfo<ReadFileCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace lobex
