// The class cursor on X11: the X server shows a window's own cursor while the
// pointer is over it, so the window gets the arrow at creation. A window with
// none shows its parent's (on a bare server, X's cross).
#pragma once
#include "platform/linux/x11/x11_window.h"

// Gives the window the class's cursor (the arrow: the only one LoadCursorA
// makes); a null cursor leaves it with its parent's. 1 on success.
int X11SetClassCursor(LinuxWindow *window, HCURSOR cursor);
