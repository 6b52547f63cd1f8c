/*
 * Looks at and drives the program from outside, as an ordinary X client sharing one connection
 * that TestDisplay opens on first use. Searches start from the mapped top-level windows and
 * descend through a window manager's frames; under Wine they match the executable's class instead.
 * X events and window managers answer in their own time, so the waiting functions poll a query
 * through WaitFor until it holds or the time is up. Shapes and pixels are copied into plain
 * structures, which stay valid after the window changes or goes. Several queries that must
 * describe one moment belong inside WithServerGrabbed.
 */
#include "x_client.h"

#include "support/command_output.h"
#include "support/x_test_input.h"
#include "support/x_window_queries.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <thread>

// A window can vanish between being listed and being queried. Xlib's default handler would end the
// test process on the resulting BadWindow; with this one the failed call returns zero or null, and
// the callers test for that.
static int IgnoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

// Returns null while no server can be reached, and tries again on the next call. As the connection
// is shared, so is its event queue: an event one function takes out is gone for the others.
Display *TestDisplay(void)
{
    static Display *display = nullptr;
    if (!display)
    {
        display = XOpenDisplay(nullptr);
        // The handler belongs to the process, not to this connection, so it covers other displays
        // opened here too.
        XSetErrorHandler(IgnoreErrors);
    }
    return display;
}

