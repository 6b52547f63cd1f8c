// The Wayland desktops through their XWayland (scripts/with-sway.sh
// --xwayland, with-weston.sh, with-mutter.sh): the toy is an X client of the
// compositor's X server, seen in the compositor's own captures, with a
// person's input through the compositor (desktop.h). What each compositor
// draws itself (a shadow, the pointer's image) counts as what lies beneath.
#include "desktop.h"
#include "desktop_driver.h"
#include "x_client.h"

#include <X11/Xlib.h>

#include <string.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

static const unsigned XWAYLAND_BACKGROUND = 0x305070; // the desktop scripts' solid background

static const DesktopKind *kind = nullptr; // QN_DESKTOP's compositor, read once

static ScreenPixels emptyDesktop; // the desktop before the toy, where not one colour
static WindowPlace toyAt;         // the toy's window when the last capture was taken
// The pointer-sized box the compositor drew the pointer's image in, in the
// last capture (empty where it drew none).
static int pointerLeft, pointerTop, pointerRight, pointerBottom;
// The same in the capture of the empty desktop, where the pointer was parked.
static int parkedLeft, parkedTop, parkedRight, parkedBottom;
static int pointerX, pointerY; // where the test's input put the pointer
static bool toyHadKeyboard = false;

static void FindThePointersImage(const ScreenPixels &screen);

static bool XWaylandPointerTo(int x, int y)
{
    DesktopPointerTo(x, y);
    pointerX = x;
    pointerY = y;
    return true;
}

// The compositor is ready before the toy starts: its output captured empty,
// the pointer's image away from where the toy shows. The toy is to speak X11
// even where it could speak Wayland itself.
static bool XWaylandStart(void)
{
    if (!kind || !TestDisplay())
        return false;
    LeaveWaylandToCaptures();
    toyHadKeyboard = false;
    XWaylandPointerTo(1240, 990);
    toyAt = WindowPlace{0, 0, 0, 0};
    parkedLeft = parkedTop = parkedRight = parkedBottom = 0;
    if (kind->solidBackground)
        return true;
    if (!CaptureSettledDesktop(&emptyDesktop, 60))
        return false;
    // Where the pointer goes later, the empty desktop's capture still shows
    // its image.
    FindThePointersImage(emptyDesktop);
    parkedLeft = pointerLeft, parkedTop = pointerTop;
    parkedRight = pointerRight, parkedBottom = pointerBottom;
    return true;
}

static void XWaylandStop(void) {}

static bool InToyWindow(int x, int y, int margin)
{
    return x >= toyAt.x - margin && x < toyAt.x + toyAt.width + margin && y >= toyAt.y - margin &&
           y < toyAt.y + toyAt.height + margin;
}

static bool XWaylandShowsBeneath(const DesktopPicture &picture, int x, int y)
{
    unsigned rgb = picture.At(x, y);
    unsigned beneath = kind->solidBackground ? XWAYLAND_BACKGROUND : emptyDesktop.At(x, y);
    if (kind->solidBackground ? rgb == beneath : WithinDither(rgb, beneath))
        return true;
    if ((x >= pointerLeft && x < pointerRight && y >= pointerTop && y < pointerBottom) ||
        (x >= parkedLeft && x < parkedRight && y >= parkedTop && y < parkedBottom))
        return true;
    // A shadow darkens the background round the window, and where a loaded
    // compositor showed the window a moment ago.
    int m = kind->shadowMargin;
    return m > 0 && ((InToyWindow(x, y, m) && !InToyWindow(x, y, 0)) || IsShadowOf(rgb, beneath));
}

// Where the compositor draws the pointer's image into its output (its idea of
// the pointer's place need not be the X server's), the pointer-sized box
// round the first of its white outside the toy's window.
static void FindThePointersImage(const ScreenPixels &screen)
{
    pointerLeft = pointerTop = pointerRight = pointerBottom = 0;
    if (!kind->drawsPointer)
        return;
    for (int y = 0; y < screen.height; y++)
        for (int x = 0; x < screen.width; x++)
            if (IsPointerWhite(screen.At(x, y)) && !InToyWindow(x, y, 0))
            {
                pointerLeft = x - 4, pointerTop = y - 4;
                pointerRight = x + POINTER_IMAGE_SIZE, pointerBottom = y + POINTER_IMAGE_SIZE;
                return;
            }
}

