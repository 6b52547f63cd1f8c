// The thread's one message queue (shared/linux_message_queue.h) under the
// names the X11 half calls it by, and the wait of the modal loops.
#pragma once
#include "platform/linux/shared/linux_message_queue.h"

inline int X11QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time)
{
    return LinuxQueueMessage(window, message, wParam, lParam, time);
}
inline int X11QueueMessageFirst(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return LinuxQueueMessageFirst(window, message, wParam, lParam);
}
inline int X11QueueInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time)
{
    return LinuxQueueInput(window, message, wParam, lParam, time);
}
inline void X11ForgetWindowMessages(HWND window)
{
    LinuxForgetWindowMessages(window);
}
inline void X11NotePointer(int x, int y)
{
    LinuxNotePointer(x, y);
}

// Waits until an X event arrives or timeoutMs pass; returns at once when a
// message is queued already. For modal loops, which must not spin.
void X11WaitForMessage(int timeoutMs);
