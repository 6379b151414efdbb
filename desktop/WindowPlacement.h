#pragma once
// Where the programs' windows go on the screen. The window manager decides
// in the end; these routines ask for the frame's place (title bar included),
// never the client area's, so that no title bar lands above the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace lobex {

// Moves the window so that its frame's top edge is at y, keeping its left
// edge. Before the window exists on the window system a plain move places
// the frame; once it exists (shown, or created hidden as the parent of a
// dialog) the frame position is asked for, so that the window manager keeps
// the title bar on the screen when the window next shows.
void placeFrameTop(QWidget& window, int y);

// Shows the window with its frame's top edge at y: placed before it shows,
// and placed again once the window manager has framed it, when the frame
// did not land there (a window created hidden earlier may be placed by its
// client area; the frame's size is known only once it is framed).
void showWithFrameTop(QWidget& window, int y);

// Where a new window's frame goes beside the main window's frame: right of
// it where the whole frame fits the available area, else left of it, else
// below it, else against the edge of the available area that leaves more of
// the main window free;
// its top edge level with the main window's, moved up as far as needed to
// keep the frame on the screen.
QPoint besideMainWindow(const QRect& mainFrame, const QSize& frame, const QRect& available);

// A place the user left a window at, if its frame still lies wholly in
// the available area (the screen may have changed since); nothing otherwise.
std::optional<QPoint> keptPlaceOnScreen(const std::optional<QPoint>& kept, const QSize& frame,
                                        const QRect& available);

} // namespace lobex
