// Windows on Wayland: CreateWindowExA, DestroyWindow, ShowWindow, the
// foreground and the focus, the window's own DC, and its place and size.
// The layer surface keeps the window at its margins from the output's
// top-left corner and ignores other surfaces' exclusive zones, so a margin
// is the window's screen position on the output, as Windows gives it.
#include "platform/linux/wayland/wl_window.h"

#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/gdi_region.h"
#include "platform/linux/shared/linux_device_context.h"
#include "platform/linux/shared/linux_message_queue.h"
#include "platform/linux/shared/linux_pointer_update.h"
#include "platform/linux/wayland/egl_context.h"
#include "platform/linux/wayland/wl_diagnostics.h"
#include "platform/linux/wayland/wl_display.h"
#include "platform/linux/wayland/wl_entry_points.h"
#include "platform/linux/wayland/wl_idle_inhibit.h"
#include "platform/linux/wayland/wl_outputs.h"
#include "platform/linux/shared/linux_window_class.h"

#include "wlr-layer-shell-unstable-v1-client-protocol.h"

#include <stdlib.h>

static HWND foregroundWindow;

static const char LAYER_NAMESPACE[] = "quorblenimbol";

// ---- The live windows -------------------------------------------------------

LinuxWindow *WlFindWindow(wl_surface *surface)
{
    for (LinuxWindow *window = LinuxFirstWindow(); window; window = window->next)
        if (WlSurfaceOf(window) && WlSurfaceOf(window)->surface == surface)
            return window;
    return 0;
}

void WlCommitState(LinuxWindow *window)
{
    if (WlSurfaceOf(window)->configured)
        wl_surface_commit(WlSurfaceOf(window)->surface);
}

// ---- The layer role ---------------------------------------------------------

static void Configure(void *data, zwlr_layer_surface_v1 *layer, uint32_t serial, uint32_t, uint32_t)
{
    // The size asked for is the size: the window has no frame to give.
    LinuxWindow *window = (LinuxWindow *)data;
    if (WlSurfaceOf(window)->unmapping)
    {
        WlSurfaceOf(window)->heldConfigure = serial;
        return;
    }
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    WlSurfaceOf(window)->configured = 1;
}

static void Closed(void *data, zwlr_layer_surface_v1 *)
{
    // The compositor took the surface away (its output went, say): the
    // window is asked to close, as when the user closes it.
    LinuxQueueMessage((LinuxWindow *)data, WM_SYSCOMMAND, SC_CLOSE, 0, 0);
}

static const zwlr_layer_surface_v1_listener LAYER_LISTENER = {Configure, Closed};

static void SendPlace(LinuxWindow *window)
{
    LinuxWindowSurface *s = WlSurfaceOf(window);
    zwlr_layer_surface_v1_set_size(s->layer, (uint32_t)window->width, (uint32_t)window->height);
    zwlr_layer_surface_v1_set_margin(s->layer, window->y - s->outputOrigin.y, 0, 0,
                                     window->x - s->outputOrigin.x);
}

static RECT WindowRect(const LinuxWindow *window)
{
    return RECT{window->x, window->y, window->x + window->width, window->y + window->height};
}

static void Placed(void *data, wl_callback *callback, uint32_t)
{
    LinuxWindow *window = (LinuxWindow *)data;
    LinuxWindowSurface *s = WlSurfaceOf(window);
    wl_callback_destroy(callback);
    if (callback != s->placing)
        return;
    s->placing = 0;
    s->placedX = s->placingX;
    s->placedY = s->placingY;
}

static const wl_callback_listener PLACED_LISTENER = {Placed};

// The compositor has the new place once it handled the commit; the sync
// that follows it says when. Only the latest move's sync is followed: the
// one before it goes (its answer would come to a window that may be gone).
static void FollowPlace(LinuxWindow *window)
{
    LinuxWindowSurface *s = WlSurfaceOf(window);
    if (s->placing)
        wl_callback_destroy(s->placing);
    s->placing = wl_display_sync(WlGlobal()->display);
    s->placingX = window->x;
    s->placingY = window->y;
    wl_callback_add_listener(s->placing, &PLACED_LISTENER, window);
}

