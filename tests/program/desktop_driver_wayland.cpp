// The Wayland desktops the toy runs on natively (scripts/with-sway.sh,
// scripts/with-labwc.sh): no X server, the desktop's own background beneath,
// grim's captures, wtype's keyboards on the seat.
#include "desktop_driver.h"

#include "support/wayland/screen_capture.h"
#include "support/wayland/sway_tree.h"
#include "support/wayland/wayland_clients.h"

#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

// The desktop scripts' background, as grim captures it.
static const unsigned WAYLAND_BENEATH = 0x305070;

// The seat has a keyboard all the run (wtype's, held), as a person's desk
// has: each key's own wtype run then adds none and takes none away.
static WaylandClient *heldKeyboard = nullptr;

static bool WaylandStart(void)
{
    if (getenv("DISPLAY"))
        return false; // the desktop must offer no X server to fall back on
    heldKeyboard = new WaylandClient;
    return StartHeldKeyboard(heldKeyboard);
}

static void WaylandStop(void)
{
    delete heldKeyboard;
    heldKeyboard = nullptr;
}

static bool WaylandCapture(DesktopPicture *picture)
{
    ScreenCapture capture;
    if (!CaptureScreen(&capture))
        return false;
    picture->width = capture.width;
    picture->height = capture.height;
    picture->rgb.resize((size_t)capture.width * capture.height);
    for (int y = 0; y < capture.height; y++)
        for (int x = 0; x < capture.width; x++)
            picture->rgb[(size_t)y * capture.width + x] = CapturePixel(capture, x, y);
    return true;
}

// Each wtype run is a keyboard of its own, with its own keymap.
static bool WaylandHoldKey(const char *key, int ms)
{
    std::string command =
        std::string("wtype -P ") + key + " -s " + std::to_string(ms) + " -p " + key;
    return system(command.c_str()) == 0;
}

// What reaches beyond the toy's box at the top-left, where nothing else shows.
static long PixelsBeyondTheToysBox(const DesktopPicture &picture)
{
    long beyond = 0;
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++)
            beyond += (x >= TOY_WINDOW_WIDTH || y >= TOY_WINDOW_HEIGHT) &&
                      picture.At(x, y) != WAYLAND_BENEATH;
    return beyond;
}

// sway's tree names the box: a window of the toy's app id, titled "Error".
// Elsewhere the captures show it: a window of its own, placed by the
// compositor, beyond the toy's box.
static bool WaylandBoxShows(bool shown, double seconds)
{
    if (getenv("SWAYSOCK"))
    {
        if (!shown)
            return WaitForNoSwayWindow("quorblenimbol", seconds);
        SwayWindow box = {};
        return WaitForSwayWindow("quorblenimbol", seconds, &box) && box.title == "Error";
    }
    const long BOX_PIXELS_LEAST = 2000; // a box of text and a button
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do
    {
        DesktopPicture picture;
        if (!WaylandCapture(&picture))
            return false;
        long beyond = PixelsBeyondTheToysBox(picture);
        if (shown ? beyond >= BOX_PIXELS_LEAST : beyond == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// A layer surface has no close of the desktop's: a person closes it with
// Alt+F4, as on Windows (platform/PORTING.md).
static bool WaylandCloseToy(void)
{
    return system("wtype -M alt -P F4 -s 200 -p F4 -m alt") == 0;
}

const DesktopDriver SWAY_DESKTOP_DRIVER = {"sway",         WAYLAND_BENEATH, true,
                                           WaylandStart,   WaylandStop,     WaylandCapture,
                                           WaylandHoldKey, WaylandBoxShows, WaylandCloseToy};
// On labwc Alt+F4 does not end the run (its default key bindings keep
// Alt+F4 for its own Close, which closes windows, not layer surfaces): a
// person there has no close of the toy's but Esc.
const DesktopDriver LABWC_DESKTOP_DRIVER = {"labwc",        WAYLAND_BENEATH, true,
                                            WaylandStart,   WaylandStop,     WaylandCapture,
                                            WaylandHoldKey, WaylandBoxShows, nullptr};
