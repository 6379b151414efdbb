#include "SystemCalls.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace lobex::loader {

bool writeAll(int descriptor, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string systemError(const std::string& what)
{
    return what + ": " + std::generic_category().message(errno);
}

Failure writeFailureOf(int error)
{
    return error == ENOSPC || error == EDQUOT ? Failure::DiskFull : Failure::FolderNotWritable;
}

StepResult writeFailure(const std::string& what)
{
    const int error = errno;
    return StepResult::failure(what + ": " + std::generic_category().message(error), writeFailureOf(error));
}

} // namespace lobex::loader
