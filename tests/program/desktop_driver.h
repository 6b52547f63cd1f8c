// What the end-to-end table needs of a desktop, one record a desktop: how to
// make it ready for the toy, what it shows (its own capture), and a person's
// keys. The table's behaviours are written once against this record; a new
// desktop is one more record (desktop_driver.cpp lists them).
#pragma once
#include <string>
#include <vector>

// The whole screen as the desktop shows it, 0xRRGGBB a pixel, rows top down.
struct DesktopPicture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned> rgb;
    unsigned At(int x, int y) const
    {
        return rgb[(size_t)y * width + x];
    }
};

struct DesktopDriver
{
    const char *name = nullptr; // the row's name: QN_DESKTOP's value, "x11", "wine"
    // Whether the pixel at (x, y) of a capture shows what lies beneath the
    // toy (the desktop's own drawing counted in: a shadow, the pointer).
    bool (*showsBeneath)(const DesktopPicture &picture, int x, int y) = nullptr;
    // Where the desktop shows the toy's window's top-left now; null where
    // it cannot be asked (the table then holds it at the screen's top-left,
    // where the toy puts it, or where a drag took it).
    bool (*toyPlace)(int *x, int *y) = nullptr;
    // Whether a capture shows one frame's region and picture together (a
    // compositor composes them at once). A plain X server takes the shape
    // and the picture as two requests, and a capture can fall between.
    bool framesWhole = false;
    // Whether a window moved under a still pointer hears the pointer there,
    // as Windows tells it with a WM_MOUSEMOVE. Wine does not: there every
    // other step of a drag only anchors.
    bool movedWindowHearsThePointer = false;
    // Whether the keys come back to the toy when its box goes, as Windows
    // gives them back to the box's owner; where not, a person clicks the
    // figure first (weston through XWayland: PORTING.md).
    bool keysComeBackAfterTheBox = false;
    // Whether the desktop shows a window whose region has thousands of
    // rectangles.
    bool showsRegionsOfThousands = true;
    // Whether the desktop follows the window's own moves (a drag shows on
    // the screen); sway and weston keep an XWayland window where they put it.
    bool followsTheWindowsMoves = false;
    // Made ready before the toy starts: a window beneath that hears clicks,
    // a pointer and a keyboard on the seat; false when the desktop cannot be
    // driven here.
    bool (*start)(void) = nullptr;
    void (*stop)(void) = nullptr;
    bool (*capture)(DesktopPicture *picture) = nullptr;
    // A key by its keysym name ("2", "p", "Escape", "Return") pressed,
    // held for `ms` and released, as a person's keyboard sends it.
    bool (*holdKey)(const char *key, int ms) = nullptr;
    // A person's mouse: put at (x, y) of the screen, moved by one device
    // step, its left button pressed or released.
    bool (*pointerTo)(int x, int y) = nullptr;
    bool (*pointerBy)(int dx, int dy) = nullptr;
    bool (*leftButton)(bool down) = nullptr;
    // The next press of a button that reached the window beneath within
    // `seconds`, and where (screen coordinates); null where the desktop has
    // no window beneath that tells.
    bool (*nextPressBeneath)(double seconds, int *x, int *y) = nullptr;
    // How many pixels of the pointer's image, as the desktop shows it at
    // (x, y), are `rgb`, in the `size`-square from there; null where the
    // test cannot read it.
    int (*pointerPixels)(int x, int y, unsigned rgb, int size) = nullptr;
    // The toy's message box shown (`shown`) or gone within `seconds`; its
    // text in *text where the desktop lets it be read (else left empty).
    bool (*boxShows)(bool shown, double seconds, std::string *text) = nullptr;
    // The desktop's own close of the toy's window, as a person asks for it;
    // null where a person has none there.
    bool (*closeToy)(void) = nullptr;
    // What a taskbar or a shortcut key sends to make the toy's window full
    // screen (`full`) or maximised, then the wait until the window holds
    // that state no more; false when it still did after `seconds`. Null
    // where the desktop has no such state for the toy (no manager; a layer
    // surface).
    bool (*askStateUntilUndone)(bool full, double seconds) = nullptr;
    // The seat's pointing device unplugged and another plugged in; null
    // where the desktop's pointer cannot be.
    bool (*replugPointer)(void) = nullptr;
};

// The desktop the test runs on: QN_DESKTOP's record (through XWayland where
// the compositor offers an X display, DISPLAY), or where QN_DESKTOP is unset the
// plain X server's (Wine's when the program driven is the Windows build
// under Wine); null for a desktop no record describes.
const DesktopDriver *ThisDesktopDriver(void);

// The drivers, by window system (desktop_driver_x11.cpp, _wayland.cpp,
// _xwayland.cpp).
extern const DesktopDriver X11_DESKTOP_DRIVER;
// Under real X window managers the tests start (window_manager.h).
enum
{
    X11_MANAGERS = 3
};
extern const DesktopDriver X11_MANAGED_DESKTOP_DRIVERS[X11_MANAGERS];
extern const DesktopDriver SWAY_DESKTOP_DRIVER;
extern const DesktopDriver LABWC_DESKTOP_DRIVER;
extern const DesktopDriver WINE_DESKTOP_DRIVER;
// The Wayland desktop QN_DESKTOP names, through its XWayland (its record
// follows what desktop.h knows of that compositor); null where the test
// cannot capture its output.
const DesktopDriver *XWaylandDesktopDriver(void);

// The toy's window: its size, at the screen's top-left corner.
enum
{
    TOY_WINDOW_WIDTH = 640,
    TOY_WINDOW_HEIGHT = 480
};
