// The X properties through which a window manager learns what a Win32
// window's styles and texts ask of it.
#pragma once
#include "platform/linux/x11_window.h"

// Title, class, protocols, frame and taskbar hints and the first placement
// of a new top-level window.
void X11SetTopLevelProperties(LinuxWindow *window, LPCSTR title, LPCSTR className);
// The program-specified place and size (WM_NORMAL_HINTS), so that a window
// manager puts the window where it was asked, (0, 0) included.
void X11SetPlacementHints(LinuxWindow *window);
// A UTF8_STRING property from Windows-1252 text (read as Latin-1, which it
// is but for a few punctuation marks). 1 on success.
int X11SetTextProperty(LinuxWindow *window, const char *propertyName, LPCSTR text);
// Asks for a window-manager state (_NET_WM_STATE_*) before the window is
// first shown.
void X11AddWindowState(LinuxWindow *window, const char *stateName);