// The X server's place of the window is where the compositor shows it.
static bool XWaylandToyPlace(int *x, int *y)
{
    *x = toyAt.x;
    *y = toyAt.y;
    return toyAt.width > 0;
}

static bool XWaylandCapture(DesktopPicture *picture)
{
    Window toy = FindWindowOfClass("Quorblenimbol");
    toyAt = toy != None ? PlaceOf(toy) : WindowPlace{0, 0, 0, 0};
    ScreenPixels pixels = CaptureDesktop();
    FindThePointersImage(pixels);
    picture->width = pixels.width;
    picture->height = pixels.height;
    picture->rgb = std::move(pixels.rgb);
    return picture->width > 0;
}

// The compositor gives the toy's X window the keyboard once it has shown it.
static bool XWaylandHoldKey(const char *key, int ms)
{
    KeySym keysym = KeyForTheProgram(key, &toyHadKeyboard);
    if (keysym == NoSymbol)
        return false;
    DesktopKeyHold(keysym, ms);
    return true;
}

static bool XWaylandPointerBy(int dx, int dy)
{
    return XWaylandPointerTo(pointerX + dx, pointerY + dy);
}

static bool XWaylandLeftButton(bool down)
{
    DesktopButton(1, down);
    return true;
}

// A compositor that draws the pointer shows its image in the capture; one
// that does not (headless sway) shows XWayland's, which the X server tells.
static int XWaylandPointerPixels(int x, int y, unsigned rgb, int size)
{
    if (!kind->drawsPointer)
        return CursorPixelsOf(rgb, size);
    ScreenPixels screen = CaptureDesktop();
    int count = 0;
    for (int dy = 0; dy < size && y + dy < screen.height; dy++)
        for (int dx = 0; dx < size && x + dx < screen.width; dx++)
            count += screen.At(x + dx, y + dy) == rgb;
    return count;
}

static bool XWaylandCloseToy(void)
{
    Window toy = FindWindowOfClass("Quorblenimbol");
    if (toy == None)
        return false;
    CloseThroughDesktop(toy);
    return true;
}

const DesktopDriver *XWaylandDesktopDriver(void)
{
    static DesktopDriver d;
    kind = ThisDesktop();
    if (!kind || !kind->capturesOutput)
        return nullptr;
    d.name = kind->name;
    d.showsBeneath = XWaylandShowsBeneath;
    d.toyPlace = XWaylandToyPlace;
    d.framesWhole = true;
    d.movedWindowHearsThePointer = true;
    d.followsTheWindowsMoves = kind->movesHonoured;
    // weston does not give an X window the keys back when the window above
    // it goes, whatever the window asks.
    d.keysComeBackAfterTheBox = strcmp(kind->name, "weston") != 0;
    // mutter 48 through XWayland 24.1 showed no figure at all for a region
    // of thousands of rectangles (measured; the cause is not known yet).
    d.showsRegionsOfThousands = strcmp(kind->name, "mutter") != 0;
    d.start = XWaylandStart;
    d.stop = XWaylandStop;
    d.capture = XWaylandCapture;
    d.holdKey = XWaylandHoldKey;
    d.pointerTo = XWaylandPointerTo;
    d.pointerBy = XWaylandPointerBy;
    d.leftButton = XWaylandLeftButton;
    // weston's capture shows its own arrow where it last had the pointer,
    // not the image at the place the test's input put it, and XWayland
    // there never shows the toy's: no reading of the pointer here.
    d.pointerPixels = strcmp(kind->name, "weston") == 0 ? nullptr : XWaylandPointerPixels;
    d.boxShows = WaitForMessageBox;
    d.closeToy = XWaylandCloseToy;
    d.askStateUntilUndone = AskProgramStateUntilUndone;
    return &d;
}
