// What Windows does unasked when a window moves under the pointer: the
// pointer's place in the window changed, so the window gets a WM_MOUSEMOVE
// with its new client position and the key and button state, as if the mouse
// had moved. Neither X nor Wayland sends an event for it; the layer makes it up and queues it as
// input like any other move, so it merges with a move that waits.
#pragma once
#include "platform/linux/shared/linux_win_user.h"

// Mouse messages, WM_MOUSEMOVE to WM_MBUTTONUP.
int LinuxIsMouseMessage(UINT message);

// The client coordinates of screen point `pt` in a top-level window's place
// now, as lParam. Windows makes a mouse message's client position when the
// message is taken from the queue, from its screen position: a window that
// moved after the mouse did must not see the place it had before.
LPARAM LinuxClientPointer(HWND window, POINT pt);

// A mouse message was queued: its window and key state are the mouse as the
// thread last heard of it.
void LinuxNoteMouseHeard(const MSG *msg);

// A window has moved (SetWindowPos, or the window manager). When the pointer
// is over it, or held by it (a button pressed in it is still down), a
// WM_MOUSEMOVE at the pointer's last known place and with the last known key
// state is queued for it; its client position is made when it is taken.
void LinuxNoteWindowMoved(HWND window);

// A window going away no longer holds the mouse.
void LinuxForgetPointerWindow(HWND window);
