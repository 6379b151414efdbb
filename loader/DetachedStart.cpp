/*
 * Starts a program through posix_spawn and returns without waiting for it. startDetached has
 * SpawnSettings prepare the session, signals and working folder, then hands its two structures to
 * the spawn call. They are released when the settings object leaves scope, on failure as well as
 * on success.
 */
#include "loader/DetachedStart.h"

#include <csignal>
#include <spawn.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace lobex::loader {

namespace {

class SpawnSettings {
public:
    SpawnSettings()
    {
        ready = posix_spawn_file_actions_init(&actions) == 0;
        // ready comes last in the test so that the attributes are initialised even if the file
        // actions failed; it ends true only when both calls worked.
        ready = posix_spawnattr_init(&attributes) == 0 && ready;
    }
    ~SpawnSettings()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    // Own session, no inherited signal mask, default signal handling.
    bool prepare(const std::filesystem::path& workingFolder)
    {
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        // The signal sets take effect only through the matching flags set at the end; without
        // those the child would keep the loader's mask and ignored signals.
        return ready && posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str()) == 0 &&
               posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
               posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
               posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                         POSIX_SPAWN_SETSIGDEF) == 0;
    }

    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};

private:
    bool ready = false;
};

}

StepResult startDetached(const std::filesystem::path& program, const std::filesystem::path& workingFolder,
                         pid_t* startedProcess)
{
    SpawnSettings settings;
    if (!settings.prepare(workingFolder)) {
        return StepResult::failure("cannot prepare the start of " + program.string());
    }
    std::string programText = program.string();
    // The argument list must end with a null pointer, and its first entry is by custom the
    // program's own path.
    char* const arguments[] = {programText.data(), nullptr};
    pid_t process = 0;
    const int error = posix_spawn(&process, programText.c_str(), &settings.actions, &settings.attributes,
                                  arguments, environ);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (error != 0) {
        return StepResult::failure("cannot start " + programText + ": " + std::generic_category().message(error));
    }
    if (startedProcess != nullptr) {
        *startedProcess = process;
    }
    return StepResult::success();
}

}
