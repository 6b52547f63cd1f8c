// The seat's keyboard as key messages: virtual keys from the keymap's
// unshifted symbols (xkbcommon), scan codes as X numbers them (evdev + 8),
// the characters for TranslateMessage, and auto-repeat at the compositor's
// rate as repeated WM_KEYDOWN without WM_KEYUP.
#pragma once
#include "platform/linux/shared/linux_win_user.h"

#include <wayland-client.h>

// Takes the seat's keyboard (once for each keyboard the seat gains).
void WlTakeKeyboard(wl_seat *seat);
// Lets the keyboard go when the seat has none any more.
void WlDropKeyboard(void);

// MK_SHIFT and MK_CONTROL while those are held.
WPARAM WlModifierMouseKeys(void);

// Queues the repeats that a held key is owed by now (called on every
// PeekMessageA; the compositor sends none, it only says the rate).
void WlRepeatHeldKey(void);

// The character the last press of the key with this scan code typed.
int WlCharacterOfScanCode(int scanCode);
