// Key events through xkbcommon.
#include "platform/linux/wayland/wl_keys.h"

#include "platform/linux/shared/linux_kernel.h"
#include "platform/linux/shared/linux_message_queue.h"
#include "platform/linux/shared/linux_virtual_keys.h"
#include "platform/linux/wayland/wl_window.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

enum
{
    KEY_COUNT = 256,
    EVDEV_TO_X = 8, // X numbers keys 8 above the kernel's codes
    // A loop that did not look for a while takes only this many repeats.
    MAX_REPEATS_AT_ONCE = 4
};

static wl_keyboard *keyboard;
static xkb_context *context;
static xkb_keymap *keymap;
static xkb_state *state;
static LinuxWindow *keyWindow; // the window with the keyboard
static unsigned char keyDown[KEY_COUNT];
static unsigned char typedCharacter[KEY_COUNT];
static struct
{
    int rate;  // repeats a second; 0: keys do not repeat
    int delay; // ms before the first
    int key;   // the virtual key held; 0 for none
    int scanCode;
    DWORD next; // GetTickCount() of the next repeat
} repeat;

// ---- Keymap and modifiers ---------------------------------------------------

static void Keymap(void *, wl_keyboard *, uint32_t format, int32_t fd, uint32_t size)
{
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
    {
        close(fd);
        return;
    }
    char *text = (char *)mmap(0, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED)
        return;
    if (!context)
        context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap *made = context
                           ? xkb_keymap_new_from_string(context, text, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                        XKB_KEYMAP_COMPILE_NO_FLAGS)
                           : 0;
    munmap(text, size);
    if (!made)
        return;
    if (state)
        xkb_state_unref(state);
    if (keymap)
        xkb_keymap_unref(keymap);
    keymap = made;
    state = xkb_state_new(keymap);
}

static void Modifiers(void *, wl_keyboard *, uint32_t, uint32_t depressed, uint32_t latched,
                      uint32_t locked, uint32_t group)
{
    if (state)
        xkb_state_update_mask(state, depressed, latched, locked, 0, 0, group);
}

static int ModifierActive(const char *name)
{
    return state && xkb_state_mod_name_is_active(state, name, XKB_STATE_MODS_EFFECTIVE) > 0;
}

WPARAM WlModifierMouseKeys(void)
{
    WPARAM keys = 0;
    if (ModifierActive(XKB_MOD_NAME_SHIFT))
        keys |= MK_SHIFT;
    if (ModifierActive(XKB_MOD_NAME_CTRL))
        keys |= MK_CONTROL;
    return keys;
}

// ---- Key messages -----------------------------------------------------------

// The key's own symbol at the first level, so that '1' stays '1' whatever
// the modifiers.
static int VirtualKeyOf(xkb_keycode_t code)
{
    const xkb_keysym_t *symbols = 0;
    int count = keymap ? xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &symbols) : 0;
    return count > 0 ? LinuxVirtualKeyOfKeysym(symbols[0]) : 0;
}

static void RememberCharacter(xkb_keycode_t code)
{
    uint32_t character = xkb_state_key_get_utf32(state, code);
    // One byte, as the ANSI window procedure takes it.
    typedCharacter[code & 0xFF] = character > 0 && character < 0x100 ? (unsigned char)character : 0;
}

static void QueueKey(int key, int scanCode, int released, int wasDown, DWORD time)
{
    int altDown = ModifierActive(XKB_MOD_NAME_ALT) || (key == VK_MENU && !released);
    int system = LinuxIsSystemKey(key, altDown, ModifierActive(XKB_MOD_NAME_CTRL));
    UINT message =
        released ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    LinuxQueueInput(keyWindow, message, (WPARAM)key,
                    LinuxKeyLParam(scanCode, altDown, wasDown, released), time);
}

static void StartRepeat(int key, xkb_keycode_t code)
{
    repeat.key = key;
    repeat.scanCode = (int)(code & 0xFF);
    repeat.next = GetTickCount() + (DWORD)repeat.delay;
}

