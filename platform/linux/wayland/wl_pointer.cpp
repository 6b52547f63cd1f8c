// The pointer's enter, motion, buttons and leave as mouse messages.
#include "platform/linux/wayland/wl_pointer.h"

#include "platform/linux/shared/linux_message_queue.h"
#include "platform/linux/wayland/wl_cursor.h"
#include "platform/linux/wayland/wl_display.h"
#include "platform/linux/wayland/wl_held_pointer.h"
#include "platform/linux/wayland/wl_keys.h"
#include "platform/linux/wayland/wl_window.h"

#include "relative-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>

static wl_pointer *pointer;
static zwp_relative_pointer_v1 *relativePointer; // null where the compositor offers none
static WlArrowCursor arrow;
static LinuxWindow *pointerWindow; // the window the pointer is over; null for none
static struct
{
    int known;
    POINT pt;
    WPARAM buttons; // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON
    // A motion waits for the end of its frame, where the device's own
    // motion of the frame is in too.
    int motion;
    wl_fixed_t sx, sy;
    uint32_t time;
} seen;

static WPARAM MouseKeys(void)
{
    return seen.buttons | WlModifierMouseKeys();
}

// Client coordinates, each a signed 16-bit half of lParam (the queue makes
// them again from the screen position when the message is taken).
static LPARAM ClientLParam(LinuxWindow *window)
{
    return MAKELPARAM((WORD)(int16_t)(seen.pt.x - window->x),
                      (WORD)(int16_t)(seen.pt.y - window->y));
}

static POINT Placed(LinuxWindow *window)
{
    POINT placed = {WlSurfaceOf(window)->placedX, WlSurfaceOf(window)->placedY};
    return placed;
}

// The screen position is the surface position from the place the
// compositor counts it from (wl_held_pointer.h).
static void See(LinuxWindow *window, wl_fixed_t sx, wl_fixed_t sy)
{
    POINT origin = WlHeldOrigin(Placed(window), wl_fixed_to_double(sx), wl_fixed_to_double(sy),
                                seen.buttons != 0);
    seen.known = 1;
    seen.pt.x = origin.x + wl_fixed_to_int(sx);
    seen.pt.y = origin.y + wl_fixed_to_int(sy);
    LinuxNotePointer(seen.pt.x, seen.pt.y);
}

static int Takes(LinuxWindow *window)
{
    return window && !window->destroying && !window->disabled;
}

static void Enter(void *, wl_pointer *, uint32_t serial, wl_surface *surface, wl_fixed_t sx,
                  wl_fixed_t sy)
{
    pointerWindow = WlFindWindow(surface);
    if (!pointerWindow)
        return;
    if (pointerWindow->cursor)
        WlShowArrow(&arrow, WlGlobal()->compositor, WlGlobal()->shm, pointer, serial);
    seen.motion = 0;
    See(pointerWindow, sx, sy);
    WlNotePointerCame(pointerWindow);
    if (Takes(pointerWindow))
        LinuxQueueInput(pointerWindow, WM_MOUSEMOVE, MouseKeys(), ClientLParam(pointerWindow), 0);
}

static void Leave(void *, wl_pointer *, uint32_t, wl_surface *)
{
    pointerWindow = 0;
    seen.buttons = 0;
    seen.motion = 0;
}

static void TakeMotion(void)
{
    seen.motion = 0;
    See(pointerWindow, seen.sx, seen.sy);
    if (Takes(pointerWindow))
        LinuxQueueInput(pointerWindow, WM_MOUSEMOVE, MouseKeys(), ClientLParam(pointerWindow),
                        seen.time);
}

static void Motion(void *, wl_pointer *p, uint32_t time, wl_fixed_t sx, wl_fixed_t sy)
{
    if (!pointerWindow)
        return;
    seen.motion = 1;
    seen.sx = sx;
    seen.sy = sy;
    seen.time = time;
    // Before version 5 there are no frames: each event stands alone.
    if (wl_pointer_get_version(p) < WL_POINTER_FRAME_SINCE_VERSION)
        TakeMotion();
}

