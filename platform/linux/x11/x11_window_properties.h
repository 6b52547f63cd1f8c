// The X properties through which a window manager learns what a Win32
// window's styles and texts ask of it.
#pragma once
#include "platform/linux/x11/x11_window.h"

// Title, class, protocols, frame, function and taskbar hints, the process
// (_NET_WM_PID, WM_CLIENT_MACHINE) and the first placement of a new
// top-level window.
void X11SetTopLevelProperties(LinuxWindow *window, LPCSTR title);
enum
{
    X11_PROGRAM_NAME_SIZE = 256
};
// The WM_CLASS every top-level window of the process gets: the program's
// name as the instance, and with its first letter in capitals as the class.
void X11ProgramClass(char instance[X11_PROGRAM_NAME_SIZE], char className[X11_PROGRAM_NAME_SIZE]);
// The program-specified place and size (WM_NORMAL_HINTS), so that a window
// manager puts the window where it was asked, (0, 0) included; for a window
// without a sizing frame, which the user cannot resize, that size is also its
// least and greatest.
void X11SetPlacementHints(LinuxWindow *window, int width, int height);
// A UTF8_STRING property from Windows-1252 text (read as Latin-1, which it
// is but for a few punctuation marks). 1 on success.
int X11SetTextProperty(LinuxWindow *window, const char *propertyName, LPCSTR text);
// Asks for a window-manager state (_NET_WM_STATE_*) before the window is
// first shown.
void X11AddWindowState(LinuxWindow *window, const char *stateName);

// A request to the window manager about `window` (EWMH: a client message of
// type `messageType` sent to the root window), with its four data words.
void X11AskWindowManager(LinuxWindow *window, const char *messageType, const long data[4]);
