// The WM_MOUSEMOVE that a window moving under the pointer gets, and mouse
// messages' client positions taken from their screen positions.
#include "platform/linux/shared/linux_pointer_update.h"

#include "platform/linux/shared/linux_message_queue.h"
#include "platform/linux/shared/linux_window.h"
#include "platform/linux/shared/linux_window_system.h"

#include <stdint.h>

// The mouse as the thread last heard of it: which window the last mouse
// message queued was for and which buttons and keys were down. The place is
// the queue's own last known pointer.
static struct
{
    int known;
    HWND window;
    WPARAM keys;
} heard;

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

void LinuxNoteMouseHeard(const MSG *msg)
{
    heard.known = 1;
    heard.window = msg->hwnd;
    heard.keys = msg->wParam;
}

// Before the first mouse message the window system says where the pointer is.
static int LearnPointer(void)
{
    POINT pt;
    WPARAM keys;
    if (!LinuxAskPointer(&pt, &keys))
        return 0;
    heard.known = 1;
    heard.window = 0;
    heard.keys = keys;
    LinuxNotePointer(pt.x, pt.y);
    return 1;
}

// Over the window's rectangle, or held by it: with a button down the mouse
// stays with the window it was pressed in (X's implicit grab).
static int PointerBelongsTo(HWND window)
{
    if (heard.window == window && (heard.keys & MOUSE_BUTTONS))
        return 1;
    POINT pt = LinuxLastPointer();
    return pt.x >= window->x && pt.x < window->x + window->width && pt.y >= window->y &&
           pt.y < window->y + window->height;
}

void LinuxNoteWindowMoved(HWND window)
{
    // A disabled window (the owner of an open message box) gets no mouse
    // input, this included.
    if (!LinuxIsWindow(window) || window->parent || !window->visible || window->disabled)
        return;
    if (!heard.known && !LearnPointer())
        return;
    if (PointerBelongsTo(window))
        LinuxQueueInput(window, WM_MOUSEMOVE, heard.keys,
                        LinuxClientPointer(window, LinuxLastPointer()), 0);
}

void LinuxForgetPointerWindow(HWND window)
{
    if (heard.window == window)
        heard.window = 0;
}
