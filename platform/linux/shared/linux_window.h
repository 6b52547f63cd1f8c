// The record behind an HWND on Linux, whichever window system draws it, and
// the one list of live windows. Other parts of the layer (regions, GL
// contexts, the message queue) reach the window system's own window through
// it: an X window on X11, a layer surface on Wayland.
#pragma once
#include "platform/linux/shared/linux_win_user.h"
#include <X11/X.h>

typedef struct _XDisplay Display;
struct LinuxWindowSurface;

struct LinuxWindow
{
    Display *display;            // X11: the layer's connection (X11Display()); null on Wayland
    Window xid;                  // X11: the X window
    LinuxWindowSurface *surface; // Wayland: the surface and its layer role; null on X11
    // ---- the window layer's own fields ----
    WNDPROC windowProc;
    HICON icon;     // the class icon, shown as _NET_WM_ICON
    HCURSOR cursor; // the class cursor: X11 defines it on the window, Wayland sets it at each enter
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
    Colormap colormap;   // X11: made for its GL visual; None with the default one
    int seeThrough;      // X11 on XWayland: an ARGB visual, the region drawn as alpha
    HRGN region;         // a see-through window's region (null: the whole window)
    HDC ownDC;           // GetDC's answer: the class has its own DC
    void *userData;      // what the layer's own dialogs keep with a window
    // ---- X11: a size a window manager imposed (x11_imposed_size.cpp) ----
    int sizeImposed;    // being given its own size back; its shape is empty
    int presentsFrames; // SwapBuffers has presented in it
    int regionHeld;     // heldRegion becomes the shape once the size is back
    HRGN heldRegion;    // the region kept meanwhile (null: the whole window);
                        // a see-through window's `region` is moved here
    LinuxWindow *next;  // the layer's list of live windows
};

// The live windows, newest first (through `next`); written only by the
// window system's CreateWindowExA and DestroyWindow.
LinuxWindow *LinuxFirstWindow(void);
void LinuxLinkWindow(LinuxWindow *window);
void LinuxUnlinkWindow(LinuxWindow *window);
// Whether `window` is a live window of the layer (handles from callers).
int LinuxIsWindow(HWND window);

// Without its display (the X server or the compositor went away) the program
// cannot go on: its top-level windows are asked to close (WM_CLOSE queued),
// once, as the user would, so that it ends its run as it always does. Each
// window system calls it from PeekMessageA once it finds its display lost.
void LinuxCloseWindowsOfLostDisplay(void);

// SendMessage: the window procedure runs now, inside the caller.
LRESULT LinuxSendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// What Windows sends while it creates a window: WM_CREATE, which may refuse
// it (-1), then WM_SIZE and WM_MOVE. 0 when it was refused or destroyed
// meanwhile (then the caller destroys it if it is still live).
int LinuxSendCreationMessages(LinuxWindow *window);

// GetDC's answer: every window here has its own DC (CS_OWNDC), the same one
// each time, freed with the window; null when memory runs out. ReleaseDC of
// it changes nothing and only checks the pair.
HDC LinuxOwnDC(LinuxWindow *window);
int LinuxIsOwnDC(HWND window, HDC dc);
