// The seat's pointer as mouse messages. Positions on the screen are the
// window's margins (as the compositor has taken them, or as it had them at
// the press while a button is held: wl_held_pointer.h) plus the position on
// the surface. A press on a window takes the keyboard back to it.
#pragma once
#include "platform/linux/shared/linux_win_user.h"

#include <wayland-client.h>

// The seat's pointer, taken as the seat gains the capability (once) and
// dropped as it loses it (wl_seat.h).
void WlTakePointer(wl_seat *seat);
void WlDropPointer(void);

// Where the pointer was last seen on the screen and the MK_ state; 0 before
// it was seen over one of the layer's windows.
int WlAskPointer(POINT *pt, WPARAM *keys);
