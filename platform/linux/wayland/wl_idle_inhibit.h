// The screen saver on Wayland. The compositor never asks a client before it
// blanks; so the layer asks the foreground window now and then, as Windows
// asks it before the saver starts (WM_SYSCOMMAND, SC_SCREENSAVE), and while
// the window refuses (does not pass it to DefWindowProcA) holds the
// compositor's idle inhibitor on its surface. The compositor honours an
// inhibitor only while its surface is visible, so a window behind others
// keeps nothing away.
#pragma once

// Called on every PeekMessageA; asks the window at most once a second.
void WlKeepIdleInhibitor(void);
// DefWindowProcA's part: the window let SC_SCREENSAVE take its course.
void WlNoteScreenSaverAllowed(void);
// A window's surface is going away: an inhibitor on it goes first.
void WlForgetIdleSurface(struct wl_surface *surface);
