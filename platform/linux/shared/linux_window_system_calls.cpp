// The Win32 calls that depend on the window system, each handed to the half
// chosen at start (linux_window_system.h).
#include "platform/linux/shared/linux_window_system.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/linux_window.h"
#include "platform/linux/wayland/wl_entry_points.h"
#include "platform/linux/x11/x11_entry_points.h"

// If no earlier call needed the window system, this one makes the choice and may connect to the
// compositor. The choice then holds for the whole run, so a window made by one half is never
// handed to the other.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param)
{
    return LinuxOnWayland() ? WlCreateWindowExA(exStyle, className, windowName, style, x, y, width,
                                                height, parent, menu, instance, param)
                            : X11CreateWindowExA(exStyle, className, windowName, style, x, y, width,
                                                 height, parent, menu, instance, param);
}

// The half that made the window also takes it off the live list, after which LinuxIsWindow refuses
// the handle.
BOOL DestroyWindow(HWND window)
{
    return LinuxOnWayland() ? WlDestroyWindow(window) : X11DestroyWindow(window);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return LinuxOnWayland() ? WlDefWindowProcA(window, message, wParam, lParam)
                            : X11DefWindowProcA(window, message, wParam, lParam);
}

BOOL ShowWindow(HWND window, int command)
{
    return LinuxOnWayland() ? WlShowWindow(window, command) : X11ShowWindow(window, command);
}

BOOL SetForegroundWindow(HWND window)
{
    return LinuxOnWayland() ? WlSetForegroundWindow(window) : X11SetForegroundWindow(window);
}

HWND SetFocus(HWND window)
{
    return LinuxOnWayland() ? WlSetFocus(window) : X11SetFocus(window);
}

// The window's own DC is the shared record's on both systems.
HDC GetDC(HWND window)
{
    // The live check must come before LinuxOwnDC, which reads the window's record without checking
    // it. An active fault gives the same null as a dead window.
    if (PlatformFaultActive("GetDC") || !LinuxIsWindow(window))
        return 0;
    // The first call allocates the DC and later ones return the same pointer, so callers may
    // compare DCs by address.
    return LinuxOwnDC(window);
}

int ReleaseDC(HWND window, HDC dc)
{
    // Gives 1 only for a live window paired with its own DC. The DC stays usable afterwards, and a
    // null one is refused even if the window never had a DC made.
    return LinuxIsOwnDC(window, dc);
}

BOOL GetWindowRect(HWND window, RECT *rect)
{
    return LinuxOnWayland() ? WlGetWindowRect(window, rect) : X11GetWindowRect(window, rect);
}

// The flags go through untouched, so it is the chosen half that decides which of the position,
// size and order arguments count.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return LinuxOnWayland() ? WlSetWindowPos(window, insertAfter, x, y, cx, cy, flags)
                            : X11SetWindowPos(window, insertAfter, x, y, cx, cy, flags);
}

BOOL AdjustWindowRectEx(RECT *rect, DWORD style, BOOL menu, DWORD exStyle)
{
    return LinuxOnWayland() ? WlAdjustWindowRectEx(rect, style, menu, exStyle)
                            : X11AdjustWindowRectEx(rect, style, menu, exStyle);
}

// Each half first brings in its own system's events and then takes from the shared queue, so
// posted messages and input come out through this one call.
BOOL PeekMessageA(MSG *msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage)
{
    return LinuxOnWayland() ? WlPeekMessageA(msg, window, filterMin, filterMax, removeMessage)
                            : X11PeekMessageA(msg, window, filterMin, filterMax, removeMessage);
}

// May be the program's first call, for instance to report an early failure; the window system is
// then chosen here.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return LinuxOnWayland() ? WlMessageBoxA(owner, text, caption, type)
                            : X11MessageBoxA(owner, text, caption, type);
}

int SetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    return LinuxOnWayland() ? WlSetWindowRgn(window, region, redraw)
                            : X11SetWindowRgn(window, region, redraw);
}

// From here on the choice is also between OpenGL bindings: EGL on Wayland, GLX on X11. A format
// number means something only to the binding that gave it, which holds because each call asks the
// same fixed choice.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *descriptor)
{
    return LinuxOnWayland() ? EglChoosePixelFormat(dc, descriptor)
                            : GlxChoosePixelFormat(dc, descriptor);
}

// WGL expects the format to be set before wglCreateContext is called for the same DC.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *descriptor)
{
    return LinuxOnWayland() ? EglSetPixelFormat(dc, format, descriptor)
                            : GlxSetPixelFormat(dc, format, descriptor);
}

BOOL SwapBuffers(HDC dc)
{
    return LinuxOnWayland() ? EglSwapBuffers(dc) : GlxSwapBuffers(dc);
}

// The handle's record belongs to the binding that made it, so it must be used and deleted through
// these calls, not through EGL or GLX directly.
HGLRC wglCreateContext(HDC dc)
{
    return LinuxOnWayland() ? EglWglCreateContext(dc) : GlxWglCreateContext(dc);
}

BOOL wglDeleteContext(HGLRC context)
{
    return LinuxOnWayland() ? EglWglDeleteContext(context) : GlxWglDeleteContext(context);
}

BOOL wglMakeCurrent(HDC dc, HGLRC context)
{
    return LinuxOnWayland() ? EglWglMakeCurrent(dc, context) : GlxWglMakeCurrent(dc, context);
}

// The result has a generic type; cast it to the function's real signature before calling it, and
// check it for null first.
PROC wglGetProcAddress(LPCSTR name)
{
    return LinuxOnWayland() ? EglWglGetProcAddress(name) : GlxWglGetProcAddress(name);
}
