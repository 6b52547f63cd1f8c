// X events as window messages.
#pragma once
#include "platform/linux/shared/linux_win_user.h"

#include <X11/Xlib.h>

// Queues the messages that one X event means for the layer's window it
// belongs to (none for other windows, or for input while a window is
// disabled).
void X11TranslateEvent(XEvent *event);

// The MK_ flags of the buttons and modifiers held in an X state.
WPARAM X11MouseKeys(unsigned state);

// Where the pointer is on the screen and which buttons and keys are down,
// from the server; 0 when it cannot say.
int X11AskPointer(POINT *pt, WPARAM *keys);
