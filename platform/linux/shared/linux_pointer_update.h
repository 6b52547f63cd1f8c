// What Windows does unasked when a window moves under the pointer: the
// pointer's place in the window changed, so the window gets a WM_MOUSEMOVE
// with its new client position and the key and button state, as if the mouse
// had moved. Neither X nor Wayland sends an event for it; the layer makes it up.
#pragma once
#include "platform/linux/shared/linux_win_user.h"

// Mouse messages, WM_MOUSEMOVE to WM_MBUTTONUP.
int LinuxIsMouseMessage(UINT message);

// The client coordinates of screen point `pt` in a top-level window's place
// now, as lParam. Windows makes a mouse message's client position when the
// message is taken from the queue, from its screen position: a window that
// moved after the mouse did must not see the place it had before.
LPARAM LinuxClientPointer(HWND window, POINT pt);

// A mouse message was taken from the queue: its window, screen position and
// key state are the pointer as the thread knows it.
void LinuxNoteMouseTaken(const MSG *msg);

// A window has moved (SetWindowPos, or the window manager). When the pointer
// is over it, or held by it (a button pressed in it is still down), it is
// owed a WM_MOUSEMOVE.
void LinuxNoteWindowMoved(HWND window);

// The owed WM_MOUSEMOVE, at the pointer as the thread knows it and in the
// window's client coordinates now; 0 when none is owed. Taken, it is no
// longer owed; several moves owe one message.
int LinuxPeekPointerUpdate(MSG *msg);
void LinuxTakePointerUpdate(void);

// A window going away is owed nothing.
void LinuxForgetPointerWindow(HWND window);
