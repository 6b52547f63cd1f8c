/*
 * Creates a bare X window on the connection from X11Display and stores its handles in the caller's
 * struct, which the other functions use to read, set or destroy it. Both the readback and the
 * direct setter work on the bounding shape, converting between XRectangle's width and height and
 * RECT's edges.
 */
#include "shape_window.h"

#include "platform/linux/x11/x11_display.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <string.h>

int CreateShapeTestWindow(ShapeTestWindow *window, int width, int height, int mapped)
{
    memset(window, 0, sizeof *window);
    Display *display = X11Display();
    if (!display)
        return 0;
    Window xid = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, (unsigned)width,
                                     (unsigned)height, 0, 0, 0);
    if (!xid)
        return 0;
    if (mapped)
    {
        // Must precede the map request: without this mask no MapNotify arrives and the loop below
        // blocks forever. That loop also discards other events queued on the connection.
        XSelectInput(display, xid, StructureNotifyMask);
        XMapWindow(display, xid);
        XEvent event;
        do
            XNextEvent(display, &event);
        while (event.type != MapNotify || event.xmap.window != xid);
    }
    XSync(display, False);
    window->part.display = display;
    window->part.xid = xid;
    // These pointers lead into the caller's own struct, so a copy of it would still refer to the
    // original.
    window->record.systemPart = &window->part;
    window->hwnd = &window->record;
    return 1;
}

void DestroyShapeTestWindow(ShapeTestWindow *window)
{
    // A zeroed struct, as after a failed create or an earlier destroy, skips the X calls.
    if (window->part.display && window->part.xid)
    {
        XDestroyWindow(window->part.display, window->part.xid);
        XSync(window->part.display, False);
    }
    memset(window, 0, sizeof *window);
}

std::vector<RECT> WindowShapeRects(const ShapeTestWindow *window)
{
    std::vector<RECT> rects;
    int count = 0, ordering = 0;
    XRectangle *shape = XShapeGetRectangles(window->part.display, window->part.xid, ShapeBounding,
                                            &count, &ordering);
    // Right and bottom are exclusive: x 10 with width 5 gives right 15.
    for (int i = 0; i < count; i++)
        rects.push_back(RECT{shape[i].x, shape[i].y, shape[i].x + shape[i].width,
                             shape[i].y + shape[i].height});
    if (shape)
        XFree(shape);
    return rects;
}

void SetWindowShapeDirectly(const ShapeTestWindow *window, const RECT &rect)
{
    XRectangle x = {(short)rect.left, (short)rect.top, (unsigned short)(rect.right - rect.left),
                    (unsigned short)(rect.bottom - rect.top)};
    // One rectangle trivially satisfies the YXBanded ordering promise.
    XShapeCombineRectangles(window->part.display, window->part.xid, ShapeBounding, 0, 0, &x, 1,
                            ShapeSet, YXBanded);
    XSync(window->part.display, False);
}