struct ButtonMessages
{
    uint32_t button;
    WPARAM mask;
    UINT down;
    UINT up;
};

static const ButtonMessages BUTTONS[] = {
    {BTN_LEFT, MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP},
    {BTN_MIDDLE, MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP},
    {BTN_RIGHT, MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP},
};

static void Button(void *, wl_pointer *, uint32_t, uint32_t time, uint32_t button, uint32_t state)
{
    if (!pointerWindow)
        return;
    for (const ButtonMessages &b : BUTTONS)
    {
        if (b.button != button)
            continue;
        int pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
        if (seen.motion)
            TakeMotion();
        if (pressed && !seen.buttons)
            WlHeldPress(Placed(pointerWindow));
        // A click on the window takes the keyboard back, as on Windows.
        if (pressed && Takes(pointerWindow))
            WlTakeKeyboardBack(pointerWindow);
        // Windows reports the state after the event.
        seen.buttons = pressed ? seen.buttons | b.mask : seen.buttons & ~b.mask;
        if (Takes(pointerWindow))
            LinuxQueueInput(pointerWindow, pressed ? b.down : b.up, MouseKeys(),
                            ClientLParam(pointerWindow), time);
        return;
    }
}

static void Axis(void *, wl_pointer *, uint32_t, uint32_t, wl_fixed_t) {}
static void Frame(void *, wl_pointer *)
{
    if (seen.motion && pointerWindow)
        TakeMotion();
    seen.motion = 0;
}
static void AxisSource(void *, wl_pointer *, uint32_t) {}
static void AxisStop(void *, wl_pointer *, uint32_t, uint32_t) {}
static void AxisDiscrete(void *, wl_pointer *, uint32_t, int32_t) {}
static void AxisValue120(void *, wl_pointer *, uint32_t, int32_t) {}

// Filled by name: libwayland adds members as the protocol grows, and the
// events of versions above the seat's (bound at 5 at most) never come.
static wl_pointer_listener PointerListener()
{
    wl_pointer_listener listener = {};
    listener.enter = Enter;
    listener.leave = Leave;
    listener.motion = Motion;
    listener.button = Button;
    listener.axis = Axis;
    listener.frame = Frame;
    listener.axis_source = AxisSource;
    listener.axis_stop = AxisStop;
    listener.axis_discrete = AxisDiscrete;
    listener.axis_value120 = AxisValue120;
    return listener;
}

static const wl_pointer_listener POINTER_LISTENER = PointerListener();

static void RelativeMotion(void *, zwp_relative_pointer_v1 *, uint32_t, uint32_t, wl_fixed_t dx,
                           wl_fixed_t dy, wl_fixed_t, wl_fixed_t)
{
    WlHeldRelativeMotion(wl_fixed_to_double(dx), wl_fixed_to_double(dy));
}

static const zwp_relative_pointer_v1_listener RELATIVE_LISTENER = {RelativeMotion};

int WlAskPointer(POINT *pt, WPARAM *keys)
{
    if (!seen.known)
        return 0;
    *pt = seen.pt;
    *keys = MouseKeys();
    return 1;
}

// A seat that loses its last pointing device makes its wl_pointer inert, and
// one that gains a device again offers a new one: so the old one goes as the
// capability goes, like a leave, and the next capability takes a new one.
void WlDropPointer(void)
{
    if (!pointer)
        return;
    if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(pointer);
    else
        wl_pointer_destroy(pointer);
    if (relativePointer)
        zwp_relative_pointer_v1_destroy(relativePointer);
    relativePointer = 0;
    pointer = 0;
    pointerWindow = 0;
    seen.buttons = 0;
    seen.motion = 0;
}

void WlTakePointer(wl_seat *seat)
{
    if (pointer)
        return;
    pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(pointer, &POINTER_LISTENER, 0);
    zwp_relative_pointer_manager_v1 *manager = WlGlobal()->relativePointer;
    relativePointer =
        manager ? zwp_relative_pointer_manager_v1_get_relative_pointer(manager, pointer) : 0;
    if (relativePointer)
        zwp_relative_pointer_v1_add_listener(relativePointer, &RELATIVE_LISTENER, 0);
}
