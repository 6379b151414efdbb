// The command-line habits of the shell tools: bundled short options as
// getopt takes them, picture bytes never sent to a terminal (as gzip),
// standard input called so in messages, and the invisible characters that
// reorder or hide text escaped in messages and replaced in proposed names.
#include "tests/support/ProgramAsUser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lobex {
namespace {

namespace fs = std::filesystem;
using test::Redirection;

struct HabitCase {
    const char* name;
    std::vector<std::string> arguments; // in a folder holding in.fig and plain.pat
    const char* standardInput;         // a file of that folder, or ""
    int status;
    std::string err;     // standard error, whole
    const char* written; // a file that must exist afterwards, or ""
};

void PrintTo(const HabitCase& c, std::ostream* out)
{
    *out << c.name;
}

const HabitCase habitCases[] = {
    {"BundledFlagsAndFormat", {"-qfcsv", "in.fig"}, "", 0, "", "TEST7h.csv"},
    {"BundledOutput", {"-vfstats", "-oout.json", "in.fig"}, "", 0, "reading in.fig\nwrote out.json\n", "out.json"},
    {"StandardInputIsCalledSoWhenUnreadable", {"-f", "csv", "--kind", "msi", "-"}, "in.fig", 1,
     "lobex-export: standard input: MSI / Planet: the file has no HORIZONTAL block\n", ""},
    {"StandardInputIsCalledSoWhenRefused", {"-f", "csv", "--kind", "fig", "-o", "in.fig", "-"}, "in.fig", 1,
     "lobex-export: standard input: the output \"in.fig\" is one of the input files; it is not overwritten\n", ""},
    {"RightToLeftOverrideInAProposedName", {"-f", "stats", "evil\xE2\x80\xAEnosj.pat"}, "", 0,
     "wrote evil_nosj.json\n", "evil_nosj.json"},
    {"ZeroWidthSpaceInAProposedName", {"-f", "stats", "WX\xE2\x80\x8BYZ.pat"}, "", 0, "wrote WX_YZ.json\n",
     "WX_YZ.json"},
    {"RightToLeftOverrideInAMessage", {"-f", "csv", "no\xE2\x80\xAEgif.fig"}, "", 1,
     "lobex-export: \"no\\u202egif.fig\": cannot open the file: No such file or directory\n", ""},
};

class CommandLineHabits : public testing::TestWithParam<HabitCase> {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("lobex-habits-" + std::to_string(::getpid()) + "-" +
                                               std::string(GetParam().name));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::copy_file(std::string(LOBEX_TEST_DATA) + "/exporter/example-rows.fig", folder_ / "in.fig");
        for (const char* name : {"evil\xE2\x80\xAEnosj.pat", "WX\xE2\x80\x8BYZ.pat"})
            fs::copy_file(std::string(LOBEX_TEST_DATA) + "/exporter/cardioid.pat", folder_ / name);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_P(CommandLineHabits, AreThoseOfTheShellTools)
{
    const HabitCase& c = GetParam();
    test::ProgramSetup program;
    program.arguments = {LOBEX_EXPORT_PROGRAM};
    program.arguments.insert(program.arguments.end(), c.arguments.begin(), c.arguments.end());
    program.folder = folder_.string();
    program.errorFile = (folder_.parent_path() / (folder_.filename().string() + ".err")).string();
    if (*c.standardInput != '\0')
        program.input = {Redirection::Kind::file, (folder_ / c.standardInput).string(), O_RDONLY};
    const test::ProgramResult run = test::runProgram(program);
    fs::remove(program.errorFile);
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
    if (*c.written != '\0')
        EXPECT_TRUE(fs::exists(folder_ / c.written)) << c.written;
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineHabits, testing::ValuesIn(habitCases),
                         [](const testing::TestParamInfo<HabitCase>& param) { return std::string(param.param.name); });

// PNG and PDF bytes are refused on a terminal, with the way around it; SVG
// is text and a terminal takes it, as it takes the other text formats.
struct TerminalCase {
    const char* name;
    const char* format;
    const char* output; // the value of --output; @ stands for the terminal's own name
    bool refused;
};

class SheetOnATerminal : public testing::TestWithParam<TerminalCase> {};

TEST_P(SheetOnATerminal, IsRefusedUnlessItIsText)
{
    const TerminalCase& c = GetParam();
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    // What reaches the terminal is read, so that a long output never
    // blocks; the reading ends when the program's side closes.
    std::string shown;
    test::ProgramResult run;
    const fs::path errorFile =
        fs::temp_directory_path() / ("lobex-terminal-" + std::to_string(::getpid()) + "-" + c.name + ".err");
    {
        test::ProgramSetup program;
        const std::string output = std::string(c.output) == "@" ? terminal : std::string(c.output);
        program.arguments = {LOBEX_EXPORT_PROGRAM, "-q", "-f", c.format, "-o", output,
                             std::string(LOBEX_TEST_DATA) + "/exporter/example-rows.fig"};
        program.folder = fs::temp_directory_path().string();
        program.output = {Redirection::Kind::file, terminal, O_WRONLY | O_NOCTTY};
        program.errorFile = errorFile.string();
        program.environment = {"QT_QPA_PLATFORM=offscreen"};
        std::thread reader([&] {
            char buffer[4096];
            ssize_t got = 0;
            while ((got = ::read(master, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
                if (got > 0)
                    shown.append(buffer, static_cast<std::size_t>(got));
        });
        run = test::runProgram(program);
        // The reader ends at the hang-up once no one holds the terminal.
        const int slave = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);
        if (slave >= 0)
            ::close(slave);
        reader.join();
    }
    ::close(master);
    fs::remove(errorFile);
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    if (c.refused) {
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("sheet is not written to a terminal; redirect standard output or give --output FILE"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(shown, "");
    } else {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(shown.find("<svg"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, SheetOnATerminal,
                         testing::Values(TerminalCase{"PngToStandardOutput", "png", "-", true},
                                         TerminalCase{"PdfToStandardOutput", "pdf", "-", true},
                                         TerminalCase{"PngToDevStdout", "png", "/dev/stdout", true},
                                         TerminalCase{"PdfToTheTerminalsName", "pdf", "@", true},
                                         TerminalCase{"SvgToStandardOutput", "svg", "-", false},
                                         TerminalCase{"SvgToDevStdout", "svg", "/dev/stdout", false}),
                         [](const testing::TestParamInfo<TerminalCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace lobex
