// The Wayland message box's keyboard and pointer, from the seat on the box's
// own connection: Enter, keypad Enter, Space or Esc pressed, or the left
// button pressed and released over OK, set the box's `done`.
#pragma once
#include "platform/linux/wayland/wl_message_box_record.h"

// Binds the seat global `name` and follows its keyboard and pointer.
void WlBindBoxSeat(LinuxMessageBox *box, wl_registry *registry, uint32_t name);
// Releases the seat's devices, the keymap and the seat.
void WlReleaseBoxInput(LinuxMessageBox *box);
