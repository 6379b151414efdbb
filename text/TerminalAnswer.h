#pragma once
// The programs' early answer to --help and --version: given as the only
// argument, either is answered on the terminal before any window or display
// connection exists. Any other command line is left to the program.

#include <cstdio>
#include <optional>

namespace lobex {

// Writes helpText for --help, or "program version\n" for --version, to out
// and returns the exit status: 0 when every byte was written, 1 when not.
// Nothing for any other command line.
std::optional<int> answerHelpOrVersion(int argc, const char* const* argv, const char* helpText, const char* program,
                                       const char* version, std::FILE* out = stdout);

} // namespace lobex
