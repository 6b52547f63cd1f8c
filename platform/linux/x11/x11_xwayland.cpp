// XWayland is told apart by what it offers: the XWAYLAND extension where it
// has one, else its RandR outputs' names (a plain server names them after
// its screens or connectors: "screen", "HDMI-1", "VGA-0").
#include "platform/linux/x11/x11_xwayland.h"

#include "platform/linux/shared/gl_region_alpha.h"
#include "platform/linux/x11/x11_imposed_size.h"
#include "platform/linux/x11/x11_window.h"

#include <GL/glx.h>
#include <X11/extensions/Xrandr.h>
#include <string.h>

static int HasXWaylandOutput(Display *display)
{
    int eventBase, errorBase;
    if (!display || !XRRQueryExtension(display, &eventBase, &errorBase))
        return 0;
    XRRScreenResources *resources =
        XRRGetScreenResourcesCurrent(display, RootWindow(display, DefaultScreen(display)));
    if (!resources)
        return 0;
    int found = 0;
    for (int i = 0; i < resources->noutput && !found; i++)
    {
        XRROutputInfo *output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        if (output && output->name && strncmp(output->name, "XWAYLAND", 8) == 0)
            found = 1;
        if (output)
            XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return found;
}

int X11IsXWayland(Display *display)
{
    static Display *asked;
    static int answer;
    if (!display)
        return 0;
    if (display != asked)
    {
        int opcode, eventBase, errorBase;
        answer = XQueryExtension(display, "XWAYLAND", &opcode, &eventBase, &errorBase);
        if (!answer)
        {
            // On a connection of its own, closed at once: libXrandr's state
            // left on the layer's connection made LeakSanitizer's tracer crash
            // at the program's exit now and then.
            Display *probe = XOpenDisplay(DisplayString(display));
            answer = HasXWaylandOutput(probe);
            if (probe)
                XCloseDisplay(probe);
        }
        asked = display;
    }
    return answer;
}

// The whole drawable, whatever size a manager gave it, in transparent black.
static void ClearToTransparent(void)
{
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

void X11ApplyWindowAlpha(Window xid)
{
    LinuxWindow *window = X11FindWindow(xid);
    if (!window || !X11Part(window)->seeThrough || glXGetCurrentDrawable() != xid)
        return;
    HRGN region = 0;
    if (X11RegionOfNextFrame(window, &region))
        GlApplyRegionAlpha(region, window->width, window->height);
    else
        ClearToTransparent();
}
