#include "HyperJump.h"

#include "viewer/services/ViewerServices.h"

namespace lobex {

bool HyperJump(Shell& shell, const QString& address)
{
    return shell.openUrl(address);
}

} // namespace lobex
