/*
 * Turns the shown window's answer to SC_SCREENSAVE into holding or dropping a single idle
 * inhibitor. WlKeepIdleInhibitor clears saverAllowed, sends the message, then reads the flag,
 * which WlNoteScreenSaverAllowed may have set meanwhile. The inhibitor and its surface are set and
 * cleared together.
 */
#include "platform/linux/wayland/wl_idle_inhibit.h"

#include "platform/linux/shared/linux_kernel.h"
#include "platform/linux/wayland/wl_display.h"
#include "platform/linux/wayland/wl_window.h"

#include "idle-inhibit-unstable-v1-client-protocol.h"

enum
{
    ASK_INTERVAL_MS = 1000
};

static DWORD lastAsked;
static int askedOnce;
static int saverAllowed;
static zwp_idle_inhibitor_v1 *inhibitor;
static wl_surface *inhibited; // the surface the inhibitor is on

void WlNoteScreenSaverAllowed(void)
{
    saverAllowed = 1;
}

static LinuxWindow *ShownWindow(void)
{
    for (LinuxWindow *window = LinuxFirstWindow(); window; window = window->next)
        if (WlSurfaceOf(window) && window->visible && WlSurfaceOf(window)->mapped &&
            !window->parent)
            return window;
    return 0;
}

static void Release(void)
{
    if (inhibitor)
        zwp_idle_inhibitor_v1_destroy(inhibitor);
    inhibitor = 0;
    inhibited = 0;
}

static void Hold(LinuxWindow *window)
{
    wl_surface *surface = WlSurfaceOf(window)->surface;
    if (inhibitor && inhibited == surface)
        return;
    Release();
    inhibitor = zwp_idle_inhibit_manager_v1_create_inhibitor(WlGlobal()->idleInhibit, surface);
    inhibited = surface;
}

void WlForgetIdleSurface(wl_surface *surface)
{
    // Release clears inhibited too, so Hold cannot take a later surface at the same address for
    // one already covered.
    if (inhibited == surface)
        Release();
}

void WlKeepIdleInhibitor(void)
{
    if (!WlGlobal()->idleInhibit)
        return;
    DWORD now = GetTickCount();
    // The unsigned difference survives the tick count's wrap: from 0xFFFFFF00 to 0x100 is 512,
    // still under 1000.
    if (askedOnce && now - lastAsked < ASK_INTERVAL_MS)
    {
        return;
    }
    askedOnce = 1;
    lastAsked = now;
    LinuxWindow *window = ShownWindow();
    if (!window)
    {
        Release();
        return;
    }
    saverAllowed = 0;
    LinuxSendMessage(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    // Handling the message may destroy the window, and Hold reads its surface, so it must still
    // exist.
    if (saverAllowed || !LinuxIsWindow(window))
        Release();
    else
        Hold(window);
}
