/*
 * Reads window properties and the root window's children through Xlib, and posts a close message.
 * The two property readers share one helper, which fetches the data in any format and leaves the
 * format check and the XFree to them. The search by property walks the top-level list and probes
 * each window for the property without fetching its contents.
 */
#include "x_window_queries.h"

#include <string.h>

// The whole property, whatever its type; 0 when the window lacks it. The
// caller frees *data.
static int ReadProperty(Display *display, Window window, const char *name, int *format,
                        unsigned long *count, unsigned char **data)
{
    Atom type = None;
    unsigned long after;
    *data = 0;
    Atom property = XInternAtom(display, name, False);
    // The length counts 32-bit units, so this one request takes up to 64 MiB.
    if (XGetWindowProperty(display, window, property, 0, 1 << 24, False, AnyPropertyType, &type,
                           format, count, &after, data) != Success)
        return 0;
    // A property the window lacks also gives Success, but no buffer. An empty one still gets a
    // buffer, since Xlib allocates a spare byte.
    return *data != 0;
}

std::string ReadWindowText(Display *display, Window window, const char *name)
{
    int format = 0;
    unsigned long count = 0;
    unsigned char *data = 0;
    std::string text;
    if (ReadProperty(display, window, name, &format, &count, &data) && format == 8)
        text.assign((const char *)data, count);
    if (data)
        XFree(data);
    return text;
}

std::vector<long> ReadWindowLongs(Display *display, Window window, const char *name)
{
    int format = 0;
    unsigned long count = 0;
    unsigned char *data = 0;
    std::vector<long> items;
    // Xlib hands over format-32 items as C longs, 8 bytes each on 64-bit Linux, so the buffer is
    // read as long and not as 32-bit integers.
    if (ReadProperty(display, window, name, &format, &count, &data) && format == 32)
        items.assign((const long *)data, (const long *)data + count);
    if (data)
        XFree(data);
    return items;
}

int WindowHasProperty(Display *display, Window window, const char *name)
{
    Atom type = None;
    int format;
    unsigned long count, after;
    unsigned char *data = 0;
    // Asks for zero bytes: the reply still carries the type, and that is None only when the
    // property does not exist.
    XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 0, False,
                       AnyPropertyType, &type, &format, &count, &after, &data);
    if (data)
        XFree(data);
    return type != None;
}

std::vector<Window> TopLevelWindows(Display *display, int viewableOnly)
{
    Window root, parent, *children = 0;
    unsigned count = 0;
    std::vector<Window> found;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count; i++)
    {
        XWindowAttributes attributes;
        // A window whose attributes cannot be read is left out too. IsViewable needs its ancestors
        // mapped as well as the window itself.
        if (viewableOnly && !(XGetWindowAttributes(display, children[i], &attributes) &&
                              attributes.map_state == IsViewable))
            continue;
        found.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return found;
}

// Topmost first: a box opened from inside another box's loop is the one
// the user faces.
Window FindTopLevelWithProperty(Display *display, const char *name, int viewableOnly)
{
    std::vector<Window> windows = TopLevelWindows(display, viewableOnly);
    // The index is compared before it is decremented, so the body sees size - 1 down to 0 and an
    // empty list skips it.
    for (size_t i = windows.size(); i-- > 0;)
        if (WindowHasProperty(display, windows[i], name))
            return windows[i];
    return 0;
}

void SendCloseRequest(Display *display, Window window)
{
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the server delivers the message to the client that created the window,
    // whatever events that client selected.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}
