#pragma once
// The fixed frames of the programs' windows: a window of one fixed size that
// the user can move and close, minimize only where the window allows it, and
// never resize or maximize.
//
// The fixed size (minimum = maximum) is what every window manager honours:
// it takes resizing and maximizing away. On X11 the Motif hints then name the
// buttons the frame shows (Qt's own hints still offer resizing), and a
// window kept out of the task bar says so before it first shows. Openbox
// takes maximize away but keeps a dialog's minimize button, whatever the
// hints say; other window managers follow the hints. Without X11 (Wayland)
// the compositor draws the frame and nothing is asked.

#include <QString>

class QWidget;

namespace lobex {

enum class FrameButtons {
    closeOnly,       // a dialog's frame
    minimizeAndClose // the main window's
};

enum class TaskbarEntry { shown, hidden };

// What works only on X11, said once when the programs run elsewhere
// (Wayland): the compositor places the windows and draws their frames, so
// the frame's top edge, the placement beside the main window, the fixed
// frames' buttons and an empty caption are the compositor's. Empty on X11.
QString notOnX11Note(const QString& program);

// The least client width at which a window manager's title bar shows the
// window's whole caption: the caption in a bold title font a little larger
// than the window's own, beside the room of the icon and three buttons.
int widthForWholeCaption(const QWidget& window);

// Asks for the frame; call it once the window has its fixed size and its
// place, before it first shows. Creates the native window on X11. Returns
// false when nothing could be asked: not on X11, or the window already shows
// (its hints are then left as they are).
bool askFixedFrame(QWidget& window, FrameButtons buttons, TaskbarEntry taskbar);

} // namespace lobex