static void Key(void *, wl_keyboard *, uint32_t, uint32_t time, uint32_t evdevKey,
                uint32_t keyState)
{
    xkb_keycode_t code = evdevKey + EVDEV_TO_X;
    int key = state ? VirtualKeyOf(code) : 0;
    if (!key || !keyWindow || keyWindow->disabled || keyWindow->destroying)
        return;
    int released = keyState == WL_KEYBOARD_KEY_STATE_RELEASED;
    int wasDown = released ? 1 : keyDown[key];
    keyDown[key] = !released;
    if (!released)
        RememberCharacter(code);
    QueueKey(key, (int)(code & 0xFF), released, wasDown, time);
    if (!released && repeat.rate > 0 && xkb_keymap_key_repeats(keymap, code))
        StartRepeat(key, code);
    else if (released && repeat.key == key)
        repeat.key = 0;
}

void WlRepeatHeldKey(void)
{
    if (!repeat.key || !keyWindow)
        return;
    DWORD now = GetTickCount();
    DWORD interval = (DWORD)(1000 / repeat.rate);
    for (int i = 0; i < MAX_REPEATS_AT_ONCE && (int32_t)(now - repeat.next) >= 0; i++)
    {
        QueueKey(repeat.key, repeat.scanCode, 0, 1, now);
        repeat.next += interval ? interval : 1;
    }
    if ((int32_t)(now - repeat.next) >= 0)
        repeat.next = now + interval;
}

int WlCharacterOfScanCode(int scanCode)
{
    return scanCode >= 0 && scanCode < KEY_COUNT ? typedCharacter[scanCode] : 0;
}

// ---- Focus and the keyboard's settings --------------------------------------

// Keys already down when the keyboard came gave their press elsewhere (or
// before the seat had this keyboard: each virtual keyboard comes with its
// own): as on Windows, the window hears no press of them, but the key
// repeats into it while it is held, and its release comes.
static void TakeHeldKeys(wl_array *keys)
{
    const uint32_t *evdevKeys = (const uint32_t *)keys->data;
    for (size_t i = 0; i < keys->size / sizeof(uint32_t); i++)
    {
        xkb_keycode_t code = evdevKeys[i] + EVDEV_TO_X;
        int key = state ? VirtualKeyOf(code) : 0;
        if (!key)
            continue;
        keyDown[key] = 1;
        if (repeat.rate > 0 && xkb_keymap_key_repeats(keymap, code))
            StartRepeat(key, code);
    }
}

static void Enter(void *, wl_keyboard *, uint32_t, wl_surface *surface, wl_array *keys)
{
    keyWindow = WlFindWindow(surface);
    if (!keyWindow)
        return;
    WlNoteKeyboardFocus(keyWindow, 1);
    TakeHeldKeys(keys);
}

static void Leave(void *, wl_keyboard *, uint32_t, wl_surface *surface)
{
    LinuxWindow *window = WlFindWindow(surface);
    repeat.key = 0;
    keyWindow = 0;
    if (window)
        WlNoteKeyboardFocus(window, 0);
}

static void RepeatInfo(void *, wl_keyboard *, int32_t rate, int32_t delay)
{
    repeat.rate = rate > 0 ? rate : 0;
    repeat.delay = delay > 0 ? delay : 0;
    if (!repeat.rate)
        repeat.key = 0;
}

static const wl_keyboard_listener KEYBOARD_LISTENER = {Keymap, Enter,     Leave,
                                                       Key,    Modifiers, RepeatInfo};

void WlTakeKeyboard(wl_seat *seat)
{
    if (keyboard)
        return;
    keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(keyboard, &KEYBOARD_LISTENER, 0);
}

// The seat's keyboard went (the last virtual keyboard closed, say): the old
// object hears nothing more, and the next keyboard is taken afresh, with
// its own keymap.
void WlDropKeyboard(void)
{
    if (!keyboard)
        return;
    if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(keyboard);
    else
        wl_keyboard_destroy(keyboard);
    keyboard = 0;
    repeat.key = 0;
    if (keyWindow)
        WlNoteKeyboardFocus(keyWindow, 0);
    keyWindow = 0;
}
