// The Wayland desktop a test runs on, started around it by
// scripts/with-sway.sh --xwayland, scripts/with-weston.sh or
// scripts/with-mutter.sh: what the compositor shows (its own capture), input
// that reaches the program as a person's does, and what each compositor is
// known to give an XWayland window.
#pragma once
#include "x_client.h"

#include <X11/Xlib.h>

struct DesktopKind
{
    const char *name;        // QN_DESKTOP: "sway", "weston", "mutter", "kwin"
    int shadowMargin;        // the compositor draws its own shadow this far around a window
    bool drawsPointer;       // the capture holds the pointer's image
    bool movesHonoured;      // a window's own moves are followed
    bool takesInputShape;    // picks the window under the pointer by the input region
                             // XWayland gives it, where the test's input goes through it
    bool solidBackground;    // the desktop script's background, one colour
    bool xInputFollowsShape; // the test's XTest clicks beside the figure reach an X window
                             // beneath (the X server routes them by the input shape)
    bool capturesOutput;     // the test can capture what the compositor shows
};

// The desktop named by QN_DESKTOP; null when there is none. "kwin" is headless
// KWin with its XWayland (scripts/with-kwin.sh --xwayland): its output cannot
// be captured without a session bus, and its input comes through XTest into
// XWayland, where the X server follows the input shape.
const DesktopKind *ThisDesktop(void);

// Whether a click beside the figure reaches what lies beneath: XWayland
// passes the X input shape on to the compositor as the surface's input
// region from its release 24.1 on, and the compositor must take it.
bool GivesClickThrough(const DesktopKind &desktop);

// Call first: keeps WAYLAND_DISPLAY for the capture tool and takes it out of
// the environment, so that a program the test starts runs through XWayland
// even where it could speak Wayland itself.
void LeaveWaylandToCaptures(void);

// The compositor's whole output as it shows it now (sway: grim; a nested
// compositor: the screen of the X server it draws on). Empty when none came,
// and always where the desktop gives no capture.
ScreenPixels CaptureDesktop(void);

// Two captures alike in a row, 200 ms apart: the desktop has drawn all it
// will (the pointer's image at its place, too). False when none settled
// within `seconds`.
bool CaptureSettledDesktop(ScreenPixels *settled, double seconds);

// Whether `rgb` is the captured background `beneath` to within its dither:
// mutter's shaded background is dithered anew each frame, by a level of 256.
bool WithinDither(unsigned rgb, unsigned beneath);

// The background darkened evenly, as a drop shadow darkens it: each channel
// the background's times one factor between a half and one (to a step of
// rounding). Neither the figure's colours nor black are.
bool IsShadowOf(unsigned rgb, unsigned background);

// Where a compositor draws the pointer's image into its output, its white:
// #fefefe (weston's own arrow, away from the window) or #ffffff (the one a
// loaded weston still drew where a drag had left the pointer).
bool IsPointerWhite(unsigned rgb);

// The pointer's image, where the capture holds it, is at most this big.
enum
{
    POINTER_IMAGE_SIZE = 32
};

// A person's input. A nested compositor takes it from its X server, as from a
// mouse and keyboard; headless sway has no input devices, so there it goes
// into XWayland through XTest.
void DesktopPointerTo(int x, int y);
void DesktopButton(unsigned button, bool press);
void DesktopKeyHold(unsigned long keysym, int ms);
void DesktopKeyTap(unsigned long keysym); // held for 200 ms

// The compositor's own close of the window (sway: its kill command; the
// others: the close request their window managers send).
void CloseThroughDesktop(Window window);
