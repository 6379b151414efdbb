#pragma once
// Starts a program on its own, without a shell and without waiting for it:
// in a session of its own, with the loader's environment, in the given
// working folder.

#include "loader/StepResult.h"

#include <filesystem>
#include <sys/types.h>

namespace lobex::loader {

// `startedProcess`, when given, receives the new process id (a caller that
// stays alive may reap it).
StepResult startDetached(const std::filesystem::path& program, const std::filesystem::path& workingFolder,
                         pid_t* startedProcess = nullptr);

}
