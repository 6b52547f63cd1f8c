// The WM_MOUSEMOVE that a window moving under the pointer gets, and mouse
// messages' client positions taken from their screen positions.
#include "platform/linux/x11/x11_pointer_update.h"

#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_events.h"
#include "platform/linux/x11/x11_message_queue.h"
#include "platform/linux/x11/x11_window.h"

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

int X11IsMouseMessage(UINT message)
{
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP;
}

LPARAM X11ClientPointer(HWND window, POINT pt)
{
    int x = pt.x - window->x;
    int y = pt.y - window->y;
    return MAKELPARAM((WORD)(int16_t)x, (WORD)(int16_t)y);
}

void X11NoteMouseHeard(const MSG *msg)
{
    heard.known = 1;
    heard.window = msg->hwnd;
    heard.keys = msg->wParam;
}

// Before the first mouse message the server says where the pointer is.
static int LearnPointer(Display *display)
{
    Window root, child;
    int rootX, rootY, x, y;
    unsigned state;
    X11BeginTrap(display);
    Bool same = XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY,
                              &x, &y, &state);
    if (X11EndTrap(display) || !same)
        return 0;
    heard.known = 1;
    heard.window = 0;
    heard.keys = X11MouseKeys(state);
    X11NotePointer(rootX, rootY);
    return 1;
}

// Over the window's rectangle, or held by it: with a button down the mouse
// stays with the window it was pressed in (X's implicit grab).
static int PointerBelongsTo(HWND window)
{
    if (heard.window == window && (heard.keys & MOUSE_BUTTONS))
        return 1;
    POINT pt = X11LastPointer();
    return pt.x >= window->x && pt.x < window->x + window->width && pt.y >= window->y &&
           pt.y < window->y + window->height;
}

void X11NoteWindowMoved(HWND window)
{
    // A disabled window (the owner of an open message box) gets no mouse
    // input, this included.
    if (!X11IsWindow(window) || window->parent || !window->visible || window->disabled)
        return;
    if (!heard.known && !LearnPointer(window->display))
        return;
    if (PointerBelongsTo(window))
        X11QueueInput(window, WM_MOUSEMOVE, heard.keys, X11ClientPointer(window, X11LastPointer()),
                      0);
}

void X11ForgetPointerWindow(HWND window)
{
    if (heard.window == window)
        heard.window = 0;
}
