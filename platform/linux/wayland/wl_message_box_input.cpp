// The seat is bound at version 1, so its keyboard and pointer send only the
// events of version 1. Keys are read through xkbcommon with the keymap the
// compositor sends; key-ups and the keys already down when the box gets the
// focus are ignored, so only a fresh key-down closes it.
#include "platform/linux/wayland/wl_message_box_input.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

// ---- Keyboard ---------------------------------------------------------------

static void HandleKeymap(void *data, wl_keyboard *, uint32_t format, int32_t fd, uint32_t size)
{
    LinuxMessageBox *box = (LinuxMessageBox *)data;
    // An unknown format is treated like a failed mapping, so both cases share the close and the
    // return below.
    char *text = format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1
                     ? (char *)mmap(0, size, PROT_READ, MAP_PRIVATE, fd, 0)
                     : (char *)MAP_FAILED;
    // The descriptor belongs to the client and has to be closed for each keymap event; the mapping
    // stays valid without it.
    close(fd);
    if (text == MAP_FAILED)
        return;
    xkb_keymap *keymap = xkb_keymap_new_from_string(box->keys, text, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    // The old keymap and state are still in place here, so a text that does not compile leaves the
    // keyboard working as before.
    if (!keymap)
        return;
    if (box->keyState)
        xkb_state_unref(box->keyState);
    if (box->keymap)
        xkb_keymap_unref(box->keymap);
    box->keymap = keymap;
    // A new state starts with no modifiers set; HandleModifiers fills them in.
    box->keyState = xkb_state_new(keymap);
}

// Empty, but the slot must be filled: libwayland aborts when an event arrives for a null listener
// entry.
static void HandleKeyboardEnter(void *, wl_keyboard *, uint32_t, wl_surface *, wl_array *) {}

static void HandleKeyboardLeave(void *, wl_keyboard *, uint32_t, wl_surface *) {}

// Compares symbols rather than key codes, so the keys follow the user's layout.
static int IsDismissKey(xkb_keysym_t symbol)
{
    return symbol == XKB_KEY_Return || symbol == XKB_KEY_KP_Enter || symbol == XKB_KEY_space ||
           symbol == XKB_KEY_Escape;
}

// The kernel's Enter key, for example, is 28; it is looked up as 36 and gives XKB_KEY_Return in
// the usual layouts. Until a keymap has arrived there is no state, and presses are ignored.
static void HandleKey(void *data, wl_keyboard *, uint32_t, uint32_t, uint32_t key, uint32_t state)
{
    LinuxMessageBox *box = (LinuxMessageBox *)data;
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED || !box->keyState)
        return;
    // xkbcommon's key codes are the kernel's plus 8.
    if (IsDismissKey(xkb_state_key_get_one_sym(box->keyState, key + 8)))
        box->done = 1;
}

// The compositor's masks are the only source of modifiers here, as HandleKey does not update the
// state itself. They choose the level from which a key's symbol is read.
static void HandleModifiers(void *data, wl_keyboard *, uint32_t, uint32_t depressed,
                            uint32_t latched, uint32_t locked, uint32_t group)
{
    LinuxMessageBox *box = (LinuxMessageBox *)data;
    if (box->keyState)
        xkb_state_update_mask(box->keyState, depressed, latched, locked, 0, 0, group);
}

static const wl_keyboard_listener KEYBOARD_LISTENER = {
    HandleKeymap, HandleKeyboardEnter, HandleKeyboardLeave, HandleKey, HandleModifiers, 0};

// ---- Pointer ----------------------------------------------------------------

static void HandlePointerEnter(void *data, wl_pointer *pointer, uint32_t serial, wl_surface *,
                               wl_fixed_t x, wl_fixed_t y)
{
    LinuxMessageBox *box = (LinuxMessageBox *)data;
    // Wayland leaves the cursor image undefined on entering a surface, so it is set on each enter,
    // with that event's serial.
    WlShowArrow(&box->arrow, box->compositor, box->shm, pointer, serial);
    // Kept from the enter event too, since a press may follow without any motion.
    box->pointerX = wl_fixed_to_int(x);
    box->pointerY = wl_fixed_to_int(y);
}

// A press does not outlast the pointer's leaving: a new one over OK is needed afterwards.
static void HandlePointerLeave(void *data, wl_pointer *, uint32_t, wl_surface *)
{
    ((LinuxMessageBox *)data)->buttonPressed = 0;
}

