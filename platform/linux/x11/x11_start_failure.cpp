/*
 * Turns a failed start into a line on stderr: one function works out from GLX and the screen's
 * depth what is missing, the other puts the program and display names before that text and drops
 * later calls.
 */
#include "platform/linux/x11/x11_start_failure.h"

#include <GL/glx.h>

#include <errno.h>
#include <stdio.h>

static int reported;

// `what` follows the display name's closing quote directly, so it must start with its own space;
// with a null display it is not printed.
void X11ReportStartFailure(Display *display, const char *what)
{
    if (reported)
        return;
    reported = 1;
    const char *name = display ? DisplayString(display) : XDisplayName(0);
    if (!display && (!name || !*name))
        fprintf(stderr, "%s: cannot open display: DISPLAY is not set\n",
                program_invocation_short_name);
    else
        fprintf(stderr, "%s: %s \"%s\"%s\n", program_invocation_short_name,
                display ? "display" : "cannot open display", name, display ? what : "");
}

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
        // `what` is filled only below 16 bits: a depth of 8 prints the buffer, while 24 leaves it
        // unwritten and takes the fixed text.
        X11ReportStartFailure(display, depth < 16 ? what : " has no GLX (OpenGL on X)");
        return;
    }
    snprintf(what, sizeof what,
             " has no visual OpenGL draws on with RGBA colour and double buffering "
             "(its screen is %d bits deep; 16 or 24 are needed)",
             depth);
    X11ReportStartFailure(display, what);
}
