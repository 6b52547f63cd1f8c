// The display's refresh rate, from RandR's current mode of the monitor that
// shows a window, for pacing the window's swaps.
#pragma once
#include <X11/Xlib.h>

// The refresh rate in millihertz of the CRTC that holds the window's
// top-left corner (else, and for window None, the fastest CRTC's); 0 when the
// server has no RandR 1.3 or its mode gives no rate (Xvfb's own mode says
// none). One query of the server's resources: not for every frame.
int X11RefreshMilliHertz(Display *display, Window window);

// The fastest CRTC's rate, asked on a connection of its own to $DISPLAY,
// closed again: for choices made before the layer's connection opens (the
// rasteriser threads). 0 as above, or when no connection opens.
int X11FastestRefreshMilliHertz(void);

// For the frame tool and the tests: gives the screen's first output a mode
// of the screen's size at `hertz` and makes it current; at 0 Hz a mode that
// gives no rate, as Xvfb's own. On a connection of its own to $DISPLAY,
// closed again, so that it can run before the layer's connection opens
// (which chooses the rasteriser threads by the rate). 0 when the server
// refuses it (no RandR, or a server that cannot change its modes).
int X11UseRefreshMode(int hertz);
