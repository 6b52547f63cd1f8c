// The WM_MOUSEMOVE that a window moving under the pointer gets, and mouse
// messages' client positions taken from their screen positions.
#include "platform/linux/shared/linux_pointer_update.h"

#include "platform/linux/shared/linux_kernel.h"
#include "platform/linux/shared/linux_window.h"
#include "platform/linux/shared/linux_window_system.h"

#include <stdint.h>

// The pointer as the thread knows it: where the last mouse message it took
// was, which window had it and which buttons and keys were down.
static struct
{
    int known;
    HWND window;
    POINT pt;
    WPARAM keys;
} taken;

// The window owed a WM_MOUSEMOVE; null when none is.
static HWND owed;

enum
{
    MOUSE_BUTTONS = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
};

int LinuxIsMouseMessage(UINT message)
{
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP;
}

LPARAM LinuxClientPointer(HWND window, POINT pt)
{
    int x = pt.x - window->x;
    int y = pt.y - window->y;
    return MAKELPARAM((WORD)(int16_t)x, (WORD)(int16_t)y);
}

void LinuxNoteMouseTaken(const MSG *msg)
{
    taken.known = 1;
    taken.window = msg->hwnd;
    taken.pt = msg->pt;
    taken.keys = msg->wParam;
}

// Before the first mouse message the window system says where the pointer is.
static int LearnPointer(void)
{
    POINT pt;
    WPARAM keys;
    if (!LinuxAskPointer(&pt, &keys))
        return 0;
    taken.known = 1;
    taken.window = 0;
    taken.pt = pt;
    taken.keys = keys;
    return 1;
}

// Over the window's rectangle, or held by it: with a button down the mouse
// stays with the window it was pressed in (X's implicit grab).
static int PointerBelongsTo(HWND window)
{
    if (taken.window == window && (taken.keys & MOUSE_BUTTONS))
        return 1;
    return taken.pt.x >= window->x && taken.pt.x < window->x + window->width &&
           taken.pt.y >= window->y && taken.pt.y < window->y + window->height;
}

void LinuxNoteWindowMoved(HWND window)
{
    // A disabled window (the owner of an open message box) gets no mouse
    // input, this included.
    if (!LinuxIsWindow(window) || window->parent || !window->visible || window->disabled)
        return;
    if (!taken.known && !LearnPointer())
        return;
    if (PointerBelongsTo(window))
        owed = window;
}

int LinuxPeekPointerUpdate(MSG *msg)
{
    if (!LinuxIsWindow(owed))
        return 0;
    msg->hwnd = owed;
    msg->message = WM_MOUSEMOVE;
    msg->wParam = taken.keys;
    msg->lParam = LinuxClientPointer(owed, taken.pt);
    msg->time = GetTickCount();
    msg->pt = taken.pt;
    return 1;
}

void LinuxTakePointerUpdate(void)
{
    owed = 0;
}

void LinuxForgetPointerWindow(HWND window)
{
    if (owed == window)
        owed = 0;
    if (taken.window == window)
        taken.window = 0;
}
