// The tests' own X client: finds the program's windows from outside, reads
// their shapes, properties and pixels, and gives real input through XTest.
// It uses its own connection and never the layer's.
#pragma once
#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <vector>

// One connection per test process, opened from $DISPLAY. X errors on it
// (a window that went away between two queries) are ignored.
Display *TestDisplay(void);

// Polls `done` every 10 ms until it holds or `seconds` pass; its last answer.
bool WaitFor(const std::function<bool()> &done, double seconds);

// Whether the program driven is the Windows build under Wine (QN_E2E_WINE set).
bool UnderWine(void);

// The first mapped top-level window whose WM_CLASS class is `className`, or
// the client of that class inside a window manager's frame; None when there
// is none. Under Wine (QN_E2E_WINE set) the program's own window,
// whatever `className`: Wine names its X windows after the executable.
Window FindWindowOfClass(const char *className);
// Polls for FindWindowOfClass(className) up to `seconds`; None when none came.
Window WaitForWindowOfClass(const char *className, double seconds);
// The message box of the layer that is open now (it carries its text in
// _QN_MESSAGE_TEXT); None when none is. Under Wine (QN_E2E_WINE set) the
// program's dialog titled "Error", its text read by the QN_E2E_BOX_TEXT helper.
Window FindMessageBox(std::string *text);

// Polls up to `seconds` until a message box is open (`shown`) or none is;
// *text (may be null) gets the open one's text.
bool WaitForMessageBox(bool shown, double seconds, std::string *text);

// The mapped top-level windows (a manager's frames, its panels, the
// clients it leaves alone), bottom to top.
std::vector<Window> MappedTopLevelWindows(void);
// Whether the top-level `window` is the program's or holds it: its window
// or its message box, inside a manager's frame or not.
bool HoldsTheProgram(Window window);

struct WindowPlace
{
    int x;
    int y;
    int width;
    int height;
};
WindowPlace PlaceOf(Window window);
// The window that has the keyboard focus (None, PointerRoot or a window).
Window FocusedWindow(void);
std::string ClassOf(Window window);
std::string TitleOf(Window window);
std::vector<long> LongProperty(Window window, const char *name);

struct ShapeRects
{
    std::vector<XRectangle> rects; // window coordinates
    // Whether the pixel is covered; a mask made by BoundingShape answers it,
    // as tests ask for every pixel of a window.
    bool Contains(int x, int y) const;
    int maskWidth = 0;
    int maskHeight = 0;
    std::vector<unsigned char> mask;
    long Area() const;
    int Bottom() const; // one past the lowest row covered; 0 when empty
    bool operator==(const ShapeRects &other) const;
};
ShapeRects BoundingShape(Window window);
ShapeRects InputShape(Window window);
// The window's region whichever way it is sent: where the bounding and the
// input shape overlap (on XWayland the layer sends the region as the input
// shape alone and draws it into the window's alpha).
ShapeRects RegionShape(Window window);
// Polls up to `seconds` until the program's 640 x 480 `window` has a shape of
// its own: not empty and less than its whole rectangle, which the window's
// shape is until the program's first region. `region`: its RegionShape.
bool WaitForOwnShape(Window window, double seconds, bool region = false);

// The screen's pixels in a rectangle, as 0xRRGGBB whatever the depth: 16-bit
// displays give their 5- and 6-bit channels scaled to 8 bits.
struct ScreenPixels
{
    int width = 0;
    int height = 0;
    std::vector<unsigned> rgb;
    unsigned At(int x, int y) const
    {
        return rgb[(size_t)y * width + x];
    }
};
ScreenPixels GrabScreen(int x, int y, int width, int height);
// The same from the root window of another connection (the X server that
// shows a nested compositor's output).
ScreenPixels GrabScreenOf(Display *display, int x, int y, int width, int height);

// A window's own pixels as 0xAARRGGBB, read from the window itself: on
// XWayland, the buffer the compositor is given, alpha and all (a window of a
// visual without alpha reads as opaque).
struct WindowPixels
{
    int width = 0;
    int height = 0;
    std::vector<unsigned> argb;
    unsigned At(int x, int y) const
    {
        return argb[(size_t)y * width + x];
    }
};
WindowPixels GrabWindow(Window window);

// What a taskbar or a shortcut key sends to change a window's state
// (_NET_WM_STATE, as `wmctrl -b add,...`): `first` and `second` (or null)
// added, from an application.
void AskForStates(Window window, const char *first, const char *second);

// The same for the program's window (FindWindowOfClass): full screen
// (`full`), or maximised both ways. Then waits until the window holds that
// state no more, once the manager has given it (up to 5 s; a manager that
// refuses it never does). False when there is no such window, or it still
// holds the state after `seconds`.
bool AskProgramStateUntilUndone(bool full, double seconds);

// Whether the window's _NET_WM_STATE holds `state`.
bool HasState(Window window, const char *state);

// The server is held while `work` runs, so that shape and pixels are of one
// frame.
void WithServerGrabbed(const std::function<void()> &work);

// A plain top-level window filled with one colour (0xRRGGBB), mapped, taking
// button presses; for windows placed under the program's.
Window CreatePlainWindow(int x, int y, int width, int height, unsigned rgb);
// The same as a window manager's desktop window (_NET_WM_WINDOW_TYPE_DESKTOP:
// below every other, undecorated, where it asks to be), covering the screen;
// None when the manager did not show it at (0, 0) within a minute.
Window CreateDesktopWindow(unsigned rgb);
// Button presses that reached `window` since the last call.
int TakeButtonPresses(Window window);

// How many pixels of the pointer's image the server shows now are `rgb`
// (opaque), in the `size`-square from its top-left; -1 when it tells none.
int CursorPixelsOf(unsigned rgb, int size);

// The keysym of the key named `key` ("2", "Escape"), once the program's
// window has had the keyboard: it takes it once the server has mapped it,
// which can come after its first frames, and keys sent before are lost.
// (Once it had it, the keys go where the program leaves them: to its box,
// then back.) *hadKeyboard keeps that it had; NoSymbol for no such key, or
// when the window did not get the keyboard within a minute.
KeySym KeyForTheProgram(const char *key, bool *hadKeyboard);

void FakeKey(unsigned long keysym, bool press);
void FakeKeyTap(unsigned long keysym); // held for 200 ms
void FakePointerTo(int x, int y);
void FakeButton(unsigned button, bool press);

// The window manager's close box: WM_DELETE_WINDOW sent to the window.
void SendDeleteWindow(Window window);
