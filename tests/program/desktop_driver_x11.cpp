// The X server (Xvfb), with no window manager or under a real one, with the
// toy itself or the Windows build under Wine: a green window under the toy's
// that hears clicks (under a manager its desktop window), XTest's keyboard
// and pointer, the root window's pixels and the server's own pointer image.
#include "desktop_driver.h"
#include "window_manager.h"
#include "x_client.h"

#include <X11/Xlib.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

static Window beneathWindow = None;
static WindowManager *manager = nullptr;
// Under a manager: one byte a pixel of the last capture, 1 where the
// manager's own window (a panel, a dock) shows.
static std::vector<unsigned char> managersOwn;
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
    delete manager;
    manager = nullptr;
    managersOwn.clear();
}

static bool X11ShowsBeneath(const DesktopPicture &picture, int x, int y)
{
    size_t at = (size_t)y * picture.width + x;
    return picture.rgb[at] == X11_BENEATH || (at < managersOwn.size() && managersOwn[at]);
}

// The server knows where the window is.
static bool X11ToyPlace(int *x, int *y)
{
    Window toy = FindWindowOfClass("Quorblenimbol");
    if (toy == None)
        return false;
    WindowPlace place = PlaceOf(toy);
    *x = place.x;
    *y = place.y;
    return true;
}

static bool X11Capture(DesktopPicture *picture)
{
    Screen *screen = DefaultScreenOfDisplay(TestDisplay());
    ScreenPixels pixels = GrabScreen(0, 0, WidthOfScreen(screen), HeightOfScreen(screen));
    picture->width = pixels.width;
    picture->height = pixels.height;
    picture->rgb = std::move(pixels.rgb);
    return picture->width > 0;
}

static bool X11HoldKey(const char *key, int ms)
{
    KeySym keysym = KeyForTheProgram(key, &toyHadKeyboard);
    if (keysym == NoSymbol)
        return false;
    FakeKey(keysym, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    FakeKey(keysym, false);
    return true;
}

// The manager QN_DESKTOP names, as WindowManager knows it ("mutter-x11" is
// mutter as the X11 manager), then its desktop window, green.
static bool ManagedStart(void)
{
    const char *row = getenv("QN_DESKTOP");
    std::string name = row ? row : "";
    manager = new WindowManager(name == "mutter-x11" ? "mutter" : name);
    toyHadKeyboard = false;
    return manager->Ready() && (beneathWindow = CreateDesktopWindow(X11_BENEATH)) != None;
}

// The top-level windows bottom to top, each over those below: what shows of
// one that is neither the desktop window nor holds the toy or its box is the
// manager's own.
static void MarkTheManagersOwn(int width, int height)
{
    managersOwn.assign((size_t)width * height, 0);
    for (Window top : MappedTopLevelWindows())
    {
        WindowPlace at = PlaceOf(top);
        unsigned char own = top != beneathWindow && !HoldsTheProgram(top);
        for (int y = std::max(0, at.y); y < std::min(height, at.y + at.height); y++)
            for (int x = std::max(0, at.x); x < std::min(width, at.x + at.width); x++)
                managersOwn[(size_t)y * width + x] = own;
    }
}

static bool ManagedCapture(DesktopPicture *picture)
{
    if (!X11Capture(picture))
        return false;
    MarkTheManagersOwn(picture->width, picture->height);
    return true;
}

static bool X11PointerTo(int x, int y)
{
    FakePointerTo(x, y);
    return true;
}

static bool X11PointerBy(int dx, int dy)
{
    Window root, child;
    int x, y, windowX, windowY;
    unsigned buttons;
    if (!XQueryPointer(TestDisplay(), DefaultRootWindow(TestDisplay()), &root, &child, &x, &y,
                       &windowX, &windowY, &buttons))
        return false;
    FakePointerTo(x + dx, y + dy);
    return true;
}

static bool X11LeftButton(bool down)
{
    FakeButton(1, down);
    return true;
}

// The window beneath lies at the screen's top-left: its coordinates are the
// screen's.
static bool X11NextPressBeneath(double seconds, int *x, int *y)
{
    XEvent event;
    bool heard = WaitFor(
        [&]
        {
            XSync(TestDisplay(), False);
            return XCheckTypedWindowEvent(TestDisplay(), beneathWindow, ButtonPress, &event) != 0;
        },
        seconds);
    if (heard)
    {
        *x = event.xbutton.x;
        *y = event.xbutton.y;
    }
    return heard;
}

// The server's pointer image is the one it shows at the pointer, wherever
// that is.
static int X11PointerPixels(int, int, unsigned rgb, int size)
{
    return CursorPixelsOf(rgb, size);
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

static DesktopDriver X11Driver(const char *name, bool movedWindowHearsThePointer)
{
    DesktopDriver d;
    d.name = name;
    d.showsBeneath = X11ShowsBeneath;
    d.toyPlace = X11ToyPlace;
    d.framesWhole = false;
    d.movedWindowHearsThePointer = movedWindowHearsThePointer;
    d.followsTheWindowsMoves = true;
    d.keysComeBackAfterTheBox = true;
    d.start = X11Start;
    d.stop = X11Stop;
    d.capture = X11Capture;
    d.holdKey = X11HoldKey;
    d.pointerTo = X11PointerTo;
    d.pointerBy = X11PointerBy;
    d.leftButton = X11LeftButton;
    d.nextPressBeneath = X11NextPressBeneath;
    d.pointerPixels = X11PointerPixels;
    d.boxShows = WaitForMessageBox;
    d.closeToy = X11CloseToy;
    return d;
}

static DesktopDriver UnderAManager(const char *name)
{
    DesktopDriver d = X11Driver(name, true);
    d.start = ManagedStart;
    d.capture = ManagedCapture;
    d.askStateUntilUndone = AskProgramStateUntilUndone;
    return d;
}

const DesktopDriver X11_DESKTOP_DRIVER = X11Driver("x11", true);
// openbox 3.6 left the desktop window unmapped in most runs, fluxbox 1.3
// passed no click beside the figure to it, and xfwm4 4.18 once held back a
// click on it after a click on the figure for a minute: no rows of theirs yet.
const DesktopDriver X11_MANAGED_DESKTOP_DRIVERS[X11_MANAGERS] = {
    UnderAManager("icewm"), UnderAManager("kwin_x11"), UnderAManager("mutter-x11")};
// The same server and input with the Windows build under Wine
// (tests/wine/run-e2e.sh), which tells no window that moved under the pointer.
const DesktopDriver WINE_DESKTOP_DRIVER = X11Driver("wine", false);
