// The record behind an HWND on Linux. Other parts of the layer (regions,
// GL contexts, the message queue) reach the X window through it.
#pragma once
#include "platform/linux/linux_win_user.h"
#include <X11/Xlib.h>

struct LinuxWindow
{
    Display *display; // the layer's connection (X11Display())
    Window xid;       // the X window
    // The window layer adds its own fields after these two.
};
