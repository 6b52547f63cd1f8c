// The screen saver asks the foreground window first, as on Windows: shortly
// before the X screen saver would start, the window gets WM_SYSCOMMAND with
// SC_SCREENSAVE; a window procedure that refuses it (does not pass it to
// DefWindowProcA) keeps the screen saver, and with it the monitor's power
// saving, away for another round.
#pragma once
#include <X11/Xlib.h>

// Called on every PeekMessageA; asks the server at most four times a second.
void X11KeepScreenSaverAway(Display *display);
// DefWindowProcA's part: the window let SC_SCREENSAVE take its course.
void X11NoteScreenSaverAllowed(void);
