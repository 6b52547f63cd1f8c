// MessageBoxA's box on Wayland: a window of its own on a connection of its
// own (wl_display_connect(NULL)), so it needs nothing of the layer's main
// connection but that connection's file descriptor.
//
// The box is an xdg_toplevel of a fixed size (a tiling compositor floats
// it, centred), titled with the caption, app_id "quorblenimbol"; it draws
// the text wrapped at 560 pixels in the system's sans-serif font and an OK
// button into wl_shm buffers. Enter (keypad Enter too), Space and Esc
// close it on key-down, as does a click on OK (the left button pressed and
// released over the button) or the compositor's close.
//
// Contract for the caller (MessageBoxA on Wayland):
// - WlMessageBox returns IDOK once the box was shown and then ended: closed
//   by the user, by the pump (below) or because the box's connection was
//   lost. It returns 0, showing nothing, when the box cannot be shown (no
//   compositor, no xdg_wm_base, wl_shm or wl_compositor, no font, no
//   buffer).
// - While the box is up, `pump(context)` runs on the calling thread: once
//   before the box first waits, then whenever `mainFd` is readable, and at
//   least every 100 ms (so posted messages and timers go on). The pump reads
//   the main connection's events and dispatches every queued message
//   without blocking; the window procedure runs inside it. It returns 1 to
//   keep the box, 0 to close it at once (WM_QUIT taken off the queue, which
//   the caller posts again after the box; the main connection lost).
//   `mainFd` may be -1 (nothing to watch), `pump` null (nothing to pump).
// - Modality is the caller's: it disables the owner before the call and
//   enables it after, as the X11 box does.
// - The box takes the keyboard focus when the compositor gives it to a new
//   window, so a key held when it opens sends its key-up to the box: the
//   owner's surface gets wl_keyboard.leave instead, and the caller must not
//   make a key-up from that leave (on Windows the owner never sees it).
#pragma once

int WlMessageBox(const char *text, const char *caption, int mainFd, int (*pump)(void *),
                 void *context);
