// The seat: its pointer (wl_pointer.h) and its keyboard (wl_keys.h) are
// taken as it gains each capability and dropped as it loses it.
#pragma once
#include <wayland-client.h>

// Follows the seat's capabilities from now on.
void WlFollowSeat(wl_seat *seat);
