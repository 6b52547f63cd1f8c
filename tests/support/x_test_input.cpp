/*
 * Sends key, motion and button events through XTest, each followed by an XSync that returns once
 * the server has processed the request.
 */
#include "x_test_input.h"

#include <X11/extensions/XTest.h>

int FakeKeyEvent(Display *display, KeySym keysym, int press)
{
    // Only a keycode is sent, no modifiers: for a shifted symbol the test must hold Shift itself.
    KeyCode code = XKeysymToKeycode(display, keysym);
    if (!code)
        return 0;
    XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
    XSync(display, False);
    return 1;
}

void FakePointerMotion(Display *display, int x, int y)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
}

void FakeButtonEvent(Display *display, unsigned button, int press)
{
    XTestFakeButtonEvent(display, button, press ? True : False, CurrentTime);
    XSync(display, False);
}
