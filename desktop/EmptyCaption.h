#pragma once
// An empty window caption on X11. Qt's X11 platform puts the application's
// name in the title bar of a window whose title is empty; the main window's
// caption is meant to stay empty until a pattern is loaded.

class QWidget;

namespace lobex {

// Clears the caption the window system shows for a shown window whose title
// is empty. Does nothing on other platforms or when the title is not empty.
void clearEmptyCaption(QWidget& window);

} // namespace lobex
