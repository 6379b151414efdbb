// The updrake program answers --help and --version on the terminal when that is
// its only argument, without a window; any other line goes to its window.
#include "tests/support/TerminalAnswers.h"
