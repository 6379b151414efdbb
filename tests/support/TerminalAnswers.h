#pragma once
// The window programs answer --help and --version on the terminal when that
// is their only argument, with no display and before any window; any other
// command line goes to the window as before. Each program's test includes
// this and instantiates TerminalAnswers with its program.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace lobex::test {

struct TerminalRun {
    int status = -1; // the exit status; -1 when ended by a signal
    std::string out;
    std::string err;
};

// Runs program with arguments and no way to open a window: no display
// variables and a Qt platform that does not exist, so that a program that
// went on to make its window fails at once instead.
inline TerminalRun runWithoutDisplay(const std::string& program, const std::vector<std::string>& arguments)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("lobex-terminal-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string outPath = (folder / "out").string();
    const std::string errPath = (folder / "err").string();

    std::vector<std::string> all = {program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = {"QT_QPA_PLATFORM=lobex-no-such-platform", "HOME=" + folder.string(),
                                          "XDG_CONFIG_HOME=" + (folder / "config").string(),
                                          "XDG_DATA_HOME=" + (folder / "data").string()};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" && name != "HOME" &&
            name != "XDG_CONFIG_HOME" && name != "XDG_DATA_HOME")
            variables.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    TerminalRun result;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    };
    result.out = read(outPath);
    result.err = read(errPath);
    fs::remove_all(folder);
    return result;
}

struct TerminalCase {
    const char* label;
    std::vector<std::string> arguments;
    bool answered; // on the terminal; otherwise the program goes on to its window
};

inline void PrintTo(const TerminalCase& c, std::ostream* out)
{
    *out << c.label;
}

// The lines every window program is checked with.
inline std::vector<TerminalCase> terminalCases()
{
    return {
        {"Help", {"--help"}, true},
        {"Version", {"--version"}, true},
        {"FileNamedHelp", {"./--help"}, false},
        {"HelpAndMore", {"--help", "site.fig"}, false},
        {"VersionAndMore", {"--version", "--help"}, false},
        {"Capitals", {"--HELP"}, false},
        {"ShortHelp", {"-h"}, false},
        {"Nothing", {}, false},
    };
}

// Each program's test defines TERMINAL_PROGRAM (its path), TERMINAL_NAME and
// LOBEX_VERSION, and instantiates this suite over terminalCases().
class TerminalAnswers : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalAnswers, OnlyTheOneArgumentIsAnswered)
{
    const TerminalCase& c = GetParam();
    const TerminalRun run = runWithoutDisplay(TERMINAL_PROGRAM, c.arguments);
    if (c.answered) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        if (c.arguments.front() == "--version")
            EXPECT_EQ(run.out, std::string(TERMINAL_NAME) + " " + LOBEX_VERSION + "\n");
        else
            EXPECT_EQ(run.out.rfind(std::string("Usage: ") + TERMINAL_NAME, 0), 0u) << run.out;
    } else {
        // It went on to make its window, which fails without a platform.
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("lobex-no-such-platform"), std::string::npos) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, TerminalAnswers, testing::ValuesIn(terminalCases()),
                         [](const testing::TestParamInfo<TerminalCase>& testCase) {
                             return std::string(testCase.param.label);
                         });

} // namespace lobex::test
