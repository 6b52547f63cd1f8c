// The window system the Linux layer speaks, as one table of entry points
// that each system fills in its own folder (x11/, wayland/). The choice
// (choice/linux_window_system_choice.cpp) takes the first system that can
// start, once, at the first call that needs one: Wayland when WAYLAND_DISPLAY
// names a compositor that offers everything the layer needs there, otherwise
// X11, as on any X desktop or under XWayland. The program never learns
// which: the Win32 calls that depend on it (linux_window_system_calls.cpp)
// and the shared parts of the layer go through the table, and this floor
// names neither system.
#pragma once
#include "platform/linux/shared/linux_wgl.h"
#include "platform/linux/shared/linux_win_region.h"
#include "platform/linux/shared/linux_win_user.h"

// CreateWindowExA's type, named: its twelve parameters do not fit a field.
typedef HWND LinuxCreateWindowCall(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                                   int x, int y, int width, int height, HWND parent, HMENU menu,
                                   HINSTANCE instance, LPVOID param);

struct LinuxWindowSystem
{
    // 1 when this system can serve the process, which it then does to the
    // end; 0 leaves nothing open, and the choice tries the next system.
    int (*start)(void);
    // The fastest refresh rate of its monitors in millihertz (0: not known),
    // asked before its GL loads: the rasteriser's thread count depends on it.
    int (*fastestRefreshMilliHertz)(void);
    // Where the pointer is on the screen with the MK_ button and key state
    // (0 when it cannot say), and the character that the last press of the
    // key with this scan code typed (0 for none).
    int (*askPointer)(POINT *pt, WPARAM *keys);
    int (*characterOfScanCode)(int scanCode);
    // The Win32 calls, each as platform/PORTING.md says the call of that name
    // behaves.
    LinuxCreateWindowCall *createWindowExA;
    BOOL (*destroyWindow)(HWND window);
    LRESULT (*defWindowProcA)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL (*showWindow)(HWND window, int command);
    BOOL (*setForegroundWindow)(HWND window);
    HWND (*setFocus)(HWND window);
    BOOL (*getWindowRect)(HWND window, RECT *rect);
    BOOL (*setWindowPos)(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    BOOL (*adjustWindowRectEx)(RECT *rect, DWORD style, BOOL menu, DWORD exStyle);
    BOOL (*peekMessageA)(MSG *msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage);
    int (*messageBoxA)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
    int (*setWindowRgn)(HWND window, HRGN region, BOOL redraw);
    int (*choosePixelFormat)(HDC dc, const PIXELFORMATDESCRIPTOR *descriptor);
    BOOL (*setPixelFormat)(HDC dc, int format, const PIXELFORMATDESCRIPTOR *descriptor);
    BOOL (*swapBuffers)(HDC dc);
    HGLRC (*wglCreateContext)(HDC dc);
    BOOL (*wglDeleteContext)(HGLRC context);
    BOOL (*wglMakeCurrent)(HDC dc, HGLRC context);
    PROC (*wglGetProcAddress)(LPCSTR name);
};

// The system chosen; the first call makes the choice (and starts it). Never
// null: the last system the choice tries (X11) always takes the process, and
// its own calls fail when it has no server.
const LinuxWindowSystem *LinuxChosenWindowSystem(void);

// What the shared parts ask of the system chosen (the table's entries).
int LinuxAskPointer(POINT *pt, WPARAM *keys);
int LinuxCharacterOfScanCode(int scanCode);
