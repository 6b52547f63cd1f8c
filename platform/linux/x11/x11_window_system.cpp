#include "platform/linux/x11/x11_window_system.h"

#include "platform/linux/x11/x11_entry_points.h"
#include "platform/linux/x11/x11_events.h"
#include "platform/linux/x11/x11_keys.h"
#include "platform/linux/x11/x11_refresh_rate.h"

// The connection opens on first use, after the choice has settled what Mesa
// reads when GLX loads.
static int StartX11(void)
{
    return 1;
}

const LinuxWindowSystem X11_WINDOW_SYSTEM = {
    StartX11,
    X11FastestRefreshMilliHertz,
    X11AskPointer,
    X11CharacterOfScanCode,
    X11CreateWindowExA,
    X11DestroyWindow,
    X11DefWindowProcA,
    X11ShowWindow,
    X11SetForegroundWindow,
    X11SetFocus,
    X11GetWindowRect,
    X11SetWindowPos,
    X11AdjustWindowRectEx,
    X11PeekMessageA,
    X11MessageBoxA,
    X11SetWindowRgn,
    GlxChoosePixelFormat,
    GlxSetPixelFormat,
    GlxSwapBuffers,
    GlxWglCreateContext,
    GlxWglDeleteContext,
    GlxWglMakeCurrent,
    GlxWglGetProcAddress,
};
