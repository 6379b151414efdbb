#include "HyperJump.h"

#include "viewer/services/ViewerServices.h"

namespace lobex {

int HyperJump(Shell& shell, const QString& address)
{
    return shell.openUrl(address) ? hyperJumpOpened : hyperJumpNoHandler;
}

} // namespace lobex
