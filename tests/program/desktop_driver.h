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
    const char *name; // QN_DESKTOP's value for it; "x11" for a plain X server
    unsigned beneath; // the colour every pixel not of the toy's shows
    // Whether a capture shows one frame's region and picture together (a
    // compositor composes them at once). A plain X server takes the shape
    // and the picture as two requests, and a capture can fall between.
    bool framesWhole;
    // Whether a window moved under a still pointer hears the pointer there,
    // as Windows tells it with a WM_MOUSEMOVE. Wine does not: there every
    // other step of a drag only anchors.
    bool movedWindowHearsThePointer;
    // Made ready before the toy starts: a window beneath that hears clicks,
    // a pointer and a keyboard on the seat; false when the desktop cannot be
    // driven here.
    bool (*start)(void);
    void (*stop)(void);
    bool (*capture)(DesktopPicture *picture);
    // A key by its keysym name ("2", "p", "Escape", "Return") pressed,
    // held for `ms` and released, as a person's keyboard sends it.
    bool (*holdKey)(const char *key, int ms);
    // A person's mouse: put at (x, y) of the screen, moved by one device
    // step, its left button pressed or released.
    bool (*pointerTo)(int x, int y);
    bool (*pointerBy)(int dx, int dy);
    bool (*leftButton)(bool down);
    // The next press of a button that reached the window beneath within
    // `seconds`, and where (screen coordinates).
    bool (*nextPressBeneath)(double seconds, int *x, int *y);
    // How many pixels of the pointer's image, as the desktop shows it at
    // (x, y), are `rgb`, in the `size`-square from there.
    int (*pointerPixels)(int x, int y, unsigned rgb, int size);
    // The toy's message box shown (`shown`) or gone within `seconds`; its
    // text in *text where the desktop lets it be read (else left empty).
    bool (*boxShows)(bool shown, double seconds, std::string *text);
    // The desktop's own close of the toy's window, as a person asks for it;
    // null where a person has none there.
    bool (*closeToy)(void);
    // The seat's pointing device unplugged and another plugged in; null
    // where the desktop's pointer cannot be.
    bool (*replugPointer)(void);
};

// The desktop the test runs on: QN_DESKTOP's record, or where QN_DESKTOP is
// unset the plain X server's (Wine's when the program driven is the Windows
// build under Wine); null for a desktop no record describes.
const DesktopDriver *ThisDesktopDriver(void);

// The drivers, by window system (desktop_driver_x11.cpp, _wayland.cpp).
extern const DesktopDriver X11_DESKTOP_DRIVER;
extern const DesktopDriver SWAY_DESKTOP_DRIVER;
extern const DesktopDriver LABWC_DESKTOP_DRIVER;
extern const DesktopDriver WINE_DESKTOP_DRIVER;

// The toy's window: its size, at the screen's top-left corner.
enum
{
    TOY_WINDOW_WIDTH = 640,
    TOY_WINDOW_HEIGHT = 480
};
