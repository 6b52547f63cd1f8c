// The Wayland half's table of entry points (shared/linux_window_system.h):
// the layer shell for the windows, EGL for GL. It starts when WAYLAND_DISPLAY
// names a compositor that offers what the layer needs (WlConnect).
#pragma once
#include "platform/linux/shared/linux_window_system.h"

extern const LinuxWindowSystem WL_WINDOW_SYSTEM;
