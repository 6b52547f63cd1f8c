// SetWindowRgn: the region becomes the X window's bounding shape; on a
// see-through window (XWayland, x11_xwayland.h) its input shape alone, with
// the bounding shape left whole, and the window keeps the region to draw it
// into its alpha at each swap: compositors there show the whole buffer, and
// one that clips drawing to the bounding shape would keep old pixels that
// leave it (ghosts). A region
// of up to one request's worth of rectangles goes as rectangles; a bigger
// one (a checkerboard-like silhouette has over 150,000) would not fit one
// request and the server would take an empty shape, so it goes as a 1-bit
// mask drawn in as many requests as it needs.
#include "platform/linux/shared/gdi_region.h"
#include "platform/linux/x11/x11_entry_points.h"

#include "platform/common/grow_array.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_imposed_size.h"
#include "platform/linux/x11/x11_window.h"

#include <X11/extensions/shape.h>

#include <stdlib.h>

// ---- Rectangles in X's 16-bit form ------------------------------------------

static XRectangle *xrects;
static size_t xrectRoom;

static long Clamp16(long value)
{
    return value < -32768 ? -32768 : (value > 32767 ? 32767 : value);
}

// The region's rectangles, moved by (-dx, -dy) and clipped to what X can
// address; null when memory runs out. `count` gets how many survive.
static XRectangle *ToXRectangles(HRGN region, long dx, long dy, int *count)
{
    if (!GrowArray(&xrects, &xrectRoom, region->count > 0 ? (size_t)region->count : 1))
        return 0;
    int n = 0;
    for (int i = 0; i < region->count; i++)
    {
        const RECT &r = region->rects[i];
        long left = Clamp16(r.left - dx), right = Clamp16(r.right - dx);
        long top = Clamp16(r.top - dy), bottom = Clamp16(r.bottom - dy);
        if (left >= right || top >= bottom)
            continue;
        XRectangle &x = xrects[n++];
        x.x = (short)left;
        x.y = (short)top;
        x.width = (unsigned short)(right - left);
        x.height = (unsigned short)(bottom - top);
    }
    *count = n;
    return xrects;
}

// ---- Applying a shape -------------------------------------------------------

// Rectangles that fit one ShapeRectangles request: 4 words of header, then
// 2 words a rectangle.
static long RectanglesPerRequest(Display *display)
{
    return (XMaxRequestSize(display) - 4) / 2;
}

static int ApplyRectangles(Display *display, Window xid, int kind, HRGN region)
{
    int count = 0;
    XRectangle *rects = ToXRectangles(region, 0, 0, &count);
    if (!rects)
        return 0;
    XShapeCombineRectangles(display, xid, kind, 0, 0, rects, count, ShapeSet, YXBanded);
    return 1;
}

static int ApplyMask(Display *display, Window xid, int kind, HRGN region)
{
    long left = Clamp16(region->bound.left), top = Clamp16(region->bound.top);
    long width = Clamp16(region->bound.right) - left, height = Clamp16(region->bound.bottom) - top;
    if (width <= 0 || height <= 0)
        return ApplyRectangles(display, xid, kind, region);
    int count = 0;
    XRectangle *rects = ToXRectangles(region, left, top, &count);
    if (!rects)
        return 0;
    Pixmap mask = XCreatePixmap(display, xid, (unsigned)width, (unsigned)height, 1);
    GC gc = XCreateGC(display, mask, 0, 0);
    XSetForeground(display, gc, 0);
    XFillRectangle(display, mask, gc, 0, 0, (unsigned)width, (unsigned)height);
    XSetForeground(display, gc, 1);
    XFillRectangles(display, mask, gc, rects, count); // split into requests by Xlib
    XShapeCombineMask(display, xid, kind, (int)left, (int)top, mask, ShapeSet);
    XFreeGC(display, gc);
    XFreePixmap(display, mask);
    return 1;
}

static int HasShapeExtension(Display *display)
{
    int eventBase, errorBase;
    return XShapeQueryExtension(display, &eventBase, &errorBase);
}

// The window's region until the next one: its alpha follows it at every swap.
static void KeepWindowRegion(HWND window, HRGN region)
{
    if (X11Part(window)->region)
        GdiFreeRegion(X11Part(window)->region);
    X11Part(window)->region = region;
    if (region)
        GdiGiveRegionToWindow(region);
}

// ---- The USER call ----------------------------------------------------------

// On success the window has the region: the server keeps its own copy of the
// shape, so the record is released at once and the handle is dead. A region
// the window refuses stays the caller's. A null region gives the window back
// its whole rectangle. The server redraws what the shape uncovers itself.
int X11SetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    (void)redraw;
    if (PlatformFaultActive("SetWindowRgn"))
        return 0;
    if (!window || !X11Part(window)->display || !X11Part(window)->xid ||
        (region && !GdiIsRegion(region)))
        return 0;
    Display *display = X11Part(window)->display;
    if (!HasShapeExtension(display))
        return 0;
    if (X11HoldRegionWhileImposed(window, region))
        return 1;

    int kind = X11Part(window)->seeThrough ? ShapeInput : ShapeBounding;
    X11BeginTrap(display);
    int sent = 1;
    if (!region)
        XShapeCombineMask(display, X11Part(window)->xid, kind, 0, 0, None, ShapeSet);
    else if (region->count <= RectanglesPerRequest(display))
        sent = ApplyRectangles(display, X11Part(window)->xid, kind, region);
    else
        sent = ApplyMask(display, X11Part(window)->xid, kind, region);
    if (X11EndTrap(display) || !sent)
        return 0;
    if (X11Part(window)->seeThrough)
        KeepWindowRegion(window, region);
    else if (region)
        GdiFreeRegion(region);
    return 1;
}
