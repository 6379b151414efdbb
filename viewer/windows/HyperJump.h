#pragma once
// Opening a web address with the desktop's default handler, as the sheet's
// web label and the download window's link do.

#include <QString>

namespace lobex {

class Shell;

// Hands the address to the shell without waiting for the browser; true when
// a handler took it. Callers show nothing on failure.
bool HyperJump(Shell& shell, const QString& address);

} // namespace lobex
