// The record behind an HWND on Linux. Other parts of the layer (regions,
// GL contexts, the message queue) reach the X window through it.
#pragma once
#include "platform/linux/shared/linux_win_user.h"
#include <X11/Xlib.h>

struct LinuxWindow
{
    Display *display; // the layer's connection (X11Display())
    Window xid;       // the X window
    // ---- the window layer's own fields ----
    WNDPROC windowProc;
    HICON icon; // the class icon, shown as _NET_WM_ICON
    DWORD style;
    DWORD exStyle;
    LinuxWindow *parent; // for WS_CHILD windows; null for top-level ones
    int x;               // top-left in screen (child: parent) coordinates,
    int y;               // as last reported to the window procedure
    int width;           // the size last reported by WM_SIZE; there is no
    int height;          // frame, so the client area is the whole window
    int visible;         // between ShowWindow(show) and ShowWindow(SW_HIDE)
    int disabled;        // keyboard and mouse input are kept from it
    int wantsFocus;      // SetFocus came before the window could take it
    int destroying;      // DestroyWindow is under way
    Colormap colormap;   // made for its GL visual; None with the default one
    int seeThrough;      // XWayland: an ARGB visual, the region drawn as alpha
    HRGN region;         // a see-through window's region (null: the whole window)
    HDC ownDC;           // GetDC's answer: the class has its own DC
    void *userData;      // what the layer's own dialogs keep with a window
    // ---- a size a window manager imposed (x11_imposed_size.cpp) ----
    int sizeImposed;    // being given its own size back; its shape is empty
    int presentsFrames; // SwapBuffers has presented in it
    int regionHeld;     // heldRegion becomes the shape once the size is back
    HRGN heldRegion;    // the region kept meanwhile (null: the whole window)
    LinuxWindow *next;  // the layer's list of live windows
};

// ============================================================================
// Inside the layer
// ============================================================================

// The live window behind an X window id; null for one the layer did not make.
LinuxWindow *X11FindWindow(Window xid);
// Whether `window` is a live window of the layer (handles from callers).
int X11IsWindow(HWND window);

// Queues WM_CLOSE for every top-level window (the display was lost).
void X11QueueCloseToTopLevelWindows(void);

// SendMessage: the window procedure runs now, inside the caller.
LRESULT X11SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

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
