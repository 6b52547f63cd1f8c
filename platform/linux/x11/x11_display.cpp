#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_diagnostics.h"
#include "platform/linux/x11/x11_start_failure.h"

static Display *connection;
static int connectionLost;

// Xlib's own I/O error handler would end the process; this one returns, and
// Xlib then calls the connection's exit handler below instead of exit(1).
static int ReturnFromIOError(Display *)
{
    return 0;
}

// Xlib's own protocol error handler ends the process too. An error no trap
// waits for answers a request whose result the layer does not check (a
// swap on a window the server has just taken away, as it goes down): on
// Windows such a call fails and the program runs on, so here the error is
// told in a diagnostics build and the run goes on.
static int KeepRunningOnXError(Display *display, XErrorEvent *event)
{
    X11DiagnoseXError(display, event);
    return 0;
}

// Only in place of Xlib's own: a handler the program set stays.
static void KeepRunningOnErrors(void)
{
    XErrorHandler set = XSetErrorHandler(0); // Xlib's own is in place meanwhile
    XErrorHandler xlibs = XSetErrorHandler(set);
    if (set == xlibs)
        XSetErrorHandler(KeepRunningOnXError);
}

static void NoteConnectionLost(Display *, void *)
{
    connectionLost = 1;
}

// The layer starts with its connection, the first time any call needs the
// server. What Mesa reads when GLX first opens its screen for a display (the
// rasteriser's thread count) was settled at the choice of window system.
static Display *StartLayer(void)
{
    Display *display = XOpenDisplay(0);
    X11DiagnoseFailure(!display, "XOpenDisplay", "no X display (DISPLAY is \"%s\")",
                       XDisplayName(0));
    if (!display)
        X11ReportStartFailure(0, "");
    if (display)
    {
        KeepRunningOnErrors();
        XSetIOErrorHandler(ReturnFromIOError);
        XSetIOErrorExitHandler(display, NoteConnectionLost, 0);
    }
    return display;
}

Display *X11Display(void)
{
    if (connectionLost)
        return 0;
    if (!connection)
        connection = StartLayer();
    return connection;
}

int X11DisplayLost(void)
{
    return connectionLost;
}

enum
{
    // Deeper than any nesting in the layer. A deeper trap shares the
    // innermost level's record without clearing it: no level loses an
    // error, and the deeper trap may also report one of the eighth level's
    // made before it began (the diagnostic build says so).
    MAX_TRAP_DEPTH = 8
};

static int trapDepth;
// The first error code caught at each open level, outermost first, and the
// serial of the first request made inside each.
static int trappedError[MAX_TRAP_DEPTH];
static unsigned long trapStart[MAX_TRAP_DEPTH];
static int (*previousHandler)(Display *, XErrorEvent *);

// An error belongs to every open level whose requests it answers; one that
// answers a request made before every open trap goes to the handler of
// before, as it would have reached it outside the traps.
static int TrapHandler(Display *display, XErrorEvent *event)
{
    X11DiagnoseXError(display, event);
    int open = trapDepth < MAX_TRAP_DEPTH ? trapDepth : MAX_TRAP_DEPTH;
    int caught = 0;
    for (int level = 0; level < open; level++)
        if (X11SerialIsAtOrAfter(event->serial, trapStart[level]))
        {
            caught = 1;
            if (!trappedError[level])
                trappedError[level] = event->error_code;
        }
    if (!caught && previousHandler)
        return previousHandler(display, event);
    return 0;
}

int X11SerialIsAtOrAfter(unsigned long serial, unsigned long start)
{
    // Serials wrap (at 2^32 where a long has 32 bits): what matters is the
    // distance, not which number is larger.
    return (long)(serial - start) >= 0;
}

static int TrapLevel(void)
{
    return (trapDepth < MAX_TRAP_DEPTH ? trapDepth : MAX_TRAP_DEPTH) - 1;
}

void X11BeginTrap(Display *display)
{
    if (trapDepth == 0)
        previousHandler = XSetErrorHandler(TrapHandler);
    trapDepth++;
    if (trapDepth > MAX_TRAP_DEPTH)
    {
        X11DiagnoseFailure(1, "X11BeginTrap",
                           "trap %d shares trap %d's record: it may report that trap's errors",
                           trapDepth, MAX_TRAP_DEPTH);
        return;
    }
    trappedError[TrapLevel()] = 0;
    // Errors of earlier requests are told apart by their serial, so the
    // trap needs no round trip to flush them out first.
    trapStart[TrapLevel()] = NextRequest(display);
}

int X11EndTrap(Display *display, X11TrapSync sync)
{
    if (trapDepth == 0)
        return 0;
    if (sync == X11_TRAP_SYNC)
        XSync(display, False);
    int error = trappedError[TrapLevel()];
    trapDepth--;
    if (trapDepth == 0)
    {
        XSetErrorHandler(previousHandler);
        previousHandler = 0;
    }
    return error;
}
