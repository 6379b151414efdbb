#include "SideWindowPlaces.h"

#include "desktop/WindowPlacement.h"
#include "services/Preferences.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace lobex {

SideWindowPlaces::SideWindowPlaces(QWidget& mainWindow, ViewerPreferences& preferences)
    : QObject(&mainWindow), main_(mainWindow), preferences_(preferences)
{
}

void SideWindowPlaces::show(QWidget& window, const QString& name)
{
    if (names_.find(&window) == names_.end())
        place(window, name);
    window.show();
    window.raise();
    window.activateWindow();
}

void SideWindowPlaces::place(QWidget& window, const QString& name)
{
    const QScreen* screen = main_.screen() != nullptr ? main_.screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect available = screen->availableGeometry();
        // The window has no frame yet: take the main window's frame around
        // its size.
        const QSize frame = window.size() + (main_.frameGeometry().size() - main_.geometry().size());
        const std::optional<QPoint> kept = keptPlaceOnScreen(preferences_.windowPlace(name), frame, available);
        // Before the window first shows, a move places its frame.
        window.move(kept ? *kept : besideMainWindow(main_.frameGeometry(), frame, available));
    }
    names_[&window] = name;
    window.installEventFilter(this);
}

bool SideWindowPlaces::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move) {
        const auto named = names_.find(watched);
        auto* window = qobject_cast<QWidget*>(watched);
        if (named != names_.end() && window != nullptr && window->isVisible())
            preferences_.setWindowPlace(named->second, window->frameGeometry().topLeft());
    } else if (event->type() == QEvent::Destroy) {
        names_.erase(watched);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lobex
