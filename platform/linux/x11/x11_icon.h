// The window property that shows a class icon (shared/linux_icon.h).
#pragma once
#include "platform/linux/x11/x11_window.h"

// Puts the icon's images into the window's _NET_WM_ICON; a null icon leaves
// the property unset. 1 on success.
int X11SetWindowIcon(LinuxWindow *window, HICON icon);
