// The Wayland desktops the toy runs on natively (scripts/with-sway.sh,
// scripts/with-labwc.sh): no X server, a click target filling the output
// beneath the toy, grim's captures, a virtual pointer and wtype's keyboards
// on the seat.
#include "desktop_driver.h"

#include "support/wayland/screen_capture.h"
#include "support/wayland/sway_tree.h"
#include "support/wayland/wayland_clients.h"

#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

// The seat has a keyboard all the run (wtype's, held), as a person's desk
// has: each key's own wtype run then adds none and takes none away. The
// pointer is a device of the seat, so that motion with the button held
// reaches the toy as a mouse's does.
static WaylandClient *heldKeyboard = nullptr;
static WaylandClient *pointer = nullptr;
static WaylandClient *clickTarget = nullptr;

static void WaylandStop(void)
{
    delete clickTarget;
    delete pointer;
    delete heldKeyboard;
    clickTarget = pointer = heldKeyboard = nullptr;
}

// The pointer first: the click target is ready once it has the seat's.
static bool WaylandStart(void)
{
    if (getenv("DISPLAY"))
        return false; // the desktop must offer no X server to fall back on
    heldKeyboard = new WaylandClient;
    pointer = new WaylandClient;
    clickTarget = new WaylandClient;
    return StartHeldKeyboard(heldKeyboard) && StartVirtualPointer(pointer) &&
           StartClickTarget(clickTarget, CLICK_TARGET_COLOUR, nullptr, nullptr);
}

static bool WaylandShowsBeneath(const DesktopPicture &picture, int x, int y)
{
    return picture.At(x, y) == CLICK_TARGET_COLOUR;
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

static bool WaylandPointerTo(int x, int y)
{
    char to[64];
    snprintf(to, sizeof to, "to %d %d 1280 1024", x, y);
    return VirtualPointerCommand(pointer, to);
}

static bool WaylandPointerBy(int dx, int dy)
{
    return VirtualPointerCommand(pointer, "move " + std::to_string(dx) + " " + std::to_string(dy));
}

static bool WaylandLeftButton(bool down)
{
    return VirtualPointerCommand(pointer, down ? "press" : "release");
}

// The click target fills the output from its top-left: its coordinates are
// the screen's.
static bool WaylandNextPressBeneath(double seconds, int *x, int *y)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    PointerButtonReport report;
    do
    {
        std::chrono::duration<double> left = end - std::chrono::steady_clock::now();
        if (!clickTarget->NextButton(left.count(), &report))
            return false;
    } while (!report.pressed);
    *x = report.x;
    *y = report.y;
    return true;
}

// The compositor draws the pointer's image into a capture that asks for it.
static int WaylandPointerPixels(int x, int y, unsigned rgb, int size)
{
    ScreenCapture capture;
    if (!CaptureScreenWithCursor(&capture))
        return -1;
    int count = 0;
    for (int dy = 0; dy < size && y + dy < capture.height; dy++)
        for (int dx = 0; dx < size && x + dx < capture.width; dx++)
            count += CapturePixel(capture, x + dx, y + dy) == rgb;
    return count;
}

// What reaches beyond the toy's box at the top-left, where nothing else shows.
static long PixelsBeyondTheToysBox(const DesktopPicture &picture)
{
    long beyond = 0;
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++)
            beyond += (x >= TOY_WINDOW_WIDTH || y >= TOY_WINDOW_HEIGHT) &&
                      picture.At(x, y) != CLICK_TARGET_COLOUR;
    return beyond;
}

// sway's tree names the box: a window of the toy's app id, titled "Error".
// Elsewhere the captures show it: a window of its own, placed by the
// compositor, beyond the toy's box. Neither shows its text to a test.
static bool WaylandBoxShows(bool shown, double seconds, std::string *)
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

static bool WaylandReplugPointer(void)
{
    delete pointer;
    pointer = new WaylandClient;
    return StartVirtualPointer(pointer);
}

static DesktopDriver WaylandDriver(const char *name)
{
    DesktopDriver d;
    d.name = name;
    d.showsBeneath = WaylandShowsBeneath;
    d.framesWhole = true;
    d.movedWindowHearsThePointer = true;
    d.followsTheWindowsMoves = true;
    d.keysComeBackAfterTheBox = true;
    d.start = WaylandStart;
    d.stop = WaylandStop;
    d.capture = WaylandCapture;
    d.holdKey = WaylandHoldKey;
    d.pointerTo = WaylandPointerTo;
    d.pointerBy = WaylandPointerBy;
    d.leftButton = WaylandLeftButton;
    d.nextPressBeneath = WaylandNextPressBeneath;
    d.pointerPixels = WaylandPointerPixels;
    d.boxShows = WaylandBoxShows;
    d.closeToy = WaylandCloseToy;
    d.replugPointer = WaylandReplugPointer;
    return d;
}

static DesktopDriver WithoutAClose(DesktopDriver driver)
{
    driver.closeToy = nullptr;
    return driver;
}

const DesktopDriver SWAY_DESKTOP_DRIVER = WaylandDriver("sway");
// On labwc Alt+F4 does not end the run (its default key bindings keep
// Alt+F4 for its own Close, which closes windows, not layer surfaces): a
// person there has no close of the toy's but Esc.
const DesktopDriver LABWC_DESKTOP_DRIVER = WithoutAClose(WaylandDriver("labwc"));
