#pragma once
// Input events the window tests send as a user would make them.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QRectF>
#include <QWidget>

#include <gtest/gtest.h>

namespace lobex::test {

// The pointer moved, no button held, to a point of a widget.
inline void moveMouse(QWidget* widget, QPointF local)
{
    ASSERT_NE(widget, nullptr);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// A left click at a point of a widget.
inline void clickAt(QWidget* widget, QPointF local)
{
    ASSERT_NE(widget, nullptr);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// A left click in the middle of a widget.
inline void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    clickAt(widget, QRectF(widget->rect()).center());
}

} // namespace lobex::test
