// Questions a test asks the X server about windows, on whichever connection
// it passes: the layer's own (in-process tests) or the tests' own client
// (tests that drive the program from outside).
#pragma once
#include <X11/Xlib.h>

#include <string>
#include <vector>

// The text of an 8-bit property (STRING, UTF8_STRING); empty when the
// window lacks it or it holds something else.
std::string ReadWindowText(Display *display, Window window, const char *name);
// The items of a 32-bit property (CARDINAL, ATOM, ...); empty likewise.
std::vector<long> ReadWindowLongs(Display *display, Window window, const char *name);
// Whether the window carries the property at all, empty or not.
int WindowHasProperty(Display *display, Window window, const char *name);

// The root window's children, bottom of the stack first; with viewableOnly
// only those mapped and shown.
std::vector<Window> TopLevelWindows(Display *display, int viewableOnly);
// The topmost top-level window that carries the property `name` (the layer's
// message boxes carry their text in _QN_MESSAGE_TEXT); 0 for none.
Window FindTopLevelWithProperty(Display *display, const char *name, int viewableOnly);

// The window manager's close box: a WM_PROTOCOLS message with
// WM_DELETE_WINDOW sent to the window.
void SendCloseRequest(Display *display, Window window);
