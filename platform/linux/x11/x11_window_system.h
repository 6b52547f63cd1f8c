// The X11 half's table of entry points (shared/linux_window_system.h): Xlib
// and XShape for the windows, GLX for GL. It always starts: its connection
// opens at the first call that needs the server, and without one each call
// fails as the Win32 call does.
#pragma once
#include "platform/linux/shared/linux_window_system.h"

extern const LinuxWindowSystem X11_WINDOW_SYSTEM;
