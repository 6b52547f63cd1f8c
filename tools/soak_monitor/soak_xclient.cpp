/*
 * Finds a process's X client and reports on its server resources, its window and a point on that
 * window's shape. A process id is turned into an XResClient by FindClientOfPid, and its resource
 * base and mask then let the window search and the resource sampling pick out what belongs to that
 * client. The shape functions need only the resulting window. Apart from a cache of atom names, no
 * state is kept between calls, and the int functions return 0 on failure.
 */
#include "soak_xclient.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <stdio.h>
#include <string.h>

// ---- Extensions and the client ----------------------------------------------

int CheckExtensions(Display *display)
{
    int event, error, major, minor;
    // The version test runs only once the extension is known to exist. Versions 1.2 and 2.0 pass,
    // 1.1 fails; XResQueryClientIds needs 1.2.
    if (!XResQueryExtension(display, &event, &error) ||
        !XResQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 2))
    {
        fprintf(stderr, "soak: the X server lacks XRes 1.2\n");
        return 0;
    }
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
    {
        fprintf(stderr, "soak: the X server lacks XTEST\n");
        return 0;
    }
    if (!XShapeQueryExtension(display, &event, &error))
    {
        fprintf(stderr, "soak: the X server lacks SHAPE\n");
        return 0;
    }
    return 1;
}

int FindClientOfPid(Display *display, pid_t pid, XResClient *client)
{
    // None as the client asks about every client at once, and the mask limits the reply to process
    // ids.
    XResClientIdSpec everyPid = {None, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue *values = 0;
    if (XResQueryClientIds(display, 1, &everyPid, &count, &values) != Success)
        return 0;
    XID owner = None;
    for (long i = 0; i < count; ++i)
    {
        if (XResGetClientIdType(&values[i]) == XRES_CLIENT_ID_PID &&
            XResGetClientPid(&values[i]) == pid)
            owner = values[i].spec.client;
    }
    XResClientIdsDestroy(count, values);
    if (owner == None)
        return 0;

    int clients = 0;
    XResClient *list = 0;
    if (!XResQueryClients(display, &clients, &list))
        return 0;
    int found = 0;
    for (int i = 0; i < clients && !found; ++i)
    {
        // Clearing the mask bits of an id leaves its client's base: with mask 0x1fffff, id
        // 0x2a00007 gives 0x2a00000.
        if ((owner & ~list[i].resource_mask) == list[i].resource_base)
        {
            *client = list[i];
            found = 1;
        }
    }
    XFree(list);
    return found;
}

Window FindClientWindow(Display *display, const XResClient *client, const char *title)
{
    Window root, parent, *children = 0;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned i = 0; i < count && found == None; ++i)
    {
        if ((children[i] & ~client->resource_mask) != client->resource_base)
            continue;
        XWindowAttributes attributes;
        // IsViewable also requires every ancestor to be mapped, so a hidden window is passed over
        // even when its title matches.
        if (!XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        char *name = 0;
        if (XFetchName(display, children[i], &name) && name)
        {
            if (strcmp(name, title) == 0)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// ---- Resources --------------------------------------------------------------

int SampleXResources(Display *display, const XResClient *client, XResourceSample *sample)
{
    // Atoms keep their names for the server's lifetime, so each type costs a name request only the
    // first time it is seen.
    static std::map<Atom, std::string> names;
    int count = 0;
    XResType *types = 0;
    if (!XResQueryClientResources(display, client->resource_base, &count, &types))
        return 0;
    sample->counts.clear();
    for (int i = 0; i < count; ++i)
    {
        std::string &name = names[types[i].resource_type];
        if (name.empty())
        {
            char *atomName = XGetAtomName(display, types[i].resource_type);
            name = atomName ? atomName : "?";
            if (atomName)
                XFree(atomName);
        }
        sample->counts[name] = types[i].count;
    }
    XFree(types);
    unsigned long bytes = 0;
    // The counts have already been replaced here, so a failure leaves new counts beside the old
    // pixmapBytes; use the sample only when 1 is returned.
    if (!XResQueryClientPixmapBytes(display, client->resource_base, &bytes))
        return 0;
    sample->pixmapBytes = bytes;
    return 1;
}

std::string DescribeXResources(const XResourceSample *sample)
{
    std::string text;
    for (const auto &entry : sample->counts)
        text += entry.first + "=" + std::to_string(entry.second) + " ";
    text += "pixmap_bytes=" + std::to_string(sample->pixmapBytes);
    return text;
}

// ---- The window and its shape -----------------------------------------------

int WindowRootPosition(Display *display, Window window, int *x, int *y)
{
    Window child;
    return XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, x, y, &child);
}

int PointOnShape(Display *display, Window window, int *x, int *y)
{
    int count = 0, ordering = 0;
    XRectangle *rects = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
    if (!rects)
        return 0;
    int best = -1;
    long bestArea = 0;
    for (int i = 0; i < count; ++i)
    {
        long area = (long)rects[i].width * rects[i].height;
        // The strict comparison from zero skips empty rectangles and keeps the first of equals:
        // 10x40 stays ahead of a later 20x20.
        if (area > bestArea)
        {
            bestArea = area;
            best = i;
        }
    }
    int found = 0;
    int left, top;
    // Shape rectangles are relative to the window's origin, so its root position is added: left
    // 100, x 20 and width 51 give 145. The outputs stay untouched on failure.
    if (best >= 0 && WindowRootPosition(display, window, &left, &top))
    {
        *x = left + rects[best].x + rects[best].width / 2;
        *y = top + rects[best].y + rects[best].height / 2;
        found = 1;
    }
    XFree(rects);
    return found;
}
