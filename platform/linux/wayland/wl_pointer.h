// The seat's pointer as mouse messages. Positions on the screen are the
// window's margins (as the compositor has taken them) plus the position on
// the surface. While the pointer is over a window's input region (the figure,
// once SetWindowRgn gave one) the window asks for the keyboard on demand, and
// for none once it leaves: so a compositor that gives an on-demand layer
// surface every key (sway 1.7 does) still leaves the other programs theirs
// while the pointer is elsewhere.
#pragma once
#include "platform/linux/shared/linux_win_user.h"

#include <wayland-client.h>

// Follows the seat's capabilities: takes its pointer and keyboard.
void WlListenToSeat(wl_seat *seat);

// Where the pointer was last seen on the screen and the MK_ state; 0 before
// it was seen over one of the layer's windows.
int WlAskPointer(POINT *pt, WPARAM *keys);
