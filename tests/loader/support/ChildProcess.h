#pragma once
// A program started by a test, with its arguments as they are (no shell),
// optionally extra environment entries and a pipe from its standard output.
// A process still running when the object goes is killed and reaped.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace lobex::test {

struct ChildOptions {
    std::map<std::string, std::string> environment;  // set or replaced
    std::vector<std::string> removedEnvironment;
    bool captureOutput = false;
    bool quiet = false;  // standard error to /dev/null
    std::string errorFile;  // else, when set, standard error to this file
};

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const ChildOptions& options = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return process > 0; }
    pid_t id() const { return process; }

    // One line of standard output, waiting at most `wait`; nothing on end of
    // output or time-out.
    std::optional<std::string> readLine(std::chrono::milliseconds wait);

    // The exit status (or 128 + signal), waiting at most `wait`.
    std::optional<int> waitForExit(std::chrono::milliseconds wait);

    void terminate();

private:
    pid_t process = -1;
    int output = -1;
    std::string pending;
    std::optional<int> exitStatus;
};

// Runs a program to its end (bounded) and returns its exit status.
std::optional<int> runProgram(const std::vector<std::string>& arguments, std::chrono::milliseconds wait,
                              const ChildOptions& options = {});

}