// Asks for the role on the output that shows the window's place and waits
// for the first configure, which must come before anything is drawn.
static int TakeLayerRole(LinuxWindow *window)
{
    LinuxWindowSurface *s = WlSurfaceOf(window);
    RECT place = WindowRect(window);
    s->output = WlOutputForRect(&place, &s->outputOrigin);
    s->layer =
        zwlr_layer_shell_v1_get_layer_surface(WlGlobal()->layerShell, s->surface, s->output,
                                              ZWLR_LAYER_SHELL_V1_LAYER_TOP, LAYER_NAMESPACE);
    zwlr_layer_surface_v1_add_listener(s->layer, &LAYER_LISTENER, window);
    zwlr_layer_surface_v1_set_anchor(s->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                   ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    zwlr_layer_surface_v1_set_exclusive_zone(s->layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        s->layer, s->keyboardAsked ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND
                                   : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    SendPlace(window);
    s->placedX = window->x;
    s->placedY = window->y;
    wl_surface_commit(s->surface);
    return WlRoundTrip() && s->configured;
}

// ---- Creation ---------------------------------------------------------------

static LinuxWindow *NewWindowRecord(DWORD exStyle, DWORD style, int x, int y, int width, int height,
                                    const LinuxWindowClass *windowClass)
{
    LinuxWindow *window = (LinuxWindow *)calloc(1, sizeof(LinuxWindow));
    LinuxWindowSurface *surface = (LinuxWindowSurface *)calloc(1, sizeof(LinuxWindowSurface));
    if (!window || !surface)
    {
        free(window);
        free(surface);
        return 0;
    }
    window->systemPart = surface;
    window->windowProc = windowClass->windowProc;
    window->icon = windowClass->icon;
    window->cursor = windowClass->cursor;
    window->style = style;
    window->exStyle = exStyle;
    window->x = x;
    window->y = y;
    // A layer surface of size 0 would be sized by the compositor.
    window->width = width > 0 ? width : 1;
    window->height = height > 0 ? height : 1;
    return window;
}

static void FreeWindowRecord(LinuxWindow *window)
{
    LinuxWindowSurface *s = WlSurfaceOf(window);
    if (s->placing)
        wl_callback_destroy(s->placing);
    if (s->inputSync)
        wl_callback_destroy(s->inputSync);
    WlForgetInputRegion(s);
    if (s->layer)
        zwlr_layer_surface_v1_destroy(s->layer);
    if (s->surface)
        wl_surface_destroy(s->surface);
    if (s->region)
        GdiFreeRegion(s->region);
    free(window->ownDC);
    free(s);
    free(window);
}

HWND WlCreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                       int y, int width, int height, HWND parent, HMENU, HINSTANCE, LPVOID)
{
    (void)windowName; // a layer surface has no title to show
    (void)parent;
    WlDiagnoseFailure(style & WS_CHILD, "CreateWindowExA", "a child window (the layer makes none)");
    if (PlatformFaultActive("CreateWindowExA") || WlDisplayLost() || (style & WS_CHILD))
        return 0;
    const LinuxWindowClass *windowClass = LinuxFindWindowClass(className);
    WlDiagnoseFailure(!windowClass, "CreateWindowExA", "no such window class");
    if (!windowClass)
        return 0;
    LinuxWindow *window = NewWindowRecord(exStyle, style, x, y, width, height, windowClass);
    if (!window)
        return 0;
    WlSurfaceOf(window)->surface = wl_compositor_create_surface(WlGlobal()->compositor);
    if (!WlSurfaceOf(window)->surface || !TakeLayerRole(window))
    {
        WlDiagnoseFailure(1, "CreateWindowExA",
                          "the compositor gave the surface no layer role (no configure)");
        FreeWindowRecord(window);
        return 0;
    }
    LinuxLinkWindow(window);
    if (!LinuxSendCreationMessages(window))
    {
        if (LinuxIsWindow(window))
            WlDestroyWindow(window);
        return 0;
    }
    if (style & WS_VISIBLE)
        WlShowWindow(window, SW_SHOW);
    return window;
}

// ---- Destruction ------------------------------------------------------------

BOOL WlDestroyWindow(HWND window)
{
    if (!LinuxIsWindow(window) || window->destroying)
        return FALSE;
    window->destroying = 1;
    if (window->visible)
        WlShowWindow(window, SW_HIDE);
    LinuxSendMessage(window, WM_DESTROY, 0, 0);
    if (foregroundWindow == window)
        foregroundWindow = 0;
    WlForgetKeyboardWindow(window);
    LinuxForgetWindowMessages(window);
    LinuxForgetPointerWindow(window);
    LinuxUnlinkWindow(window);
    EglForgetWindowSurface(window);
    WlForgetIdleSurface(WlSurfaceOf(window)->surface);
    FreeWindowRecord(window);
    if (WlGlobal()->display)
        wl_display_flush(WlGlobal()->display);
    return TRUE;
}

// ---- Showing, foreground and focus ------------------------------------------

static void Activate(LinuxWindow *window)
{
    if (foregroundWindow == window)
        return;
    LinuxWindow *previous = foregroundWindow;
    foregroundWindow = window;
    if (previous)
        LinuxSendMessage(previous, WM_ACTIVATE, WA_INACTIVE, 0);
    if (foregroundWindow == window)
        LinuxSendMessage(window, WM_ACTIVATE, WA_ACTIVE, 0);
}

// A null buffer unmaps a layer surface; it maps again after a commit
// without one and the configure that answers it. Which configure that is
// differs: labwc sends one as the surface unmaps, which wlroots then
// forgets (acknowledging it is a protocol error), and another for the
// commit after; sway 1.7 sends only the first, and it stands. So the ones
// that come with the unmap wait, and the last of them is the answer when
// the commit after brings none.
static void Unmap(LinuxWindow *window)
{
    LinuxWindowSurface *s = WlSurfaceOf(window);
    wl_surface_attach(s->surface, 0, 0, 0);
    wl_surface_commit(s->surface);
    s->mapped = 0;
    s->unmapping = 1;
    s->heldConfigure = 0;
    WlRoundTrip();
    s->unmapping = 0;
    s->configured = 0;
    wl_surface_commit(s->surface);
    WlRoundTrip();
    if (!s->configured && s->heldConfigure && s->layer)
    {
        zwlr_layer_surface_v1_ack_configure(s->layer, s->heldConfigure);
        s->configured = 1;
    }
}

BOOL WlShowWindow(HWND window, int command)
{
    if (!LinuxIsWindow(window))
        return FALSE;
    int wasVisible = window->visible;
    if (command == SW_HIDE)
    {
        if (!wasVisible)
            return FALSE;
        LinuxSendMessage(window, WM_SHOWWINDOW, FALSE, 0);
        window->visible = 0;
        if (foregroundWindow == window)
            foregroundWindow = 0;
        Unmap(window);
        return TRUE;
    }
    if (!wasVisible)
    {
        LinuxSendMessage(window, WM_SHOWWINDOW, TRUE, 0);
        if (!LinuxIsWindow(window))
            return FALSE;
        // The surface shows with its next picture (SwapBuffers).
        window->visible = 1;
    }
    Activate(window);
    return wasVisible;
}

BOOL WlSetForegroundWindow(HWND window)
{
    // A layer surface on the top layer stands above every ordinary window
    // already; there is nothing to raise.
    if (!LinuxIsWindow(window))
        return FALSE;
    Activate(window);
    return TRUE;
}

// An owned box stands above its owner on Windows. The owner's surface is on
// the top layer, above every ordinary window, the box among them: so while
// the box is up the owner goes down to the bottom layer, below them all.
void WlLowerBelowWindows(LinuxWindow *window, int lowered)
{
    LinuxWindowSurface *s = WlSurfaceOf(window);
    if (!s->layer)
        return;
    zwlr_layer_surface_v1_set_layer(s->layer, lowered ? ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM
                                                      : ZWLR_LAYER_SHELL_V1_LAYER_TOP);
    // Where an on-demand surface had the keys as it came on the screen, the
    // owner asks on demand again as it comes back (sway 1.7 and KWin 6 give
    // the keys then). Where that gives none (labwc gives an on-demand
    // surface the keys only as it maps or is clicked, and exclusive for a
    // moment loses them as it ends), the owner comes back as a surface anew:
    // its next picture maps it, asking on demand. It is off the screen
    // meanwhile, a frame, as its box goes.
    if (!lowered && s->mapped && WlKeysComeAsOnDemandMaps())
    {
        WlAskKeyboard(window, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND);
        WlCommitState(window);
        if (!WlRoundTrip() || WlHasKeyboard(window))
            return;
        Unmap(window);
        // The picture tells whether the keys came with it (wl_keyboard_focus.cpp).
        s->keyboardAtMap = 1;
        return;
    }
    WlCommitState(window);
    // The box opens once the compositor has the owner below the windows.
    WlRoundTrip();
}

// ---- Place and size ---------------------------------------------------------

BOOL WlGetWindowRect(HWND window, RECT *rect)
{
    // The compositor keeps the margins it was given: the place is the
    // layer's own record.
    if (PlatformFaultActive("GetWindowRect") || !LinuxIsWindow(window) || !rect || WlDisplayLost())
        return FALSE;
    rect->left = window->x;
    rect->top = window->y;
    rect->right = window->x + window->width;
    rect->bottom = window->y + window->height;
    return TRUE;
}

// A layer surface stays on the output it was made for: a window whose place
// has come to be shown by another output gets its role anew there, and
// shows there with its next picture.
static void FollowOutput(LinuxWindow *window)
{
    LinuxWindowSurface *s = WlSurfaceOf(window);
    RECT place = WindowRect(window);
    POINT origin;
    if (!s->layer || WlOutputForRect(&place, &origin) == s->output)
        return;
    wl_surface_attach(s->surface, 0, 0, 0);
    wl_surface_commit(s->surface);
    zwlr_layer_surface_v1_destroy(s->layer);
    s->layer = 0;
    s->mapped = 0;
    s->configured = 0;
    if (!TakeLayerRole(window))
        LinuxQueueMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0, 0); // as when the compositor took it
}

