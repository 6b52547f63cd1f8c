// The thread's one message queue: posted messages and the messages made
// from X events, in the order they arrived.
#pragma once
#include "platform/linux/shared/linux_win_user.h"

// Appends a posted message (first: puts it before all others, as
// TranslateMessage's characters come next). A zero time is stamped with
// GetTickCount. 1 on success, 0 when the queue is full.
int X11QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time);
int X11QueueMessageFirst(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Appends input from the mouse or the keyboard; a WM_MOUSEMOVE may instead
// go into the window's waiting one (platform/linux/shared/mouse_move_merge.h).
int X11QueueInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time);
// Drops the queued messages of a window that is going away.
void X11ForgetWindowMessages(HWND window);
// The pointer's last known screen position, stamped into every message.
void X11NotePointer(int x, int y);
POINT X11LastPointer(void);

// Waits until an X event arrives or timeoutMs pass; returns at once when a
// message is queued already. For modal loops, which must not spin.
void X11WaitForMessage(int timeoutMs);
