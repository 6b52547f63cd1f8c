/*
 * Fills the shared table through which the layer's window, message and GL calls reach their
 * Wayland and EGL versions.
 */
#include "platform/linux/wayland/wl_window_system.h"

#include "platform/linux/wayland/wl_display.h"
#include "platform/linux/wayland/wl_entry_points.h"
#include "platform/linux/wayland/wl_keys.h"
#include "platform/linux/wayland/wl_outputs.h"
#include "platform/linux/wayland/wl_pointer.h"

// Entries are matched by position, so their order must be the struct's: WlDestroyWindow and
// WlSetForegroundWindow share a signature and would swap without an error.
const LinuxWindowSystem WL_WINDOW_SYSTEM = {
    WlConnect,
    WlFastestRefreshMilliHertz,
    WlAskPointer,
    WlCharacterOfScanCode,
    WlCreateWindowExA,
    WlDestroyWindow,
    WlDefWindowProcA,
    WlShowWindow,
    WlSetForegroundWindow,
    WlSetFocus,
    WlGetWindowRect,
    WlSetWindowPos,
    WlAdjustWindowRectEx,
    WlPeekMessageA,
    WlMessageBoxA,
    WlSetWindowRgn,
    EglChoosePixelFormat,
    EglSetPixelFormat,
    EglSwapBuffers,
    EglWglCreateContext,
    EglWglDeleteContext,
    EglWglMakeCurrent,
    EglWglGetProcAddress,
};
