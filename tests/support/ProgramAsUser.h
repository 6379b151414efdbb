#pragma once
// Runs a program as a shell would set it up: in a folder, with its standard
// input and output redirected (a file in append or truncating mode, a pipe,
// or closed), and, when the test runs as root, as another user that needs
// no account (the ids are set in the child before the program starts). The
// status and what it wrote come back; a program killed by a signal says so.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lobex::test {

// Who runs the program: root (the test itself) or the given ids.
struct RunAs {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups; // supplementary groups
    bool root() const { return uid == 0; }
};

inline RunAs rootUser()
{
    return {};
}

// An ordinary user: nobody's ids unless told otherwise.
inline RunAs ordinaryUser(uid_t uid = 65534, gid_t gid = 65534, std::vector<gid_t> groups = {})
{
    return {uid, gid, std::move(groups)};
}

struct Redirection {
    enum class Kind { file, appendToFile, pipe, closed, inherit };
    Kind kind = Kind::file;
    std::string path; // file, appendToFile
    int flags = 0;    // more open flags (O_RDWR and the like)
};

struct ProgramSetup {
    std::vector<std::string> arguments; // the program first
    std::string folder;                 // its working folder
    RunAs user;
    Redirection input{Redirection::Kind::inherit, {}, 0};
    Redirection output{Redirection::Kind::pipe, {}, 0};
    std::string errorFile; // standard error goes here (required)
    std::vector<std::string> environment;
};

struct ProgramResult {
    int status = -1;    // exit status, or -1
    int signal = 0;     // the signal that ended it, or 0
    std::string piped;  // what came through the output pipe
    std::string err;    // standard error
    std::string failure; // why the program could not be started
};

inline std::string readWhole(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Sets up a descriptor as the redirection says; false when it cannot.
inline bool redirect(int descriptor, const Redirection& redirection, int pipeEnd)
{
    switch (redirection.kind) {
    case Redirection::Kind::inherit:
        return true;
    case Redirection::Kind::closed:
        ::close(descriptor);
        return true;
    case Redirection::Kind::pipe:
        return ::dup2(pipeEnd, descriptor) == descriptor;
    case Redirection::Kind::file:
    case Redirection::Kind::appendToFile: {
        int flags = redirection.flags;
        if (descriptor != 0 && (flags & O_ACCMODE) == 0)
            flags |= O_WRONLY | O_CREAT | (redirection.kind == Redirection::Kind::file ? O_TRUNC : 0);
        if (redirection.kind == Redirection::Kind::appendToFile)
            flags |= O_APPEND;
        const int opened = ::open(redirection.path.c_str(), flags, 0644);
        if (opened < 0)
            return false;
        if (opened != descriptor) {
            if (::dup2(opened, descriptor) != descriptor)
                return false;
            ::close(opened);
        }
        return true;
    }
    }
    return false;
}

// Starts the program; onStarted (when given) runs in the parent with the
// child's id before the parent waits for it.
template <typename OnStarted>
ProgramResult runProgram(const ProgramSetup& setup, OnStarted onStarted)
{
    ProgramResult result;
    int channel[2] = {-1, -1};
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        result.failure = "no pipe";
        return result;
    }
    std::vector<std::string> arguments = setup.arguments;
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = setup.environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        variables.emplace_back(*variable); // the first of a name counts
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        const int errorOut = ::open(setup.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (errorOut < 0 || ::dup2(errorOut, 2) != 2)
            ::_exit(125);
        if (!redirect(0, setup.input, -1) || !redirect(1, setup.output, channel[1]))
            ::_exit(125);
        if (::chdir(setup.folder.c_str()) != 0)
            ::_exit(125);
        if (!setup.user.root()) {
            if (::setgroups(setup.user.groups.size(), setup.user.groups.data()) != 0 ||
                ::setresgid(setup.user.gid, setup.user.gid, setup.user.gid) != 0 ||
                ::setresuid(setup.user.uid, setup.user.uid, setup.user.uid) != 0)
                ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(channel[1]);
    if (child < 0) {
        ::close(channel[0]);
        result.failure = "cannot fork";
        return result;
    }
    onStarted(child);
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            result.piped.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
        if (result.status >= 125)
            result.failure = "the program could not be started as asked (" + std::to_string(result.status) + ")";
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    result.err = readWhole(setup.errorFile);
    return result;
}

inline ProgramResult runProgram(const ProgramSetup& setup)
{
    return runProgram(setup, [](pid_t) {});
}

} // namespace lobex::test
