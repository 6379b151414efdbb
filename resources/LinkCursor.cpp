/*
 * Builds the cursor afresh on each call; QPixmap needs a running QGuiApplication.
 */
#include "LinkCursor.h"

#include <QPixmap>

namespace lobex {

QCursor linkCursor()
{
    return QCursor(QPixmap(QStringLiteral(":/images/link-cursor.png")), linkCursorHotX, linkCursorHotY);
}

} // namespace lobex
