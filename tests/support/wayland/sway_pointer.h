// Moves and clicks sway's seat pointer through swaymsg, as a mouse would:
// the compositor sends the events to whatever surface is under the cursor.
// Needs SWAYSOCK (scripts/with-sway.sh) and a pointer device on the seat
// (StartVirtualPointer in support/wayland/wayland_clients.h).
#pragma once
#include <string>

// Runs `swaymsg COMMAND`; true when sway accepted it.
bool SwayCommand(const std::string &command);
// The cursor to the centre of pixel (x, y) of the layout (HEADLESS-1's pixels).
bool SwayMovePointer(int x, int y);
// The left button down and up where the cursor is.
bool SwayClick(void);
// SwayMovePointer then SwayClick.
bool SwayClickAt(int x, int y);
