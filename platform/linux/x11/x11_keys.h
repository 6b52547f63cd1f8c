// Keys: X key events as WM_KEYDOWN/WM_KEYUP (WM_SYSKEYDOWN/WM_SYSKEYUP with
// Alt held, or for F10) with Windows virtual-key codes.
#pragma once
#include "platform/linux/x11/x11_window.h"

// Queues the key message of a key press or release. A held key's auto-repeat
// comes as repeated key-downs without key-ups, as on Windows, whether the
// server sends presses only or release/press pairs.
void X11TranslateKeyEvent(LinuxWindow *window, XKeyEvent *event);

// The character that the last press of the key with this scan code typed
// (what TranslateMessage turns into WM_CHAR); 0 for none.
int X11CharacterOfScanCode(int scanCode);
