// Which of the layer's windows is in the foreground, as the X server and the
// window manager see it: on Windows only that window is asked about the
// screen saver and monitor power-down, and the user may have turned to
// another program's window at any time since the layer last activated one.
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_window.h"

#include <X11/Xatom.h>

// The shown top-level window of the layer that holds `xid`; null for a
// window of another client.
static HWND ShownTopLevelOf(Window xid)
{
    LinuxWindow *window = X11FindWindow(xid);
    while (window && window->parent)
        window = window->parent;
    return window && window->visible ? window : 0;
}

// The root's _NET_ACTIVE_WINDOW: 1 when a window manager keeps it, with the
// window it names (None while nothing is active).
static int ActiveWindowOfManager(Display *display, Window *active)
{
    Atom netActiveWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", True);
    if (netActiveWindow == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = 0;
    X11BeginTrap(display);
    int status = XGetWindowProperty(display, DefaultRootWindow(display), netActiveWindow, 0, 1,
                                    False, XA_WINDOW, &type, &format, &count, &after, &data);
    int failed = X11EndTrap(display);
    int kept = !failed && status == Success && type == XA_WINDOW && format == 32 && count == 1;
    if (kept)
        *active = (Window)((unsigned long *)data)[0];
    if (data)
        XFree(data);
    return kept;
}

// Without a window manager: the window with the keyboard focus, or with the
// focus following the pointer, the top-level window under it.
static HWND FocusedWindow(Display *display)
{
    Window focus = None;
    int revert;
    XGetInputFocus(display, &focus, &revert);
    if (focus == PointerRoot)
    {
        Window root, child = None;
        int rootX, rootY, x, y;
        unsigned int buttons;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                      &buttons);
        focus = child;
    }
    return focus == None ? 0 : ShownTopLevelOf(focus);
}

HWND X11ForegroundWindow(void)
{
    Display *display = X11Display();
    if (!display)
        return 0;
    Window active = None;
    if (ActiveWindowOfManager(display, &active))
        return active == None ? 0 : ShownTopLevelOf(active);
    return FocusedWindow(display);
}
