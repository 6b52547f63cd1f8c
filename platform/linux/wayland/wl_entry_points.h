// The Win32 calls of the Wayland half, which fill its table
// (wl_window_system.cpp): each does what the Win32 call of the same name
// does (platform/PORTING.md), on the layer's Wayland connection (wl_*) and
// EGL (egl_*).
#pragma once
#include "platform/linux/shared/linux_wgl.h"
#include "platform/linux/shared/linux_win_region.h"
#include "platform/linux/shared/linux_win_user.h"

HWND WlCreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                       int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                       LPVOID param);
BOOL WlDestroyWindow(HWND window);
LRESULT WlDefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WlShowWindow(HWND window, int command);
BOOL WlSetForegroundWindow(HWND window);
HWND WlSetFocus(HWND window);
BOOL WlGetWindowRect(HWND window, RECT *rect);
BOOL WlSetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL WlAdjustWindowRectEx(RECT *rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL WlPeekMessageA(MSG *msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage);
int WlMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int WlSetWindowRgn(HWND window, HRGN region, BOOL redraw);
int EglChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *descriptor);
BOOL EglSetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *descriptor);
BOOL EglSwapBuffers(HDC dc);
HGLRC EglWglCreateContext(HDC dc);
BOOL EglWglDeleteContext(HGLRC context);
BOOL EglWglMakeCurrent(HDC dc, HGLRC context);
PROC EglWglGetProcAddress(LPCSTR name);