// Coordinates are relative to the surface, like those of ButtonRect, and lose their fraction:
// 12.75 becomes 12.
static void HandleMotion(void *data, wl_pointer *, uint32_t, wl_fixed_t x, wl_fixed_t y)
{
    LinuxMessageBox *box = (LinuxMessageBox *)data;
    box->pointerX = wl_fixed_to_int(x);
    box->pointerY = wl_fixed_to_int(y);
}

// A click counts when the button goes down and comes up over OK.
static void HandleButton(void *data, wl_pointer *, uint32_t, uint32_t, uint32_t button,
                         uint32_t state)
{
    LinuxMessageBox *box = (LinuxMessageBox *)data;
    // Other buttons neither start a click nor cancel one.
    if (button != BTN_LEFT)
        return;
    // Button events carry no position, so the last one from enter or motion decides.
    int over = WlInsideBoxButton(box, box->pointerX, box->pointerY);
    if (state == WL_POINTER_BUTTON_STATE_PRESSED)
    {
        // A press beside OK stores 0, so dragging onto the button and releasing there does
        // nothing.
        box->buttonPressed = over;
        return;
    }
    if (box->buttonPressed && over)
        box->done = 1;
    box->buttonPressed = 0;
}

static void HandleAxis(void *, wl_pointer *, uint32_t, uint32_t, wl_fixed_t) {}

// Filled by name: libwayland adds members as the protocol grows, and the
// events of versions above the seat's (bound at 1) never come.
static wl_pointer_listener BoxPointerListener()
{
    wl_pointer_listener listener = {};
    listener.enter = HandlePointerEnter;
    listener.leave = HandlePointerLeave;
    listener.motion = HandleMotion;
    listener.button = HandleButton;
    listener.axis = HandleAxis;
    return listener;
}

static const wl_pointer_listener POINTER_LISTENER = BoxPointerListener();

// ---- Seat -------------------------------------------------------------------

// A device that goes away leaves its object dead: it is dropped, and a new
// one is made when the seat has such a device again (a virtual keyboard
// comes and goes with the program that types).
static void HandleCapabilities(void *data, wl_seat *seat, uint32_t capabilities)
{
    LinuxMessageBox *box = (LinuxMessageBox *)data;
    int hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    int hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    // Each event gives the full set of devices. Testing the stored pointers as well means that a
    // repeated set changes nothing and no device is taken twice.
    if (!hasKeyboard && box->keyboard)
    {
        wl_keyboard_destroy(box->keyboard);
        box->keyboard = 0;
    }
    if (hasKeyboard && !box->keyboard)
    {
        box->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(box->keyboard, &KEYBOARD_LISTENER, box);
    }
    if (!hasPointer && box->pointer)
    {
        wl_pointer_destroy(box->pointer);
        box->pointer = 0;
        // The release that would have ended this press can no longer arrive from the dropped
        // pointer.
        box->buttonPressed = 0;
    }
    if (hasPointer && !box->pointer)
    {
        box->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(box->pointer, &POINTER_LISTENER, box);
    }
}

static void HandleSeatName(void *, wl_seat *, const char *) {}

static const wl_seat_listener SEAT_LISTENER = {HandleCapabilities, HandleSeatName};

void WlBindBoxSeat(LinuxMessageBox *box, wl_registry *registry, uint32_t name)
{
    // Made before the seat is bound because HandleKeymap compiles with it. Without a context the
    // seat stays unbound, and the box has neither keyboard nor pointer.
    box->keys = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!box->keys)
        return;
    box->seat = (wl_seat *)wl_registry_bind(registry, name, &wl_seat_interface, 1);
    wl_seat_add_listener(box->seat, &SEAT_LISTENER, box);
}

// Copes with a box that never had a seat, as each member is tested first. It must run while the
// connection is still open, since destroying the devices uses it.
void WlReleaseBoxInput(LinuxMessageBox *box)
{
    WlFreeArrow(&box->arrow);
    if (box->keyboard)
        wl_keyboard_destroy(box->keyboard);
    if (box->pointer)
        wl_pointer_destroy(box->pointer);
    if (box->seat)
        wl_seat_destroy(box->seat);
    if (box->keyState)
        xkb_state_unref(box->keyState);
    if (box->keymap)
        xkb_keymap_unref(box->keymap);
    if (box->keys)
        xkb_context_unref(box->keys);
}
