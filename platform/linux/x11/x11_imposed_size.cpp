// The shape is emptied with one request when the imposed size is first seen;
// the shape the window had is read back then (a round trip, only on that rare
// event) so that a window that sets no region of its own (a message box) gets
// it back. Windows that present frames get the program's latest region after
// the first frame presented once the size is back: that frame was drawn at
// the window's own size, as the GL asks the server for it every frame.
// A see-through window (XWayland) keeps its bounding shape whole, as always:
// there the compositor shows the whole buffer and the alpha is the shape. It
// is hidden by an empty input shape and frames drawn all transparent; the
// first frame of its own size gets the held region as its alpha, and the
// input shape follows with it, so the figure never catches a click unseen.
#include "platform/linux/x11/x11_imposed_size.h"
#include "platform/linux/x11/x11_entry_points.h"

#include "platform/linux/shared/gdi_region.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_window_properties.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

enum
{
    SIZE_OWN = 0,
    SIZE_IMPOSED,       // a configure gave it another size; asked back
    SIZE_AWAITING_FRAME // its size is back; no frame of that size shown yet
};

// The states a window without a sizing frame never has on Windows.
static const char *const IMPOSED_STATES[] = {
    "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"};

// ---- The shape meanwhile ----------------------------------------------------

static void ReplaceHeldRegion(LinuxWindow *window, HRGN region, int held)
{
    if (X11Part(window)->heldRegion)
        GdiFreeRegion(X11Part(window)->heldRegion);
    X11Part(window)->heldRegion = region;
    X11Part(window)->regionHeld = held;
}

// The shape the server holds now, as a region; null for none (the whole
// window) or when it cannot be had.
static HRGN CurrentShape(LinuxWindow *window)
{
    int count = 0, ordering = 0;
    XRectangle *rects = XShapeGetRectangles(X11Part(window)->display, X11Part(window)->xid,
                                            ShapeBounding, &count, &ordering);
    HRGN region = rects ? GdiAllocRegion(count) : 0;
    if (region)
    {
        region->count = count;
        for (int i = 0; i < count; i++)
        {
            RECT &r = region->rects[i];
            r.left = rects[i].x;
            r.top = rects[i].y;
            r.right = rects[i].x + rects[i].width;
            r.bottom = rects[i].y + rects[i].height;
        }
        GdiSetRegionBound(region);
    }
    if (rects)
        XFree(rects);
    return region;
}

// A see-through window's region moves to the held one: the frames meanwhile
// show nothing, whatever region the window had.
static void HoldRegionOfSeeThrough(LinuxWindow *window)
{
    ReplaceHeldRegion(window, X11Part(window)->region, 1);
    X11Part(window)->region = 0;
}

static void HideWindow(LinuxWindow *window)
{
    int eventBase, errorBase;
    if (!XShapeQueryExtension(X11Part(window)->display, &eventBase, &errorBase))
        return;
    X11BeginTrap(X11Part(window)->display);
    if (X11Part(window)->seeThrough)
        HoldRegionOfSeeThrough(window);
    else
        ReplaceHeldRegion(window, CurrentShape(window), 1);
    XShapeCombineRectangles(X11Part(window)->display, X11Part(window)->xid,
                            X11Part(window)->seeThrough ? ShapeInput : ShapeBounding, 0, 0, 0, 0,
                            ShapeSet, YXBanded);
    X11EndTrap(X11Part(window)->display);
}

static void ShowHeldShape(LinuxWindow *window)
{
    X11Part(window)->sizeImposed = SIZE_OWN;
    if (!X11Part(window)->regionHeld)
        return;
    HRGN region = X11Part(window)->heldRegion;
    X11Part(window)->heldRegion = 0;
    X11Part(window)->regionHeld = 0;
    if (!X11SetWindowRgn(window, region, TRUE) && region)
        GdiFreeRegion(region);
}

// ---- Asking the manager -----------------------------------------------------

