// Real input on an X server through XTest, as a user's keyboard and mouse
// give it. Each call waits for the server to take the event, so that what the
// test reads next already follows from it.
#pragma once
#include <X11/Xlib.h>

// A press (press 1) or release of the key that makes `keysym`. 0, sending
// nothing, when the keyboard has no such key.
int FakeKeyEvent(Display *display, KeySym keysym, int press);
// The pointer to (x, y) on the display's default screen.
void FakePointerMotion(Display *display, int x, int y);
// A press (press 1) or release of a pointer button.
void FakeButtonEvent(Display *display, unsigned button, int press);
