/*
 * Words the message for a start that failed on X: X11ReportNoWindowFormat works out what an open
 * display lacks and passes it to X11ReportStartFailure, which picks the sentence and hands it to
 * LinuxReportStartFailure.
 */
#include "platform/linux/x11/x11_start_failure.h"

#include "platform/linux/shared/linux_start_failure.h"

#include <GL/glx.h>

#include <stdio.h>

// `what` follows the quoted display name directly, so it brings its own leading space; without a
// connection it is not used.
void X11ReportStartFailure(Display *display, const char *what)
{
    const char *name = display ? DisplayString(display) : XDisplayName(0);
    // The compositor WAYLAND_DISPLAY named was left for a reason of its own.
    const char *refusal = LinuxWaylandRefusal();
    if (display)
        LinuxReportStartFailure("display \"%s\"%s", name, what);
    else if (*refusal && (!name || !*name))
        LinuxReportStartFailure("%s, and DISPLAY is not set", refusal);
    else if (*refusal)
        LinuxReportStartFailure("%s, and cannot open display \"%s\"", refusal, name);
    else if (!name || !*name)
        LinuxReportStartFailure("cannot open display: DISPLAY is not set");
    else
        LinuxReportStartFailure("cannot open display \"%s\"", name);
}

// Needs an open connection, since the screen's depth is read from it before anything else.
void X11ReportNoWindowFormat(Display *display)
{
    int errorBase, eventBase;
    int depth = DefaultDepth(display, DefaultScreen(display));
    char what[160];
    if (!glXQueryExtension(display, &errorBase, &eventBase))
    {
        // An X server offers no GLX on a screen of too few colours.
        if (depth < 16)
            snprintf(what, sizeof what,
                     " has no GLX (OpenGL on X): its screen is %d bits deep, 16 or 24 are needed",
                     depth);
        // `what` is filled only below 16 bits, so this test must match the one above: depth 8
        // sends the buffer, depth 24 the plain text.
        X11ReportStartFailure(display, depth < 16 ? what : " has no GLX (OpenGL on X)");
        return;
    }
    snprintf(what, sizeof what,
             " has no visual OpenGL draws on with RGBA colour and double buffering "
             "(its screen is %d bits deep; 16 or 24 are needed)",
             depth);
    X11ReportStartFailure(display, what);
}
