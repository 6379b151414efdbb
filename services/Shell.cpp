#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace lobex {

bool DesktopShell::openUrl(const QString& address)
{
    return QDesktopServices::openUrl(QUrl(address));
}

} // namespace lobex
