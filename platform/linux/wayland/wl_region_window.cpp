// SetWindowRgn on Wayland: the region's rectangles become the surface's
// input region, so the pointer over the rest reaches what lies beneath, and
// the window keeps the record (the handle is dead for the caller) for the
// alpha of its pictures: every pixel outside is transparent, every pixel
// inside opaque (SwapBuffers, shared/gl_region_alpha.h). The compositor takes
// both with the next picture. A null region gives the window back its whole
// rectangle.
//
// The compositor adds a region's rectangles one by one (sway: a union per
// rectangle, so thousands cost it more than a frame), so at most one input
// region is on its way: while the compositor has not handled the last one
// (the sync after it has not returned), a new region only becomes the
// picture's alpha, and the next call after the sync sends the region of then.
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/gdi_region.h"
#include "platform/linux/wayland/wl_display.h"
#include "platform/linux/wayland/wl_entry_points.h"
#include "platform/linux/wayland/wl_window.h"

static void InputHandled(void *data, wl_callback *callback, uint32_t)
{
    LinuxWindowSurface *s = (LinuxWindowSurface *)data;
    wl_callback_destroy(callback);
    if (s->inputSync == callback)
        s->inputSync = 0;
}

static const wl_callback_listener INPUT_HANDLED_LISTENER = {InputHandled};

static void FollowInput(LinuxWindowSurface *s)
{
    s->inputSync = wl_display_sync(WlGlobal()->display);
    wl_callback_add_listener(s->inputSync, &INPUT_HANDLED_LISTENER, s);
}

static void KeepRegion(LinuxWindowSurface *s, HRGN region)
{
    if (s->region)
        GdiFreeRegion(s->region);
    s->region = region;
}

int WlSetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    (void)redraw;
    if (PlatformFaultActive("SetWindowRgn") || !LinuxIsWindow(window) || !window->surface ||
        (region && !GdiIsRegion(region)) || WlDisplayLost())
        return 0;
    LinuxWindowSurface *s = window->surface;
    if (s->inputSync)
    {
        KeepRegion(s, region);
        return 1;
    }
    if (!region)
    {
        wl_surface_set_input_region(s->surface, 0);
        KeepRegion(s, 0);
        return 1;
    }
    wl_region *input = wl_compositor_create_region(WlGlobal()->compositor);
    if (!input)
        return 0;
    for (int i = 0; i < region->count; i++)
    {
        const RECT &r = region->rects[i];
        wl_region_add(input, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    wl_surface_set_input_region(s->surface, input);
    wl_region_destroy(input);
    FollowInput(s);
    KeepRegion(s, region);
    return 1;
}
