// The Win32 calls that depend on the window system, each handed to the
// system chosen at start through its table (linux_window_system.h).
#include "platform/linux/shared/linux_window_system.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/linux_window.h"

// Forwards window, message, pixel-format and GL calls with their arguments and results unchanged,
// and keeps no state of its own. Each call asks LinuxChosenWindowSystem() again and uses the table
// it returns directly, so that function must have a table to give by then. GetDC and ReleaseDC
// bypass the table and work on the shared window record.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param)
{
    return LinuxChosenWindowSystem()->createWindowExA(exStyle, className, windowName, style, x, y,
                                                      width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND window)
{
    return LinuxChosenWindowSystem()->destroyWindow(window);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return LinuxChosenWindowSystem()->defWindowProcA(window, message, wParam, lParam);
}

BOOL ShowWindow(HWND window, int command)
{
    return LinuxChosenWindowSystem()->showWindow(window, command);
}

BOOL SetForegroundWindow(HWND window)
{
    return LinuxChosenWindowSystem()->setForegroundWindow(window);
}

HWND SetFocus(HWND window)
{
    return LinuxChosenWindowSystem()->setFocus(window);
}

// The window's own DC is the shared record's on both systems.
HDC GetDC(HWND window)
{
    // The fault switch is tested first, so an active "GetDC" fault yields 0 even for a live
    // window.
    if (PlatformFaultActive("GetDC") || !LinuxIsWindow(window))
        return 0;
    return LinuxOwnDC(window);
}

int ReleaseDC(HWND window, HDC dc)
{
    // The result is just the ownership test's answer; no count is kept here, so GetDC and
    // ReleaseDC need not balance.
    return LinuxIsOwnDC(window, dc);
}

BOOL GetWindowRect(HWND window, RECT *rect)
{
    return LinuxChosenWindowSystem()->getWindowRect(window, rect);
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return LinuxChosenWindowSystem()->setWindowPos(window, insertAfter, x, y, cx, cy, flags);
}

BOOL AdjustWindowRectEx(RECT *rect, DWORD style, BOOL menu, DWORD exStyle)
{
    return LinuxChosenWindowSystem()->adjustWindowRectEx(rect, style, menu, exStyle);
}

BOOL PeekMessageA(MSG *msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage)
{
    return LinuxChosenWindowSystem()->peekMessageA(msg, window, filterMin, filterMax,
                                                   removeMessage);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return LinuxChosenWindowSystem()->messageBoxA(owner, text, caption, type);
}

int SetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    return LinuxChosenWindowSystem()->setWindowRgn(window, region, redraw);
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *descriptor)
{
    return LinuxChosenWindowSystem()->choosePixelFormat(dc, descriptor);
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *descriptor)
{
    return LinuxChosenWindowSystem()->setPixelFormat(dc, format, descriptor);
}

// On EGL one budget of 100 ms covers both waits: a frame callback after 70 ms leaves 30 ms for a
// free shm buffer. A hidden window returns TRUE with nothing sent.
BOOL SwapBuffers(HDC dc)
{
    return LinuxChosenWindowSystem()->swapBuffers(dc);
}

// The DC needs its pixel format first: the EGL version looks its config up from dc->pixelFormat
// and returns 0 without one.
HGLRC wglCreateContext(HDC dc)
{
    return LinuxChosenWindowSystem()->wglCreateContext(dc);
}

BOOL wglDeleteContext(HGLRC context)
{
    return LinuxChosenWindowSystem()->wglDeleteContext(context);
}

// On EGL a null context releases the current one and returns TRUE, whatever the DC.
BOOL wglMakeCurrent(HDC dc, HGLRC context)
{
    return LinuxChosenWindowSystem()->wglMakeCurrent(dc, context);
}

PROC wglGetProcAddress(LPCSTR name)
{
    return LinuxChosenWindowSystem()->wglGetProcAddress(name);
}
