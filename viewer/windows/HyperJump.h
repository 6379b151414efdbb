#pragma once
// Opening a web address with the desktop's default handler, as the sheet's
// web label and the download window's link do.

#include <QString>

namespace lobex {

class Shell;

// Result codes in the manner of the shell: above 32 means the handler took
// the address. Callers ignore the result and show nothing on failure.
inline constexpr int hyperJumpOpened = 42;
inline constexpr int hyperJumpNoHandler = 31;

// Hands the address to the shell without waiting for the browser.
int HyperJump(Shell& shell, const QString& address);

} // namespace lobex
