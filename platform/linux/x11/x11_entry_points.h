// The Win32 calls of the X11 half, each under its X11 name (Glx for the GL
// ones): they fill its table (x11_window_system.cpp), and inside the half a
// call by one of these names stays in the half. Each does what the Win32
// call of the same name does (platform/PORTING.md).
#pragma once
#include "platform/linux/shared/linux_wgl.h"
#include "platform/linux/shared/linux_win_region.h"
#include "platform/linux/shared/linux_win_user.h"

// Gives the window system dispatch one target for each Win32 name redefined in x11_entry_names.h,
// with the same parameters, so arguments can pass straight through. The two lists must stay in
// step: a call added to one needs its partner in the other.
HWND X11CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                        int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                        LPVOID param);
BOOL X11DestroyWindow(HWND window);
LRESULT X11DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL X11ShowWindow(HWND window, int command);
BOOL X11SetForegroundWindow(HWND window);
HWND X11SetFocus(HWND window);
BOOL X11GetWindowRect(HWND window, RECT *rect);
BOOL X11SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL X11AdjustWindowRectEx(RECT *rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL X11PeekMessageA(MSG *msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage);
int X11MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Non-zero means the region now belongs to the window; on zero the caller still owns it, which is
// why ShowHeldShape then frees it itself.
int X11SetWindowRgn(HWND window, HRGN region, BOOL redraw);
// WGL's order applies: choose a format, set it on the dc, then create a context and make it
// current.
int GlxChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *descriptor);
BOOL GlxSetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *descriptor);
BOOL GlxSwapBuffers(HDC dc);
HGLRC GlxWglCreateContext(HDC dc);
BOOL GlxWglDeleteContext(HGLRC context);
BOOL GlxWglMakeCurrent(HDC dc, HGLRC context);
PROC GlxWglGetProcAddress(LPCSTR name);
