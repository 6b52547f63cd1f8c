// Icons: the record behind an HICON and the window property that shows it.
#pragma once
#include "platform/linux/x11/x11_window.h"

// The program's icon resource number, the only one it has.
enum
{
    X11_PROGRAM_ICON_ID = 102
};

// Puts the icon's images into the window's _NET_WM_ICON; a null icon leaves
// the property unset. 1 on success.
int X11SetWindowIcon(LinuxWindow *window, HICON icon);
