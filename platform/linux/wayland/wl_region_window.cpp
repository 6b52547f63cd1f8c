// SetWindowRgn on Wayland: the region's rectangles become the surface's
// input region, so the pointer over the rest reaches what lies beneath, and
// the window takes the record (the handle is dead for the caller, as on
// Win32) for the alpha of its pictures: every pixel outside is transparent,
// every pixel inside opaque (SwapBuffers, shared/gl_region_alpha.h). The
// compositor takes both with the next picture. A null region gives the
// window back its whole rectangle.
//
// The compositor adds a region's rectangles one request at a time (sway: a
// union per rectangle, so thousands cost it more than a frame), so at most
// one input region is on its way: while the compositor has not handled the
// last one (the sync after it has not returned), a new region only becomes
// the picture's alpha, and the region of then is sent after the sync.
//
// A silhouette of many small shapes has over ten thousand rectangles. They
// go with their bands joined upward (region_columns.h: far fewer requests),
// and in batches that each fit libwayland's buffer, a batch only once the
// buffer before it is all sent: a buffer that overflows ends the connection.
// When the socket is full the rest waits for the next call (each swap), so
// a region of any size reaches the compositor as fast as it reads.
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/gdi_region.h"
#include "platform/linux/shared/linux_kernel.h"
#include "platform/linux/shared/region_columns.h"
#include "platform/linux/wayland/wl_diagnostics.h"
#include "platform/linux/wayland/wl_display.h"
#include "platform/linux/wayland/wl_entry_points.h"
#include "platform/linux/wayland/wl_window.h"

#include <limits.h>
#include <stdlib.h>

enum
{
    // wl_region.add takes 24 bytes; libwayland 1.21's buffer holds 4096 and
    // ends the connection when a request finds it full and the socket too.
    // A batch leaves room for the frame's own requests.
    RECTS_PER_BATCH = 128,
    // How long one call waits for the compositor to read; the rest of the
    // region goes with the next call.
    REGION_WAIT_MS = 20
};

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

// The window's region from now on: the handle is dead to the caller.
static void KeepRegion(LinuxWindowSurface *s, HRGN region)
{
    if (s->region)
        GdiFreeRegion(s->region);
    s->region = region;
    if (region)
        GdiGiveRegionToWindow(region);
    s->inputOwed = 1;
}

// A coordinate pair's distance in wl_region's 32-bit terms: a region may
// span more than an int holds (+-2e9), the compositor's input far less.
static int32_t Extent(LONG from, LONG to)
{
    long long extent = (long long)to - from;
    return extent > INT_MAX ? INT_MAX : (int32_t)extent;
}

// Starts the window's region of now on its way: 0 when nothing need be sent
// as rectangles (a null region went at once) or memory ran out.
static int StartInput(LinuxWindowSurface *s)
{
    s->inputOwed = 0;
    if (!s->region)
    {
        wl_surface_set_input_region(s->surface, 0);
        return 0;
    }
    int count = GdiJoinBandsUpward(s->region, &s->inputRects, &s->inputRectRoom);
    if (count < 0)
        return 0;
    s->inputSent = wl_compositor_create_region(WlGlobal()->compositor);
    if (!s->inputSent)
        return 0;
    s->inputRectCount = count;
    s->inputRectsAdded = 0;
    return 1;
}

static void AddBatch(LinuxWindowSurface *s)
{
    int end = s->inputRectsAdded + RECTS_PER_BATCH;
    if (end > s->inputRectCount)
        end = s->inputRectCount;
    for (int i = s->inputRectsAdded; i < end; i++)
    {
        const RECT &r = s->inputRects[i];
        wl_region_add(s->inputSent, r.left, r.top, Extent(r.left, r.right),
                      Extent(r.top, r.bottom));
    }
    s->inputRectsAdded = end;
}

void WlSendInputRegion(LinuxWindow *window)
{
    LinuxWindowSurface *s = WlSurfaceOf(window);
    if (s->inputSync || WlDisplayLost() || (!s->inputSent && (!s->inputOwed || !StartInput(s))))
        return;
    DWORD start = GetTickCount();
    int unpaced = PlatformFaultActive("UnpacedInputRegion");
    while (s->inputRectsAdded < s->inputRectCount)
    {
        int left = REGION_WAIT_MS - (int)(GetTickCount() - start);
        if (!unpaced && !WlFlush(left > 0 ? left : 0))
            return; // the rest with the next call
        AddBatch(s);
    }
    wl_surface_set_input_region(s->surface, s->inputSent);
    wl_region_destroy(s->inputSent);
    s->inputSent = 0;
    FollowInput(s);
}

void WlForgetInputRegion(LinuxWindowSurface *s)
{
    if (s->inputSent)
        wl_region_destroy(s->inputSent);
    s->inputSent = 0;
    free(s->inputRects);
    s->inputRects = 0;
    s->inputRectRoom = 0;
}

int WlSetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    (void)redraw;
    WlDiagnoseFailure(region && !GdiIsRegion(region), "SetWindowRgn", "not a live region");
    if (PlatformFaultActive("SetWindowRgn") || !LinuxIsWindow(window) || !WlSurfaceOf(window) ||
        (region && !GdiIsRegion(region)) || WlDisplayLost())
        return 0;
    KeepRegion(WlSurfaceOf(window), region);
    WlSendInputRegion(window);
    return 1;
}
