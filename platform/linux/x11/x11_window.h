// Windows on X: the X11 part of the window record and what the rest of the
// X11 half asks of them. The record itself is the shared one
// (linux_window.h); its `systemPart` is an LinuxX11Window on X11.
#pragma once
#include "platform/linux/shared/linux_window.h"
#include <X11/Xlib.h>

struct LinuxX11Window
{
    Display *display;  // the layer's connection (X11Display())
    Window xid;        // the X window
    Colormap colormap; // made for its GL visual; None with the default one
    int seeThrough;    // on XWayland: an ARGB visual, the region drawn as alpha
    HRGN region;       // a see-through window's region (null: the whole window)
    int wantsFocus;    // SetFocus came before the window could take it
    // ---- a size a window manager imposed (x11_imposed_size.cpp) ----
    int sizeImposed;    // being given its own size back; its shape is empty
    int presentsFrames; // SwapBuffers has presented in it
    int regionHeld;     // heldRegion becomes the shape once the size is back
    HRGN heldRegion;    // the region kept meanwhile (null: the whole window);
                        // a see-through window's `region` is moved here
};

// The X11 part of a window the X11 half made.
inline LinuxX11Window *X11Part(const LinuxWindow *window)
{
    return (LinuxX11Window *)window->systemPart;
}

// The live window behind an X window id; null for one the layer did not make.
LinuxWindow *X11FindWindow(Window xid);
// The shared list's answers under the names the X11 half calls them by.
inline int X11IsWindow(HWND window)
{
    return LinuxIsWindow(window);
}
inline LRESULT X11SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return LinuxSendMessage(window, message, wParam, lParam);
}

// The shown top-level window of the layer that is in the foreground now: the
// active window where a window manager keeps _NET_ACTIVE_WINDOW, else the one
// with the X focus. Null while another client's window (or none) is.
// Asks the server (x11_foreground.cpp).
HWND X11ForegroundWindow(void);

// Window creation for the layer's own windows (message boxes): as
// CreateWindowExA without the fault switch, with the procedure given.
HWND X11CreateWindow(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, WNDPROC windowProc, HICON icon);

// What the X events tell of a window. A configure records the new place and
// size and queues WM_MOVE and WM_SIZE for what changed (a size a manager
// imposed on a window without a sizing frame is undone instead, unrecorded:
// x11_imposed_size.h); a map gives the
// window the focus that SetFocus could not give it yet; a focus-in records
// the window that has the keyboard.
void X11NoteWindowConfigure(LinuxWindow *window, int x, int y, int width, int height);
void X11NoteWindowMapped(LinuxWindow *window);
void X11NoteWindowFocus(LinuxWindow *window);
