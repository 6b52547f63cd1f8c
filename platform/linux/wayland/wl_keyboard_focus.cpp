// SetFocus and the keyboard as Windows gives it: the window shown in front
// has the keys until the user clicks another window; a click on it, or the
// end of the box it owns, gives them back. The compositor gives the keys;
// a layer surface can only say what it takes (keyboard_interactivity), and
// compositors read that differently (measured on sway 1.7, sway 1.10,
// labwc 0.8.3 and KWin 6.3.6):
//  - on demand, asked before the surface is on the screen: labwc, sway 1.7
//    and KWin give it the keys as it comes; sway 1.10 gives them and takes
//    them back at once;
//  - on demand, asked again while it has the keys (from exclusive, say):
//    labwc and sway 1.10 take them away; sway 1.10 also at any commit of
//    layer state (a move) unless the surface is exclusive; asked anew while
//    another has them: KWin and sway 1.7 give them, labwc does not;
//  - exclusive: every one gives the keys at once, but holds them: labwc
//    then gives a click on another window nothing; sway tells the surface
//    it lost them and gives them straight back;
//  - sway 1.7 holds an on-demand surface's keys in the same way.
// So the window asks on demand at first and learns from its first picture
// whether that gave it the keys. Where it did, it stays on demand: a click
// elsewhere takes the keys and a click on it gives them back; only a loss
// answered at once by the keys' return (a compositor holding them against
// the user's click) makes it ask for none, and a click on it then asks
// exclusively for a moment, on demand again once the keys came. Where it
// did not, it asks exclusively whenever it should have them, and for none
// once they have gone, which the compositor's return of them tells.
#include "platform/linux/wayland/wl_display.h"
#include "platform/linux/wayland/wl_entry_points.h"
#include "platform/linux/wayland/wl_window.h"

#include "platform/linux/shared/linux_message_queue.h"

#include "wlr-layer-shell-unstable-v1-client-protocol.h"

enum
{
    KIND_UNKNOWN,
    KIND_ON_DEMAND, // an on-demand surface had the keys as it came on the screen
    KIND_EXCLUSIVE
};

static HWND focusWindow;
static int compositorKind;

static void SendKeyboardAsk(LinuxWindow *window, uint32_t interactivity)
{
    LinuxWindowSurface *s = WlSurfaceOf(window);
    if (!s->layer)
        return;
    s->keyboardAsked = interactivity;
    // The keys that come now answer this, not a loss before.
    s->keyboardLost = 0;
    zwlr_layer_surface_v1_set_keyboard_interactivity(s->layer, interactivity);
    WlCommitState(window);
    if (WlGlobal()->display)
        wl_display_flush(WlGlobal()->display);
}

void WlAskKeyboard(LinuxWindow *window, uint32_t interactivity)
{
    if (WlSurfaceOf(window)->keyboardAsked != interactivity)
        SendKeyboardAsk(window, interactivity);
}

// Exclusive is asked again even when it was the last ask: a compositor
// looks at it as it comes (sway 1.10 gives none to a surface that asked
// before it was on the screen). On demand is not: asked again it loses the
// keys the click is giving it. Where on demand gives the keys, a window that
// asked for none asks exclusively for a moment, until they come.
void WlTakeKeyboardBack(LinuxWindow *window)
{
    LinuxWindowSurface *s = WlSurfaceOf(window);
    // The keys that come after a click on the window are the click's.
    s->keyboardLost = 0;
    if (focusWindow == window)
        return;
    if (!s->mapped)
    {
        // Before its first picture: on demand, and the picture tells.
        WlAskKeyboard(window, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND);
        s->keyboardAtMap = 1;
    }
    else if (compositorKind != KIND_ON_DEMAND ||
             s->keyboardAsked != ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND)
        SendKeyboardAsk(window, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
}

// The picture tells whether on demand gave the keys as the surface came
// (the first one which kind of compositor this is). Where it did not, the
// window asks exclusively: for good where on demand never gives them so
// (sway 1.10, which gives the keys as the surface comes and takes them
// back at once), for a moment where it gave them at the first picture but
// not now (KWin 6, as the surface comes back after its box).
void WlNoteMapped(LinuxWindow *window)
{
    LinuxWindowSurface *s = WlSurfaceOf(window);
    int asking = s->keyboardAtMap;
    s->keyboardAtMap = 0;
    if (!asking || !WlRoundTrip())
        return;
    int came = focusWindow == window;
    if (compositorKind == KIND_UNKNOWN)
        compositorKind = came ? KIND_ON_DEMAND : KIND_EXCLUSIVE;
    if (!came)
        SendKeyboardAsk(window, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
}

void WlNoteKeyboardFocus(LinuxWindow *window, int focused)
{
    LinuxWindowSurface *s = WlSurfaceOf(window);
    if (focused)
    {
        focusWindow = window;
        // Lost and given straight back: held against the user's click.
        if (s->keyboardLost && compositorKind == KIND_ON_DEMAND)
            WlAskKeyboard(window, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
        else if (compositorKind == KIND_ON_DEMAND &&
                 s->keyboardAsked == ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE)
            WlAskKeyboard(window, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND);
        s->keyboardLost = 0;
        LinuxQueueMessage(window, WM_SETFOCUS, 0, 0, 0);
        return;
    }
    if (focusWindow == window)
        focusWindow = 0;
    s->keyboardLost = 1;
    if (compositorKind != KIND_ON_DEMAND)
        WlAskKeyboard(window, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    LinuxQueueMessage(window, WM_KILLFOCUS, 0, 0, 0);
}

int WlKeysComeAsOnDemandMaps(void)
{
    return compositorKind == KIND_ON_DEMAND;
}

int WlHasKeyboard(LinuxWindow *window)
{
    return focusWindow == window;
}

void WlNotePointerCame(LinuxWindow *window)
{
    WlSurfaceOf(window)->keyboardLost = 0;
}

void WlForgetKeyboardWindow(LinuxWindow *window)
{
    if (focusWindow == window)
        focusWindow = 0;
}

HWND WlSetFocus(HWND window)
{
    HWND previous = LinuxIsWindow(focusWindow) ? focusWindow : 0;
    if (window && !LinuxIsWindow(window))
        return 0;
    if (window)
        WlTakeKeyboardBack(window);
    return previous;
}