BOOL WlSetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, UINT flags)
{
    if (!LinuxIsWindow(window) || WlDisplayLost())
        return FALSE;
    int width = cx > 0 ? cx : 1;
    int height = cy > 0 ? cy : 1;
    int moves = !(flags & SWP_NOMOVE) && (x != window->x || y != window->y);
    int sizes = !(flags & SWP_NOSIZE) && (width != window->width || height != window->height);
    if (moves)
    {
        window->x = x;
        window->y = y;
    }
    if (sizes)
    {
        window->width = width;
        window->height = height;
        EglResizeWindowSurface(window);
    }
    if (moves)
        FollowOutput(window);
    if ((moves || sizes) && WlSurfaceOf(window)->layer)
    {
        SendPlace(window);
        WlCommitState(window);
        FollowPlace(window);
        wl_display_flush(WlGlobal()->display);
    }
    if (moves)
    {
        LinuxNoteWindowMoved(window);
        LinuxSendMessage(window, WM_MOVE, 0, MAKELPARAM(x, y));
    }
    if (sizes && LinuxIsWindow(window))
        LinuxSendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    return TRUE;
}

BOOL WlAdjustWindowRectEx(RECT *rect, DWORD, BOOL, DWORD)
{
    // A layer surface has no frame: the outer rectangle is the client's.
    return rect != 0;
}
