#include "platform/linux/x11_display.h"
#include "platform/linux/glx_rasteriser_threads.h"
#include "platform/linux/x11_diagnostics.h"

static Display *connection;
static int connectionLost;

// Xlib's own I/O error handler would end the process; this one returns, and
// Xlib then calls the connection's exit handler below instead of exit(1).
static int ReturnFromIOError(Display *)
{
    return 0;
}

static void NoteConnectionLost(Display *, void *)
{
    connectionLost = 1;
}

Display *X11Display(void)
{
    if (connectionLost)
        return 0;
    if (!connection)
    {
        GlxChooseRasteriserThreads();
        connection = XOpenDisplay(0);
        X11DiagnoseFailure(!connection, "XOpenDisplay", "no X display (DISPLAY is \"%s\")",
                           XDisplayName(0));
        if (connection)
        {
            XSetIOErrorHandler(ReturnFromIOError);
            XSetIOErrorExitHandler(connection, NoteConnectionLost, 0);
        }
    }
    return connection;
}

int X11DisplayLost(void)
{
    return connectionLost;
}

// ============================================================================
// Error trap
// ============================================================================

enum
{
    // Deeper than any nesting in the layer; a deeper trap shares the
    // innermost level's record.
    MAX_TRAP_DEPTH = 8
};

static int trapDepth;
// The first error code caught at each open level, outermost first.
static int trappedError[MAX_TRAP_DEPTH];
static int (*previousHandler)(Display *, XErrorEvent *);

static int TrapHandler(Display *display, XErrorEvent *event)
{
    X11DiagnoseXError(display, event);
    int open = trapDepth < MAX_TRAP_DEPTH ? trapDepth : MAX_TRAP_DEPTH;
    for (int level = 0; level < open; level++)
        if (!trappedError[level])
            trappedError[level] = event->error_code;
    return 0;
}

static int TrapLevel(void)
{
    return (trapDepth < MAX_TRAP_DEPTH ? trapDepth : MAX_TRAP_DEPTH) - 1;
}

void X11BeginTrap(Display *display, X11TrapSync sync)
{
    // Errors of earlier requests are not this trap's.
    if (sync == X11_TRAP_SYNC)
        XSync(display, False);
    if (trapDepth == 0)
        previousHandler = XSetErrorHandler(TrapHandler);
    trapDepth++;
    trappedError[TrapLevel()] = 0;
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
