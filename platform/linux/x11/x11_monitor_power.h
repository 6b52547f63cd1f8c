// What the DPMS extension will do to the monitor. Kept apart from the Win32
// names: the DPMS header brings X's own BOOL.
#pragma once
#include <X11/Xlib.h>

// Whether DPMS is enabled, whether the monitor is on now, and the timeouts
// of its three levels in seconds (0: the level is not used).
struct LinuxMonitorPower
{
    int enabled;
    int on;
    unsigned standby;
    unsigned suspend;
    unsigned off;
};

// 0 when the server has no DPMS or its monitor cannot be powered down.
int X11QueryMonitorPower(Display *display, LinuxMonitorPower *power);