// The condition is tested before the clock, so it runs at least once even with zero seconds. A
// slow condition can carry the call past its deadline, as time is looked at only between tests.
bool WaitFor(const std::function<bool()> &done, double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// ---- Windows ----------------------------------------------------------------

std::vector<Window> MappedTopLevelWindows(void)
{
    return TopLevelWindows(TestDisplay(), 1);
}

// The class is the second string of WM_CLASS. A window without the property, or one already gone,
// gives an empty string.
std::string ClassOf(Window window)
{
    XClassHint hint = {nullptr, nullptr};
    std::string name;
    if (XGetClassHint(TestDisplay(), window, &hint))
    {
        name = hint.res_class ? hint.res_class : "";
        // Xlib allocates both strings for the caller, so the unused instance name has to be
        // released as well.
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return name;
}

std::string TitleOf(Window window)
{
    return ReadWindowText(TestDisplay(), window, "WM_NAME");
}

std::vector<long> LongProperty(Window window, const char *name)
{
    return ReadWindowLongs(TestDisplay(), window, name);
}

// ---- The program under Wine -------------------------------------------------

// With QN_E2E_WINE set, the program is the Windows build run by Wine
// (scripts/test-windows.sh). Wine names every X window of a process after its
// executable, draws a message box's text instead of naming it in a property
// (QN_E2E_BOX_TEXT names a Windows helper that reads it), and leaves the
// keyboard focus to the window manager, which the test's display lacks; the
// client makes up for each of these.
bool UnderWine(void)
{
    const char *value = getenv("QN_E2E_WINE");
    return value && *value && strcmp(value, "0") != 0;
}

static const char *const WINE_PROGRAM_CLASS = "quorblenimbol.exe";
static const char *const MESSAGE_BOX_TITLE = "Error";

// Under Wine the main window and the message box have the same class; having an owner
// (WM_TRANSIENT_FOR) is what tells the box from the main window.
static bool IsTransient(Window window)
{
    Window owner = None;
    return XGetTransientForHint(TestDisplay(), window, &owner) && owner != None;
}

// The text of the open box, as the helper reads it inside Wine.
static std::string WineMessageBoxText(void)
{
    const char *helper = getenv("QN_E2E_BOX_TEXT");
    return helper && *helper ? RunCommandOutput(helper, nullptr) : std::string();
}

// The program's message box under Wine: its dialog, titled as the box is.
static Window FindWineMessageBox(void)
{
    for (Window w : MappedTopLevelWindows())
        if (ClassOf(w) == WINE_PROGRAM_CLASS && IsTransient(w) && TitleOf(w) == MESSAGE_BOX_TITLE)
            return w;
    return None;
}

// As a window manager would: the keyboard goes to the box while one is open,
// else to the program's window.
static void GiveWineProgramTheKeyboard(void)
{
    Window target = FindWineMessageBox();
    if (target == None)
        target = FindWindowOfClass(WINE_PROGRAM_CLASS);
    if (target == None)
        return;
    Display *d = TestDisplay();
    Window focus;
    int revert;
    XGetInputFocus(d, &focus, &revert);
    // Returning here spares the pause below when the focus is already right, which matters as this
    // runs before each key event and on each poll of FocusedWindow.
    if (focus == target)
        return;
    XSetInputFocus(d, target, RevertToParent, CurrentTime);
    // The sync gets the focus change carried out by the server; the pause after it leaves the
    // program time to handle the focus event before a key follows.
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// ---- Finding windows --------------------------------------------------------

// The first window at or below `window`, `levels` deep, that `is`: a window
// manager puts each client into a frame of its own, a level or two down.
static Window WindowWithin(Window window, int levels, const std::function<bool(Window)> &is)
{
    // The window itself is tested before its children, so levels 0 tests just this one and 3
    // reaches down to great-grandchildren. The first match in depth-first order wins.
    if (is(window))
        return window;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (levels > 0 && XQueryTree(TestDisplay(), window, &root, &parent, &children, &count))
        for (unsigned i = 0; i < count && found == None; i++)
            found = WindowWithin(children[i], levels - 1, is);
    // The child list is Xlib's allocation and is released whether or not a match ended the loop.
    // It is still null if the depth ran out and no query was made.
    if (children)
        XFree(children);
    return found;
}

static Window WindowOfClassIn(Window window, const char *className, int levels)
{
    auto ofClass = [className](Window w) { return ClassOf(w) == className; };
    return WindowWithin(window, levels, ofClass);
}

// Under Wine the class asked for is ignored: the first top-level window of the executable's class
// without an owner is taken, and no frames are searched. Otherwise the result is the client window
// itself, not the manager's frame round it, so its size and properties are the program's own.
Window FindWindowOfClass(const char *className)
{
    bool wine = UnderWine();
    for (Window w : MappedTopLevelWindows())
    {
        if (wine && ClassOf(w) == WINE_PROGRAM_CLASS && !IsTransient(w))
            return w;
        Window found = wine ? None : WindowOfClassIn(w, className, 3);
        if (found != None)
            return found;
    }
    return None;
}

static bool CarriesMessageText(Window window)
{
    return WindowHasProperty(TestDisplay(), window, "_QN_MESSAGE_TEXT") != 0;
}

// Accepts a frame as well as a client window, and is true for the main window and for a message
// box alike.
bool HoldsTheProgram(Window window)
{
    return WindowOfClassIn(window, "Quorblenimbol", 3) != None ||
           WindowWithin(window, 3, CarriesMessageText) != None;
}

// The text may be null, and is left untouched when no box is found.
Window FindMessageBox(std::string *text)
{
    if (UnderWine())
    {
        Window box = FindWineMessageBox();
        if (box != None && text)
            *text = WineMessageBoxText();
        return box;
    }
    Display *d = TestDisplay();
    Window box = None;
    std::vector<Window> tops = MappedTopLevelWindows();
    // Walks the list from its end. The index is lowered inside the test, so the body sees size - 1
    // down to 0 and an empty list is never entered.
    for (size_t i = tops.size(); i-- > 0 && box == None;)
        box = WindowWithin(tops[i], 3, CarriesMessageText);
    if (box != None && text)
        *text = ReadWindowText(d, box, "_QN_MESSAGE_TEXT");
    return box;
}

// X may also answer None or PointerRoot here, which are not real windows.
Window FocusedWindow(void)
{
    // Under Wine there is no window manager to hand the keyboard over: the
    // driver plays that part first, as it does before every key it sends.
    if (UnderWine())
        GiveWineProgramTheKeyboard();
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(TestDisplay(), &focus, &revertTo);
    return focus;
}

// Gives the place on the screen, without the border. A window that is gone yields all zeros.
WindowPlace PlaceOf(Window window)
{
    Display *d = TestDisplay();
    WindowPlace place = {0, 0, 0, 0};
    Window root, child;
    int x, y;
    unsigned width, height, border, depth;
    if (!XGetGeometry(d, window, &root, &x, &y, &width, &height, &border, &depth))
        return place;
    // XGetGeometry's position is relative to the parent, which under a window manager is the
    // frame. Translating the window's own origin to the root corrects this: a client at (4, 20) in
    // a borderless frame at (100, 50) is reported at (104, 70).
    XTranslateCoordinates(d, window, root, 0, 0, &place.x, &place.y, &child);
    place.width = (int)width;
    place.height = (int)height;
    return place;
}

// ---- Shapes -----------------------------------------------------------------

bool ShapeRects::Contains(int x, int y) const
{
    // The mask starts at (0, 0), so a point left of or above the window's origin is outside even
    // if a rectangle reaches there.
    if (x < 0 || y < 0 || x >= maskWidth || y >= maskHeight)
        return false;
    return mask[(size_t)y * maskWidth + x] != 0;
}

// Builds the row-by-row mask that Contains reads, so it has to run after the rectangles are
// complete. The first pass finds the furthest right and bottom edges, as the width must be final
// before any index is computed. Parts at negative coordinates are cut off: a rectangle at x = -5,
// 20 wide, needs a mask 15 wide and fills columns 0 to 14.
static void MakeMask(ShapeRects *shape)
{
    for (const XRectangle &r : shape->rects)
    {
        shape->maskWidth = std::max(shape->maskWidth, std::max(0, r.x + (int)r.width));
        shape->maskHeight = std::max(shape->maskHeight, std::max(0, r.y + (int)r.height));
    }
    shape->mask.assign((size_t)shape->maskWidth * shape->maskHeight, 0);
    for (const XRectangle &r : shape->rects)
        for (int y = std::max(0, (int)r.y); y < r.y + (int)r.height; y++)
            for (int x = std::max(0, (int)r.x); x < r.x + (int)r.width; x++)
                shape->mask[(size_t)y * shape->maskWidth + x] = 1;
}

// Plain addition is right because the rectangles do not overlap: the server hands out a region in
// disjoint pieces, and RegionShape makes separate runs. Unlike the mask, this counts parts at
// negative coordinates.
long ShapeRects::Area() const
{
    long area = 0;
    for (const XRectangle &r : rects)
        area += (long)r.width * r.height;
    return area;
}

// The result is one past the last covered row, and 0 for an empty shape.
int ShapeRects::Bottom() const
{
    int bottom = 0;
    for (const XRectangle &r : rects)
        bottom = std::max(bottom, r.y + (int)r.height);
    return bottom;
}

// Compares the rectangles in order, not the covered area: the same area cut up differently counts
// as different. The mask is derived from the rectangles and needs no comparison.
bool ShapeRects::operator==(const ShapeRects &other) const
{
    if (rects.size() != other.rects.size())
        return false;
    for (size_t i = 0; i < rects.size(); i++)
        if (rects[i].x != other.rects[i].x || rects[i].y != other.rects[i].y ||
            rects[i].width != other.rects[i].width || rects[i].height != other.rects[i].height)
            return false;
    return true;
}

// A window that was never shaped is reported by the server as one rectangle covering it whole, not
// as an empty list. A failed query leaves the shape empty.
static ShapeRects ShapeOf(Window window, int kind)
{
    ShapeRects shape;
    int count = 0, ordering = 0;
    XRectangle *rects = XShapeGetRectangles(TestDisplay(), window, kind, &count, &ordering);
    if (rects)
    {
        shape.rects.assign(rects, rects + count);
        XFree(rects);
    }
    MakeMask(&shape);
    return shape;
}

ShapeRects BoundingShape(Window window)
{
    return ShapeOf(window, ShapeBounding);
}

ShapeRects InputShape(Window window)
{
    return ShapeOf(window, ShapeInput);
}

// The pixels that are both shown and open to the pointer, as runs one row high. With bounding
// columns 10 to 19 and input columns 15 to 29 the common width is min(20, 30) = 20, and the run
// starts at 15, stops at 20 and is stored as 5 wide.
ShapeRects RegionShape(Window window)
{
    ShapeRects bounding = BoundingShape(window), input = InputShape(window), both;
    int width = std::min(bounding.maskWidth, input.maskWidth);
    int height = std::min(bounding.maskHeight, input.maskHeight);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width;)
        {
            if (!bounding.Contains(x, y) || !input.Contains(x, y))
            {
                // The loop header has no step of its own, so x must move on here; after a run it
                // already stands on the first pixel beyond it.
                x++;
                continue;
            }
            int start = x;
            while (x < width && bounding.Contains(x, y) && input.Contains(x, y))
                x++;
            both.rects.push_back({(short)start, (short)y, (unsigned short)(x - start), 1});
        }
    MakeMask(&both);
    return both;
}

// ---- Pixels and plain windows -----------------------------------------------

static unsigned Scale(unsigned long pixel, unsigned long mask)
{
    // Without this return the search for the lowest set bit below would find none.
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        shift++;
    // The largest value the channel can hold, so that full intensity becomes 255 at any depth.
    // With mask 0xF800 the shift is 11 and the maximum 31: a field of 31 gives 255, and one of 16
    // gives 16 * 255 / 31 = 131.
    unsigned long max = mask >> shift;
    return (unsigned)(((pixel & mask) >> shift) * 255 / max);
}

ScreenPixels GrabScreen(int x, int y, int width, int height)
{
    return GrabScreenOf(TestDisplay(), x, y, width, height);
}

// Reads the root window with whatever windows lie over it, as 0xRRGGBB. The rectangle must lie
// within the screen; otherwise the server refuses and the result is empty, with no pixels to
// index.
ScreenPixels GrabScreenOf(Display *d, int x, int y, int width, int height)
{
    ScreenPixels pixels;
    XImage *image = XGetImage(d, DefaultRootWindow(d), x, y, (unsigned)width, (unsigned)height,
                              AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgb.resize((size_t)width * height);
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++)
        {
            unsigned long p = XGetPixel(image, column, row);
            pixels.rgb[(size_t)row * width + column] = Scale(p, image->red_mask) << 16 |
                                                       Scale(p, image->green_mask) << 8 |
                                                       Scale(p, image->blue_mask);
        }
    XDestroyImage(image);
    return pixels;
}

WindowPixels GrabWindow(Window window)
{
    Display *d = TestDisplay();
    WindowPixels pixels;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, window, &attributes))
        return pixels;
    // The server refuses an unmapped window, which then gives an empty result like one that is
    // gone.
    XImage *image = XGetImage(d, window, 0, 0, (unsigned)attributes.width,
                              (unsigned)attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.width = attributes.width;
    pixels.height = attributes.height;
    pixels.argb.resize((size_t)pixels.width * pixels.height);
    Visual *visual = attributes.visual;
    unsigned long colours = visual->red_mask | visual->green_mask | visual->blue_mask;
    // In a 32-bit deep window the bits that no colour claims are the alpha: with eight bits for
    // each colour in the low 24, that leaves 0xFF000000. At other depths each pixel is given alpha
    // 255.
    unsigned long alpha = attributes.depth == 32 ? 0xFFFFFFFFul & ~colours : 0;
    for (int row = 0; row < pixels.height; row++)
        for (int column = 0; column < pixels.width; column++)
        {
            unsigned long p = XGetPixel(image, column, row);
            unsigned a = alpha ? Scale(p, alpha) : 255;
            pixels.argb[(size_t)row * pixels.width + column] =
                a << 24 | Scale(p, visual->red_mask) << 16 | Scale(p, visual->green_mask) << 8 |
                Scale(p, visual->blue_mask);
        }
    XDestroyImage(image);
    return pixels;
}

// Changing a mapped window's state is the manager's job, so this sends it a request instead of
// writing the property. On return the request has reached the server, but the manager may not have
// acted yet; callers must wait for the effect.
void AskForStates(Window window, const char *first, const char *second)
{
    Display *d = TestDisplay();
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // add
    event.xclient.data.l[1] = (long)XInternAtom(d, first, False);
    // Zero means there is no second state. Naming both directions in one message lets the manager
    // maximise in a single step.
    event.xclient.data.l[2] = second ? (long)XInternAtom(d, second, False) : 0;
    event.xclient.data.l[3] = 1; // from an application
    // The event goes to the root window with these masks because a window manager listens there
    // for substructure requests.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(d, False);
}

bool AskProgramStateUntilUndone(bool full, double seconds)
{
    Window window = FindWindowOfClass("Quorblenimbol");
    if (window == None)
        return false;
    const char *state = full ? "_NET_WM_STATE_FULLSCREEN" : "_NET_WM_STATE_MAXIMIZED_VERT";
    AskForStates(window, state, full ? nullptr : "_NET_WM_STATE_MAXIMIZED_HORZ");
    // The result is deliberately not used. Without this wait the next one could succeed before the
    // manager had even set the state. A state set and undone between two polls is missed, which
    // costs the full 5 seconds here, after which the next wait succeeds at once.
    WaitFor([&] { return HasState(window, state); }, 5);
    return WaitFor([&] { return !HasState(window, state); }, seconds);
}

bool HasState(Window window, const char *state)
{
    Atom atom = XInternAtom(TestDisplay(), state, False);
    for (long value : LongProperty(window, "_NET_WM_STATE"))
        if ((Atom)value == atom)
            return true;
    return false;
}

// While the server is grabbed it holds back other clients' requests, so every query made in the
// work sees the same moment. The work must use TestDisplay's connection and must not wait for
// another client to do something, as that client is stopped too.
void WithServerGrabbed(const std::function<void()> &work)
{
    Display *d = TestDisplay();
    XGrabServer(d);
    XSync(d, False);
    work();
    XUngrabServer(d);
    // Sends the release out now. Left in Xlib's buffer, it would keep the other clients frozen
    // until this connection next spoke to the server.
    XSync(d, False);
}

static unsigned long PixelOf(unsigned rgb)
{
    Display *d = TestDisplay();
    XColor colour;
    // X colours have 16 bits a channel, and 257 repeats the byte in both halves: 0x2E becomes
    // 0x2E2E and 0xFF becomes 0xFFFF.
    colour.red = (unsigned short)(((rgb >> 16) & 0xFF) * 257);
    colour.green = (unsigned short)(((rgb >> 8) & 0xFF) * 257);
    colour.blue = (unsigned short)((rgb & 0xFF) * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &colour);
    return colour.pixel;
}

// Override-redirect keeps the window manager from framing or moving the window, so it is at the
// given place as soon as this returns. The caller destroys it.
Window CreatePlainWindow(int x, int y, int width, int height, unsigned rgb)
{
    Display *d = TestDisplay();
    XSetWindowAttributes attributes;
    attributes.background_pixel = PixelOf(rgb);
    attributes.override_redirect = True;
    // Without this mask the server would not report the clicks that TakeButtonPresses counts.
    attributes.event_mask = ButtonPressMask;
    Window window = XCreateWindow(d, DefaultRootWindow(d), x, y, (unsigned)width, (unsigned)height,
                                  0, CopyFromParent, InputOutput, CopyFromParent,
                                  CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
    XMapWindow(d, window);
    XSync(d, False);
    return window;
}

// Unlike the plain window this one is managed, so its final place is up to the window manager and
// has to be waited for. None means it never got there, and the window has been destroyed again.
Window CreateDesktopWindow(unsigned rgb)
{
    Display *d = TestDisplay();
    Screen *screen = DefaultScreenOfDisplay(d);
    XSetWindowAttributes attributes;
    attributes.background_pixel = PixelOf(rgb);
    attributes.event_mask = ButtonPressMask;
    Window window = XCreateWindow(d, DefaultRootWindow(d), 0, 0, (unsigned)WidthOfScreen(screen),
                                  (unsigned)HeightOfScreen(screen), 0, CopyFromParent, InputOutput,
                                  CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    // The type and the position hint are set before the window is mapped, since a manager reads
    // them when it takes the window in.
    Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    XChangeProperty(d, window, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, (const unsigned char *)&type, 1);
    XSizeHints hints = {};
    hints.flags = PPosition | USPosition;
    XSetWMNormalHints(d, window, &hints);
    XMapWindow(d, window);
    XSync(d, False);
    auto placed = [&]
    {
        WindowPlace place = PlaceOf(window);
        XWindowAttributes seen;
        return XGetWindowAttributes(d, window, &seen) && seen.map_state == IsViewable &&
               place.x == 0 && place.y == 0 && place.width == WidthOfScreen(screen);
    };
    if (WaitFor(placed, 60))
        return window;
    XDestroyWindow(d, window);
    XSync(d, False);
    return None;
}

int TakeButtonPresses(Window window)
{
    Display *d = TestDisplay();
    // Brings in the events the server has already sent. The loop then removes each press from the
    // queue, so a press is counted in one call only, and it does not block when none is left.
    XSync(d, False);
    int presses = 0;
    XEvent event;
    while (XCheckTypedWindowEvent(d, window, ButtonPress, &event))
        presses++;
    return presses;
}

// Also waits for a box to go, with shown false. Each poll that finds a box writes the text, so
// after such a wait it holds the last text read.
bool WaitForMessageBox(bool shown, double seconds, std::string *text)
{
    return WaitFor([&] { return (FindMessageBox(text) != None) == shown; }, seconds);
}

// Looks at the top left size x size pixels of the current cursor. -1 means that no image could be
// had, which differs from 0 matching pixels.
int CursorPixelsOf(unsigned rgb, int size)
{
    XFixesCursorImage *image = XFixesGetCursorImage(TestDisplay());
    if (!image)
        return -1;
    int count = 0;
    for (int y = 0; y < image->height && y < size; y++)
        for (int x = 0; x < image->width && x < size; x++)
            count += (image->pixels[y * image->width + x] & 0xFFFFFFFFul) == (0xFF000000ul | rgb);
    XFree(image);
    return count;
}

// ---- Input ------------------------------------------------------------------

KeySym KeyForTheProgram(const char *key, bool *hadKeyboard)
{
    KeySym keysym = XStringToKeysym(key);
    // The wait for the focus is made until it succeeds once; later keys go out at once, wherever
    // the focus has moved since. An unknown key name returns before any wait and leaves the flag
    // as it was.
    if (keysym == NoSymbol || *hadKeyboard)
        return keysym;
    *hadKeyboard =
        WaitFor([] { return FocusedWindow() == FindWindowOfClass("Quorblenimbol"); }, 60);
    return *hadKeyboard ? keysym : NoSymbol;
}

void FakeKey(unsigned long keysym, bool press)
{
    if (UnderWine())
        GiveWineProgramTheKeyboard();
    FakeKeyEvent(TestDisplay(), keysym, press);
}

// Held as a person holds a key: a press and a release that reach the program
// during one frame are both handled before the next frame looks at the key,
// and the first frames of a run (shaders being compiled) are slow ones.
void FakeKeyTap(unsigned long keysym)
{
    FakeKey(keysym, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    FakeKey(keysym, false);
}

void FakePointerTo(int x, int y)
{
    FakePointerMotion(TestDisplay(), x, y);
}

void FakeButton(unsigned button, bool press)
{
    FakeButtonEvent(TestDisplay(), button, press);
}

void SendDeleteWindow(Window window)
{
    SendCloseRequest(TestDisplay(), window);
}

// None after the deadline; the window found by the last poll otherwise.
Window WaitForWindowOfClass(const char *className, double seconds)
{
    Window window = None;
    WaitFor([&] { return (window = FindWindowOfClass(className)) != None; }, seconds);
    return window;
}

bool WaitForOwnShape(Window window, double seconds, bool region)
{
    return WaitFor(
        [&]
        {
            long area = (region ? RegionShape(window) : BoundingShape(window)).Area();
            // An unshaped 640 x 480 window reports its whole rectangle, 307200 pixels, and a
            // failed query reports 0. An area strictly between the two shows that the program has
            // set a shape of its own.
            return area > 0 && area < 640 * 480;
        },
        seconds);
}
