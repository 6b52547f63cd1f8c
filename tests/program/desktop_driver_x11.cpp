// The plain X server (Xvfb, no window manager): a green window under the
// toy's, XTest's keyboard, the root window's pixels.
#include "desktop_driver.h"
#include "x_client.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

static Window beneathWindow = None;
static bool toyHadKeyboard = false;

static const unsigned X11_BENEATH = 0x00FF00;

static bool X11Start(void)
{
    if (!TestDisplay())
        return false;
    toyHadKeyboard = false;
    beneathWindow = CreatePlainWindow(0, 0, 1280, 1024, X11_BENEATH);
    return beneathWindow != None;
}

static void X11Stop(void)
{
    if (beneathWindow != None)
        XDestroyWindow(TestDisplay(), beneathWindow);
    XSync(TestDisplay(), False);
    beneathWindow = None;
}

static bool X11Capture(DesktopPicture *picture)
{
    Screen *screen = DefaultScreenOfDisplay(TestDisplay());
    ScreenPixels pixels = GrabScreen(0, 0, WidthOfScreen(screen), HeightOfScreen(screen));
    picture->width = pixels.width;
    picture->height = pixels.height;
    picture->rgb = pixels.rgb;
    return pixels.width > 0;
}

// The toy's window takes the keyboard once the server has mapped it, which
// can come after its first frames: keys sent before it has it are lost. (Once
// it had it, the keys go where the program leaves them: to its box, then back.)
static bool X11HoldKey(const char *key, int ms)
{
    KeySym keysym = XStringToKeysym(key);
    if (keysym == NoSymbol)
        return false;
    if (!toyHadKeyboard &&
        !WaitFor([] { return FocusedWindow() == FindWindowOfClass("Quorblenimbol"); }, 60))
        return false;
    toyHadKeyboard = true;
    FakeKey(keysym, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    FakeKey(keysym, false);
    return true;
}

static bool X11BoxShows(bool shown, double seconds)
{
    return WaitFor([shown] { return (FindMessageBox(nullptr) != None) == shown; }, seconds);
}

// What a window manager sends for its close box.
static bool X11CloseToy(void)
{
    Window toy = FindWindowOfClass("Quorblenimbol");
    if (toy == None)
        return false;
    SendDeleteWindow(toy);
    return true;
}

const DesktopDriver X11_DESKTOP_DRIVER = {"x11",      X11_BENEATH, false,       X11Start,   X11Stop,
                                          X11Capture, X11HoldKey,  X11BoxShows, X11CloseToy};
