// The layer's one X connection and the error trap around X calls.
// Every part of the Linux layer talks to the server through X11Display().
#pragma once
#include <X11/Xlib.h>

// The connection, opened on first use from $DISPLAY (the layer's start:
// before it opens, the choice of window system has set Mesa's LP_NUM_THREADS
// where the user set none, see shared/rasteriser_threads.h); null when none
// opens,
// and from the moment the connection is lost (the server went away): Xlib
// would end the process then, but the layer lets the program end its run
// (X11DisplayLost).
Display *X11Display(void);
// 1 once the connection is lost. Every call on it returns at once from then
// on, failing; the message queue gives each top-level window WM_CLOSE.
int X11DisplayLost(void);

// Catch X errors around calls that can raise them:
//   X11BeginTrap(d); ...calls...; if (X11EndTrap(d)) -> failed
// X11EndTrap returns the first error code caught for the requests made since
// its own X11BeginTrap (0 for none). The begin costs no round trip: errors are
// told apart by the serial of the request they answer, and an error of an
// earlier request goes to the handler that was installed before the traps.
// With X11_TRAP_SYNC (the usual form) the end syncs with the server, so that
// the errors of the calls inside are all in. X11_TRAP_NO_SYNC is for calls
// whose errors reach the handler while they run (the per-frame GLX calls of
// direct rendering: their client library reports them, or they come with a
// reply the call waits for), where a round trip would be wasted.
// Traps nest: an inner trap reports only its own errors, the outer one every
// error since it began, and the handler that was installed before the
// outermost trap comes back only when that one ends.
enum X11TrapSync
{
    X11_TRAP_NO_SYNC,
    X11_TRAP_SYNC
};
void X11BeginTrap(Display *display);
int X11EndTrap(Display *display, X11TrapSync sync = X11_TRAP_SYNC);
// Whether request `serial` came at or after request `start`, across the wrap
// of the serial numbers.
int X11SerialIsAtOrAfter(unsigned long serial, unsigned long start);
