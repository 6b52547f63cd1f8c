// The screen saver and the monitor's power-down ask the foreground window
// first, as on Windows: shortly before the X screen saver would start, the
// window gets WM_SYSCOMMAND with SC_SCREENSAVE, and shortly before DPMS would
// put the monitor to low power or off, SC_MONITORPOWER (lParam 1 or 2). A
// window procedure that refuses one (does not pass it to DefWindowProcA)
// keeps both away for another round.
#pragma once
#include <X11/Xlib.h>

// Called on every PeekMessageA; asks the server at most four times a second.
void X11KeepScreenSaverAway(Display *display);
// DefWindowProcA's part: the window let SC_SCREENSAVE, or SC_MONITORPOWER,
// take its course.
void X11NoteScreenSaverAllowed(void);
void X11NoteMonitorPowerAllowed(void);
