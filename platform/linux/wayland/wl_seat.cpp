/*
 * Turns the seat's capability events into taking or dropping its pointer and keyboard.
 */
#include "platform/linux/wayland/wl_seat.h"

#include "platform/linux/wayland/wl_keys.h"
#include "platform/linux/wayland/wl_pointer.h"

static void Capabilities(void *, wl_seat *seat, uint32_t capabilities)
{
    // The mask is the seat's whole current set, so a keyboard arriving later calls WlTakePointer
    // again for a pointer already there.
    if (capabilities & WL_SEAT_CAPABILITY_POINTER)
        WlTakePointer(seat);
    else
        WlDropPointer();
    if (capabilities & WL_SEAT_CAPABILITY_KEYBOARD)
        WlTakeKeyboard(seat);
    else
        WlDropKeyboard();
}

static void SeatName(void *, wl_seat *, const char *) {}

static const wl_seat_listener SEAT_LISTENER = {Capabilities, SeatName};

void WlFollowSeat(wl_seat *seat)
{
    wl_seat_add_listener(seat, &SEAT_LISTENER, 0);
}
