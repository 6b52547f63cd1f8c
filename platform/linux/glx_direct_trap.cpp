/*
 * Begin installs a handler that keeps the first error code and End puts the former handler back,
 * so the calls must come in pairs and cannot nest.
 */
#include "platform/linux/glx_direct_trap.h"
#include "platform/linux/x11_diagnostics.h"

static int caughtError;
static int (*previousHandler)(Display *, XErrorEvent *);

static int CatchError(Display *display, XErrorEvent *event)
{
    X11DiagnoseXError(display, event);
    if (!caughtError)
        caughtError = event->error_code;
    return 0;
}

void GlxBeginDirectTrap(void)
{
    caughtError = 0;
    previousHandler = XSetErrorHandler(CatchError);
}

int GlxEndDirectTrap(void)
{
    XSetErrorHandler(previousHandler);
    previousHandler = 0;
    return caughtError;
}
