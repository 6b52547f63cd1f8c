// Which window system the Linux layer speaks, chosen once, at the first call
// that needs one: Wayland when WAYLAND_DISPLAY names a compositor that offers
// everything the layer needs there (the layer shell at version 4 or later:
// wl_display.h), otherwise X11, as on any X desktop or under XWayland. The
// program never learns which: every Win32 call that depends on it goes to
// the half chosen (linux_window_system_calls.cpp).
#pragma once
#include "platform/linux/shared/linux_win_types.h"

// 1 when the layer speaks Wayland, 0 for X11. The first call makes the
// choice (and connects to the compositor when it chooses Wayland).
int LinuxOnWayland(void);

// What the shared parts ask of the window system chosen: where the pointer
// is on the screen with the MK_ button and key state (0 when it cannot
// say), and the character that the last press of the key with this scan
// code typed (0 for none).
int LinuxAskPointer(POINT *pt, WPARAM *keys);
int LinuxCharacterOfScanCode(int scanCode);
