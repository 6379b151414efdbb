#pragma once
// Whether a file can be the calculator program: something this system's
// kernel starts directly, which is an ELF executable for this machine (same
// word size, byte order and processor, an executable or position-independent
// program) or a script whose first line names its interpreter after "#!".
// An empty file, a page of text or a program for another machine is not;
// putting it in place would leave the user without a calculator.

#include "loader/StepResult.h"

#include <string_view>

namespace lobex::loader {

// The check of the first bytes of a file (at least the ELF header's 64
// bytes when there are that many). A refusal is a `Failure::NotAProgram`.
StepResult checkProgramHeader(std::string_view firstBytes);

// The same check of the open file `descriptor`, read from its start.
StepResult checkProgramFile(int descriptor);

}
