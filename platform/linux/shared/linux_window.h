// The record behind an HWND on Linux, whichever window system draws it, and
// the one list of live windows. It holds what every window system needs;
// each system keeps its own part of the record (an X window, a layer
// surface) in a record of its own folder that `systemPart` points to.
#pragma once
#include "platform/linux/shared/linux_win_user.h"

struct LinuxWindow
{
    // The window system's own part (x11/x11_window.h, wayland/wl_window.h),
    // made and freed with the window by the system that made it.
    void *systemPart;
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
    int destroying;      // DestroyWindow is under way
    HDC ownDC;           // GetDC's answer: the class has its own DC
    void *userData;      // what the layer's own dialogs keep with a window
    LinuxWindow *next;   // the layer's list of live windows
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
