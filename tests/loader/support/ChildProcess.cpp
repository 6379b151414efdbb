#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lobex::test {

namespace {

std::vector<std::string> environmentFor(const ChildOptions& options)
{
    std::map<std::string, std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const auto equals = text.find('=');
        if (equals != std::string::npos) {
            entries[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto& name : options.removedEnvironment) {
        entries.erase(name);
    }
    for (const auto& [name, value] : options.environment) {
        entries[name] = value;
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : entries) {
        result.push_back(name + "=" + value);
    }
    return result;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

int statusOf(int raw)
{
    if (WIFEXITED(raw)) {
        return WEXITSTATUS(raw);
    }
    return 128 + WTERMSIG(raw);
}

}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ChildOptions& options)
{
    std::vector<std::string> argumentTexts = arguments;
    std::vector<std::string> environmentTexts = environmentFor(options);
    std::vector<char*> argv = pointersTo(argumentTexts);
    std::vector<char*> envp = pointersTo(environmentTexts);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeEnds[2] = {-1, -1};
    if (options.captureOutput && ::pipe2(pipeEnds, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    }
    if (options.quiet) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    } else if (!options.errorFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    const int error = posix_spawnp(&process, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (pipeEnds[1] >= 0) {
        ::close(pipeEnds[1]);
    }
    if (error != 0) {
        process = -1;
        if (pipeEnds[0] >= 0) {
            ::close(pipeEnds[0]);
        }
        return;
    }
    output = pipeEnds[0];
}

ChildProcess::~ChildProcess()
{
    terminate();
    if (output >= 0) {
        ::close(output);
    }
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto newline = pending.find('\n');
        if (newline != std::string::npos) {
            std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (output < 0 || left.count() <= 0) {
            return std::nullopt;
        }
        pollfd descriptor{output, POLLIN, 0};
        if (::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[512];
        const ssize_t got = ::read(output, buffer, sizeof buffer);
        if (got <= 0) {
            return std::nullopt;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
    }
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds wait)
{
    if (exitStatus || process <= 0) {
        return exitStatus;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        int raw = 0;
        const pid_t done = ::waitpid(process, &raw, WNOHANG);
        if (done == process) {
            exitStatus = statusOf(raw);
            return exitStatus;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ChildProcess::terminate()
{
    if (process <= 0 || exitStatus) {
        return;
    }
    ::kill(process, SIGTERM);
    if (!waitForExit(std::chrono::seconds(5))) {
        ::kill(process, SIGKILL);
        waitForExit(std::chrono::seconds(5));
    }
}

std::optional<int> runProgram(const std::vector<std::string>& arguments, std::chrono::milliseconds wait,
                              const ChildOptions& options)
{
    ChildProcess child(arguments, options);
    if (!child.started()) {
        return std::nullopt;
    }
    return child.waitForExit(wait);
}

}
