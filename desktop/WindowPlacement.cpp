#include "WindowPlacement.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace lobex {

void placeFrameTop(QWidget& window, int y)
{
    if (QWindow* handle = window.windowHandle()) {
        // The frame position also makes the window ask for north-west
        // gravity: a client position would give static gravity, and the
        // window manager would put the title bar above y.
        handle->setFramePosition(QPoint(window.frameGeometry().x(), y));
        return;
    }
    window.move(window.x(), y);
}

namespace {

// Waits for the window's first exposure after it shows, then puts the frame's
// top edge where it belongs and goes.
class FrameTopKeeper final : public QObject {
public:
    FrameTopKeeper(QWidget& window, QWindow& handle, int y) : QObject(&window), window_(&window), y_(y)
    {
        handle.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* handle = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && handle != nullptr && handle->isExposed() && window_) {
            // The frame's margins are known once the window is exposed.
            if (window_->frameGeometry().top() != y_)
                handle->setFramePosition(QPoint(window_->frameGeometry().x(), y_));
            handle->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> window_;
    int y_;
};

bool fits(const QPoint& place, const QSize& frame, const QRect& available)
{
    return available.contains(QRect(place, frame));
}

} // namespace

QPoint besideMainWindow(const QRect& mainFrame, const QSize& frame, const QRect& available)
{
    // Level with the main window, moved up so that the bottom stays on the
    // screen, never above the available area's top.
    const int top = std::max(available.top(), std::min(mainFrame.top(), available.bottom() + 1 - frame.height()));
    const QPoint right(mainFrame.right() + 1, top);
    if (fits(right, frame, available))
        return right;
    const QPoint left(mainFrame.left() - frame.width(), top);
    if (fits(left, frame, available))
        return left;
    const QPoint below(std::clamp(mainFrame.left(), available.left(),
                                  std::max(available.left(), available.right() + 1 - frame.width())),
                       mainFrame.bottom() + 1);
    if (fits(below, frame, available))
        return below;
    // No room beside it: against the screen's edge that leaves more of the
    // main window free.
    const int atRight = std::max(available.left(), available.right() + 1 - frame.width());
    const int coveredAtRight = std::max(0, mainFrame.right() + 1 - atRight);
    const int coveredAtLeft = std::max(0, available.left() + frame.width() - mainFrame.left());
    return {coveredAtRight <= coveredAtLeft ? atRight : available.left(), top};
}

void showWithFrameTop(QWidget& window, int y)
{
    placeFrameTop(window, y);
    window.winId(); // the window system's window, to watch its first exposure
    if (QWindow* handle = window.windowHandle())
        new FrameTopKeeper(window, *handle, y);
    window.show();
}

std::optional<QPoint> keptPlaceOnScreen(const std::optional<QPoint>& kept, const QSize& frame,
                                        const QRect& available)
{
    if (!kept || !fits(*kept, frame, available))
        return std::nullopt;
    return kept;
}

} // namespace lobex
