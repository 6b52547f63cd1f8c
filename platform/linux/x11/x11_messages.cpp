// PeekMessageA on X: X events into the thread's queue.
#include "platform/linux/x11/x11_message_queue.h"
#include "platform/linux/x11/x11_entry_points.h"

#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_events.h"
#include "platform/linux/x11/x11_screen_saver.h"
#include "platform/linux/x11/x11_window.h"

#include <poll.h>

enum
{
    // X events are read only while this many slots are free, the most that
    // one event turns into; the rest wait in Xlib's own queue.
    ROOM_FOR_ONE_EVENT = 2
};

static void PullXEvents(Display *display)
{
    while (LinuxQueueRoom() >= ROOM_FOR_ONE_EVENT && XPending(display))
    {
        XEvent event;
        XNextEvent(display, &event);
        X11TranslateEvent(&event);
    }
}

void X11WaitForMessage(int timeoutMs)
{
    Display *display = X11Display();
    if (LinuxQueuedMessageCount() || !display)
        return;
    if (XPending(display))
        return;
    struct pollfd connection;
    connection.fd = ConnectionNumber(display);
    connection.events = POLLIN;
    connection.revents = 0;
    poll(&connection, 1, timeoutMs);
}

BOOL X11PeekMessageA(MSG *msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage)
{
    Display *display = X11Display();
    if (display)
    {
        X11KeepScreenSaverAway(display);
        PullXEvents(display);
    }
    if (X11DisplayLost())
        LinuxCloseWindowsOfLostDisplay();
    return LinuxTakeMessage(msg, window, filterMin, filterMax, removeMessage);
}
