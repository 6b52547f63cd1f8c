#include "platform/linux/x11_display.h"
#include "platform/linux/x11_diagnostics.h"

static Display *connection;

Display *X11Display(void)
{
    if (!connection)
    {
        connection = XOpenDisplay(0);
        X11DiagnoseFailure(!connection, "XOpenDisplay", "no X display (DISPLAY is \"%s\")",
                           XDisplayName(0));
    }
    return connection;
}

// ============================================================================
// Error trap
// ============================================================================

static int trappedError;
static int (*previousHandler)(Display *, XErrorEvent *);

static int TrapHandler(Display *display, XErrorEvent *event)
{
    X11DiagnoseXError(display, event);
    if (!trappedError)
        trappedError = event->error_code;
    return 0;
}

void X11BeginTrap(Display *display)
{
    XSync(display, False);
    trappedError = 0;
    previousHandler = XSetErrorHandler(TrapHandler);
}

int X11EndTrap(Display *display)
{
    XSync(display, False);
    XSetErrorHandler(previousHandler);
    previousHandler = 0;
    return trappedError;
}
