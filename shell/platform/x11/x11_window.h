#pragma once

// Kept apart from Qt: the X11 headers define macros that clash with Qt's names.
struct _XDisplay;

namespace vantorra::shell {

// Asks the window manager, through the Motif hints, for a window that cannot
// be moved, resized, minimised or maximised, with a title bar and a close box.
void askForFixedWindow(_XDisplay* display, unsigned long window);

// Whether the X display named by DISPLAY opens: a connection made and closed at once.
bool x11DisplayOpens();

}  // namespace vantorra::shell
