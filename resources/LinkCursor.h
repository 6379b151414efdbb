#pragma once
// The pointing-hand cursor shown over the viewer's web links, from the image
// ":/images/link-cursor.png" (32 x 32) with its hotspot at the fingertip.

#include <QCursor>

namespace lobex {

inline constexpr int linkCursorHotX = 12;
inline constexpr int linkCursorHotY = 1;

QCursor linkCursor();

} // namespace lobex
