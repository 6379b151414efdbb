#include "HyperJump.h"

#include "services/Shell.h"

namespace lobex {

bool HyperJump(Shell& shell, const QString& address)
{
    return shell.openUrl(address);
}

} // namespace lobex
