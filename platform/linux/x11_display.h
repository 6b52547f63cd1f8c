// The layer's one X connection and the error trap around X calls.
// Every part of the Linux layer talks to the server through X11Display().
#pragma once
#include <X11/Xlib.h>

// The connection, opened on first use from $DISPLAY; null when none opens.
Display *X11Display(void);

// Catch X errors around calls that can raise them:
//   X11BeginTrap(d); ...calls...; if (X11EndTrap(d)) -> failed
// X11EndTrap syncs with the server and returns the first error code caught
// (0 for none). Traps do not nest.
void X11BeginTrap(Display *display);
int X11EndTrap(Display *display);