static void RemoveStates(LinuxWindow *window, const char *first, const char *second)
{
    Display *display = X11Part(window)->display;
    // Remove, the states, and that the request comes from an application.
    const long data[4] = {0, (long)XInternAtom(display, first, False),
                          second ? (long)XInternAtom(display, second, False) : 0, 1};
    X11AskWindowManager(window, "_NET_WM_STATE", data);
}

static void AskForOwnSize(LinuxWindow *window)
{
    X11BeginTrap(X11Part(window)->display);
    RemoveStates(window, IMPOSED_STATES[0], 0);
    RemoveStates(window, IMPOSED_STATES[1], IMPOSED_STATES[2]);
    XMoveResizeWindow(X11Part(window)->display, X11Part(window)->xid, window->x, window->y,
                      (unsigned)window->width, (unsigned)window->height);
    X11EndTrap(X11Part(window)->display);
}

// Whether the window's _NET_WM_STATE holds a state it did not ask for.
static int HasImposedState(LinuxWindow *window)
{
    Display *display = X11Part(window)->display;
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char *data = 0;
    X11BeginTrap(display);
    int got = XGetWindowProperty(display, X11Part(window)->xid,
                                 XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False,
                                 XA_ATOM, &type, &format, &count, &after, &data);
    int trapped = X11EndTrap(display);
    int found = 0;
    if (got == Success && !trapped && data && format == 32)
        for (unsigned long i = 0; i < count && !found; i++)
            for (const char *name : IMPOSED_STATES)
                if (((Atom *)data)[i] == XInternAtom(display, name, False))
                    found = 1;
    if (data)
        XFree(data);
    return found;
}

// ---- The layer's calls ------------------------------------------------------

int X11RefuseImposedSize(LinuxWindow *window, int width, int height)
{
    if (window->parent || (window->style & WS_THICKFRAME))
        return 0;
    if (width == window->width && height == window->height)
    {
        // A window that presents no frames (a message box) is whole again at
        // once; the server draws it anew.
        if (X11Part(window)->sizeImposed == SIZE_IMPOSED)
            X11Part(window)->sizeImposed =
                X11Part(window)->presentsFrames ? SIZE_AWAITING_FRAME : SIZE_OWN;
        if (X11Part(window)->sizeImposed == SIZE_OWN)
            ShowHeldShape(window);
        return 0;
    }
    if (X11Part(window)->sizeImposed == SIZE_OWN)
        HideWindow(window);
    X11Part(window)->sizeImposed = SIZE_IMPOSED;
    AskForOwnSize(window);
    return 1;
}

void X11RefuseImposedStates(LinuxWindow *window)
{
    if (window->parent || (window->style & WS_THICKFRAME) || !HasImposedState(window))
        return;
    X11BeginTrap(X11Part(window)->display);
    RemoveStates(window, IMPOSED_STATES[0], 0);
    RemoveStates(window, IMPOSED_STATES[1], IMPOSED_STATES[2]);
    X11EndTrap(X11Part(window)->display);
}

int X11HoldRegionWhileImposed(LinuxWindow *window, HRGN region)
{
    if (X11Part(window)->sizeImposed == SIZE_OWN)
        return 0;
    ReplaceHeldRegion(window, region, 1);
    return 1;
}

int X11RegionOfNextFrame(LinuxWindow *window, HRGN *region)
{
    *region = X11Part(window)->region;
    if (X11Part(window)->sizeImposed == SIZE_IMPOSED)
        return 0;
    if (X11Part(window)->sizeImposed == SIZE_AWAITING_FRAME && X11Part(window)->regionHeld)
        *region = X11Part(window)->heldRegion;
    return 1;
}

void X11NoteFramePresented(LinuxWindow *window)
{
    if (!window)
        return;
    X11Part(window)->presentsFrames = 1;
    if (X11Part(window)->sizeImposed == SIZE_AWAITING_FRAME)
        ShowHeldShape(window);
}

void X11ForgetImposedSize(LinuxWindow *window)
{
    ReplaceHeldRegion(window, 0, 0);
    X11Part(window)->sizeImposed = SIZE_OWN;
}
