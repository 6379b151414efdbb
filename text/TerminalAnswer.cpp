#include "TerminalAnswer.h"

#include <cstring>

namespace lobex {

std::optional<int> answerHelpOrVersion(int argc, const char* const* argv, const char* helpText, const char* program,
                                       const char* version, std::FILE* out)
{
    if (argc != 2)
        return std::nullopt;
    if (std::strcmp(argv[1], "--help") == 0)
        return std::fputs(helpText, out) >= 0 && std::fflush(out) == 0 ? 0 : 1;
    if (std::strcmp(argv[1], "--version") == 0)
        return std::fprintf(out, "%s %s\n", program, version) > 0 && std::fflush(out) == 0 ? 0 : 1;
    return std::nullopt;
}

} // namespace lobex
