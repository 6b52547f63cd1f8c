// The thread's one message queue: posted messages and the messages made from
// the window system's events, in the order they arrived. Both window systems
// fill it; PeekMessageA of each takes from it (LinuxTakeMessage).
#pragma once
#include "platform/linux/shared/linux_win_user.h"

// Appends a posted message (first: puts it before all others, as
// TranslateMessage's characters come next). A zero time is stamped with
// GetTickCount. 1 on success, 0 when the queue is full.
int LinuxQueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time);
int LinuxQueueMessageFirst(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Appends input from the mouse or the keyboard; a WM_MOUSEMOVE may instead
// go into the window's waiting one (platform/linux/shared/mouse_move_merge.h).
int LinuxQueueInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time);
// Drops the queued messages of a window that is going away.
void LinuxForgetWindowMessages(HWND window);
// The pointer's last known screen position, stamped into every message.
void LinuxNotePointer(int x, int y);
POINT LinuxLastPointer(void);

// How many messages are queued, and how many more fit.
int LinuxQueuedMessageCount(void);
int LinuxQueueRoom(void);

// PeekMessageA's part once the window system's events are in: the oldest
// queued message that matches. Mouse messages get their client position
// from their screen position as the window is placed now.
BOOL LinuxTakeMessage(MSG *msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage);
