// Reports for developers on stderr, built in only when the build is
// configured with -DQN_DIAGNOSTICS=ON (for "it shows nothing": which X
// error, which failing call, which GL error). In every other build each call
// here returns at once. Either way the program does the same: the reports
// only describe what the layer does.
#pragma once
#include <X11/Xlib.h>

// An X error that a trap caught: its text, the request, and the calls of the
// system and the layer that were on the stack.
void X11DiagnoseXError(Display *display, const XErrorEvent *event);

// A layer call that fails when `failed` is non-zero, and why, printf-style
// (a start-up step: no display, no pixel format, no context, no pbuffer).
void X11DiagnoseFailure(int failed, const char *call, const char *why, ...)
    __attribute__((format(printf, 3, 4)));

// Once a frame, with the window context current: the GL error, if any.
void X11DiagnoseGlError(void);
