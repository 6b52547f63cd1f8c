// PeekMessageA on Wayland: the compositor's events into the thread's queue.
#include "platform/linux/shared/linux_message_queue.h"
#include "platform/linux/shared/linux_window.h"
#include "platform/linux/wayland/wl_display.h"
#include "platform/linux/wayland/wl_entry_points.h"
#include "platform/linux/wayland/wl_idle_inhibit.h"
#include "platform/linux/wayland/wl_keys.h"
#include "platform/linux/wayland/wl_window.h"

enum
{
    // Events are read only while this many slots are free; one read brings
    // what the compositor sent since the last.
    ROOM_FOR_EVENTS = 64
};

BOOL WlPeekMessageA(MSG *msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage)
{
    if (!WlDisplayLost())
    {
        if (LinuxQueueRoom() >= ROOM_FOR_EVENTS)
            WlPump(0);
        WlRepeatHeldKey();
        WlKeepIdleInhibitor();
    }
    if (WlDisplayLost())
        LinuxCloseWindowsOfLostDisplay();
    return LinuxTakeMessage(msg, window, filterMin, filterMax, removeMessage);
}
