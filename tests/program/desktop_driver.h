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
    // Made ready before the toy starts (a keyboard device for the seat, the
    // window beneath); false when the desktop cannot be driven here.
    bool (*start)(void);
    void (*stop)(void);
    bool (*capture)(DesktopPicture *picture);
    // A key by its keysym name ("2", "p", "Escape", "Return") pressed,
    // held for `ms` and released, as a person's keyboard sends it.
    bool (*holdKey)(const char *key, int ms);
    // The toy's message box shown (`shown`) or gone within `seconds`.
    bool (*boxShows)(bool shown, double seconds);
    // The desktop's own close of the toy's window, as a person asks for it;
    // null where a person has none there.
    bool (*closeToy)(void);
};

// The desktop the test runs on: QN_DESKTOP's record, or the plain X server's
// where QN_DESKTOP is unset; null for a desktop no record describes.
const DesktopDriver *ThisDesktopDriver(void);

// The drivers, by window system (desktop_driver_x11.cpp, _wayland.cpp).
extern const DesktopDriver X11_DESKTOP_DRIVER;
extern const DesktopDriver SWAY_DESKTOP_DRIVER;
extern const DesktopDriver LABWC_DESKTOP_DRIVER;

// The toy's window: its size, at the screen's top-left corner.
enum
{
    TOY_WINDOW_WIDTH = 640,
    TOY_WINDOW_HEIGHT = 480
};
