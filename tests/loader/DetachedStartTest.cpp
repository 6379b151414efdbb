// Starting the calculator: the program itself, with no arguments and no
// shell in between, in its own session and in the given working folder;
// a program that cannot be started is reported, not hidden.

#include "loader/DetachedStart.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace lobex::loader {
namespace {

using lobex::test::readFile;
using lobex::test::TemporaryFolder;
using lobex::test::writeFile;

// Waits, bounded, until `path` holds a complete line.
std::string waitForLine(const std::filesystem::path& path)
{
    for (int i = 0; i < 500; ++i) {
        const std::string content = readFile(path);
        if (!content.empty() && content.back() == '\n') {
            return content;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

// The session id of a running process, from /proc.
long sessionOf(pid_t process)
{
    const std::string stat = readFile("/proc/" + std::to_string(process) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string state;
    long parent = 0;
    long group = 0;
    long session = 0;
    fields >> state >> parent >> group >> session;
    return session;
}

TEST(DetachedStartTest, StartsTheProgramInItsFolderAndOwnSession)
{
    TemporaryFolder folder;
    const auto work = folder.path() / "work";
    std::filesystem::create_directory(work);
    const auto program = folder.path() / "calculator";
    writeFile(program, "#!/bin/sh\necho \"$# $(pwd -P)\" > started.txt\nexec sleep 30\n");
    ::chmod(program.c_str(), 0755);

    pid_t process = 0;
    const StepResult result = startDetached(program, work, &process);

    ASSERT_TRUE(result.ok()) << result.error();
    ASSERT_GT(process, 0);
    EXPECT_EQ(waitForLine(work / "started.txt"), "0 " + std::filesystem::canonical(work).string() + "\n");
    EXPECT_EQ(sessionOf(process), process);
    ::kill(process, SIGKILL);
    ::waitpid(process, nullptr, 0);
}

TEST(DetachedStartTest, ReportsAMissingProgram)
{
    TemporaryFolder folder;
    EXPECT_FALSE(startDetached(folder.path() / "Korvan.exe", folder.path()).ok());
}

TEST(DetachedStartTest, ReportsAFileThatIsNotExecutable)
{
    TemporaryFolder folder;
    writeFile(folder.path() / "Korvan.exe", "#!/bin/sh\n");
    ::chmod((folder.path() / "Korvan.exe").c_str(), 0644);
    EXPECT_FALSE(startDetached(folder.path() / "Korvan.exe", folder.path()).ok());
}

}
}
