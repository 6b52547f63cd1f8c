// Windows on Wayland: each top-level window is a surface with the layer
// shell's role on the top layer of the output that shows it (wl_outputs.h),
// anchored at that output's top-left corner, its margins the window's place
// from there; what the rest of the Wayland half asks of them. Child windows
// are refused (the program makes none).
#pragma once
#include "platform/linux/shared/linux_window.h"

#include <wayland-client.h>

struct zwlr_layer_surface_v1;
struct wl_egl_window;
struct EglShmFrames;

struct LinuxWindowSurface
{
    wl_surface *surface;
    zwlr_layer_surface_v1 *layer;
    wl_output *output;      // the output the layer surface is on; null: the compositor's choice
    POINT outputOrigin;     // that output's top-left corner on the desktop: the margins' origin
    int configured;         // the compositor's configure came and was acknowledged
    int mapped;             // a buffer was committed since the window was shown
    int unmapping;          // a null buffer went; configures of before are not answered
    uint32_t heldConfigure; // the last configure that came with the unmap; 0 for none
    // The place the compositor's pointer positions are relative to: the
    // margins it has taken (a move is taken when the sync after it returns).
    int placedX;
    int placedY;
    wl_callback *placing; // the sync after the latest move; null when none is out
    int placingX;
    int placingY;
    uint32_t keyboardAsked; // the keyboard interactivity committed (NONE at first)
    int keyboardAtMap;      // the first picture tells what an on-demand ask gives
    int keyboardLost;       // the keys left and have not come back since
    wl_callback *inputSync; // the sync after the input region last sent; null once handled
    HRGN region;            // SetWindowRgn's, kept for each picture's alpha; null: the whole window
    // ---- the input region on its way (wl_region_window.cpp) ----
    int inputOwed;        // the window's region has changed since the last one was sent
    wl_region *inputSent; // the region being built on the compositor's side; null when none
    RECT *inputRects;     // its rectangles (the window's region of then, bands joined)
    size_t inputRectRoom; // room of inputRects
    int inputRectCount;   // rectangles in inputRects
    int inputRectsAdded;  // of those, added to inputSent so far
    // ---- the GL half (egl_*.cpp) ----
    wl_egl_window *eglWindow;
    void *eglSurface;        // EGLSurface; null until the first make-current
    wl_callback *frame;      // the frame callback of the latest swap; null when it came
    unsigned frameAsked;     // GetTickCount() when it was asked for
    EglShmFrames *shmFrames; // the layer's own buffers (software GL); null until the first
};

// The Wayland part of a window the Wayland half made (the shared record's
// `systemPart`).
inline LinuxWindowSurface *WlSurfaceOf(const LinuxWindow *window)
{
    return (LinuxWindowSurface *)window->systemPart;
}

// The live window whose surface this is; null for none of the layer's.
LinuxWindow *WlFindWindow(wl_surface *surface);

// Sends the surface's pending state (margins, input region, keyboard
// interactivity) without a new picture.
void WlCommitState(LinuxWindow *window);

// Commits the layer surface's keyboard interactivity (a
// zwlr_layer_surface_v1 value).
void WlAskKeyboard(LinuxWindow *window, uint32_t interactivity);

// Asks for the keyboard back (exclusively until it comes, then on demand)
// unless the window has it: it was shown in front, clicked, or its box
// closed (wl_keyboard_focus.cpp says why).
void WlTakeKeyboardBack(LinuxWindow *window);

// The pointer came onto the window: keys that come after are the user's
// doing (labwc gives them as the click on the window begins), not a
// compositor's return of keys it took.
void WlNotePointerCame(LinuxWindow *window);

// 1 once the first picture showed that the compositor gives an on-demand
// surface the keys as it comes on the screen.
int WlKeysComeAsOnDemandMaps(void);

// 1 while the window has the keys.
int WlHasKeyboard(LinuxWindow *window);

// A window going away no longer has the keys.
void WlForgetKeyboardWindow(LinuxWindow *window);

// The window's first picture since it was shown went out: a keyboard asked
// for before, while nothing of it was on the screen, is asked for again.
void WlNoteMapped(LinuxWindow *window);

// Puts the window below every ordinary window (lowered) or back on the top
// layer: it owns a message box that is up.
void WlLowerBelowWindows(LinuxWindow *window, int lowered);

// Sends more of the input region on its way as far as the socket takes it,
// or starts the window's region of now on its way (SetWindowRgn, each swap).
void WlSendInputRegion(LinuxWindow *window);
// Frees what the input region on its way holds (the window goes).
void WlForgetInputRegion(LinuxWindowSurface *surface);

// The keyboard came to the window or left it.
void WlNoteKeyboardFocus(LinuxWindow *window, int focused);
