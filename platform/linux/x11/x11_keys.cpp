// Key events: virtual-key codes, system keys and auto-repeat.
#include "platform/linux/x11/x11_keys.h"

#include "platform/linux/x11/x11_message_queue.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

enum
{
    KEY_COUNT = 256
};

// Which virtual keys are down, for the previous-state bit of key messages.
static unsigned char keyDown[KEY_COUNT];
// What the last press of each X keycode typed, for TranslateMessage.
static unsigned char typedCharacter[KEY_COUNT];

// ============================================================================
// Keysyms as virtual keys
// ============================================================================

struct KeysymRange
{
    KeySym first;
    KeySym last;
    int firstKey; // the virtual key of `first`; the rest follow in order
};

static const KeysymRange KEY_RANGES[] = {
    {XK_a, XK_z, 'A'},      {XK_A, XK_Z, 'A'},
    {XK_0, XK_9, '0'},      {XK_KP_0, XK_KP_9, VK_NUMPAD0},
    {XK_F1, XK_F24, VK_F1}, {XK_Left, XK_Down, VK_LEFT},
};

struct KeysymKey
{
    KeySym keysym;
    int key;
};

static const KeysymKey SINGLE_KEYS[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU},
    {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_Print, VK_SNAPSHOT},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_KP_Home, VK_HOME},
    {XK_KP_End, VK_END},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_semicolon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_grave, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
    {XK_less, VK_OEM_102},
};

static int VirtualKeyOfKeysym(KeySym keysym)
{
    for (const KeysymRange &range : KEY_RANGES)
        if (keysym >= range.first && keysym <= range.last)
            return range.firstKey + (int)(keysym - range.first);
    for (const KeysymKey &single : SINGLE_KEYS)
        if (single.keysym == keysym)
            return single.key;
    return 0;
}

// The key's own symbol without Shift, so that '1' stays '1' whatever the
// modifiers (Windows names keys, not characters).
static int VirtualKeyOfEvent(XKeyEvent *event)
{
    KeySym keysym = XkbKeycodeToKeysym(event->display, (KeyCode)event->keycode, 0, 0);
    return VirtualKeyOfKeysym(keysym);
}

// ============================================================================
// Auto-repeat
// ============================================================================

// A server without detectable auto-repeat sends a held key's repeats as a
// release and a press of the same key at the same time, one after the other.
static int IsRepeatRelease(XKeyEvent *release)
{
    Display *display = release->display;
    if (XEventsQueued(display, QueuedAfterReading) == 0)
        return 0;
    XEvent next;
    XPeekEvent(display, &next);
    return next.type == KeyPress && next.xkey.window == release->window &&
           next.xkey.keycode == release->keycode && next.xkey.time == release->time;
}

// ============================================================================
// Key messages
// ============================================================================

static void RememberCharacter(XKeyEvent *event)
{
    char text[8];
    KeySym keysym;
    int length = XLookupString(event, text, sizeof text, &keysym, 0);
    typedCharacter[event->keycode & 0xFF] = length == 1 ? (unsigned char)text[0] : 0;
}

int X11CharacterOfScanCode(int scanCode)
{
    return scanCode >= 0 && scanCode < KEY_COUNT ? typedCharacter[scanCode] : 0;
}

// Windows makes a key a system key while Alt is held (but not with Control,
// which together are AltGr) and for F10.
static int IsSystemKey(int key, int altDown, unsigned state)
{
    return (altDown && !(state & ControlMask)) || key == VK_F10;
}

// The key message's lParam: repeat count 1, the scan code, Alt down (bit
// 29), the key's previous state (bit 30) and the transition (bit 31).
static LPARAM KeyLParam(XKeyEvent *event, int altDown, int wasDown, int released)
{
    DWORD bits = 1u | ((DWORD)(event->keycode & 0xFF) << 16);
    if (altDown)
        bits |= 1u << 29;
    if (wasDown)
        bits |= 1u << 30;
    if (released)
        bits |= 1u << 31;
    return (LPARAM)bits;
}

void X11TranslateKeyEvent(LinuxWindow *window, XKeyEvent *event)
{
    int key = VirtualKeyOfEvent(event);
    if (!key)
        return;
    int released = event->type == KeyRelease;
    if (released && IsRepeatRelease(event))
        return;
    // The state is the one before the event: Alt's own press is not yet in
    // it, so Alt counts as held for its own key-down too.
    int altDown = (event->state & Mod1Mask) != 0 || (key == VK_MENU && !released);
    int wasDown = released ? 1 : keyDown[key];
    keyDown[key] = !released;
    if (!released)
        RememberCharacter(event);

    int system = IsSystemKey(key, altDown, event->state);
    UINT message =
        released ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    X11NotePointer(event->x_root, event->y_root);
    X11QueueInput(window, message, (WPARAM)key, KeyLParam(event, altDown, wasDown, released),
                  (DWORD)event->time);
}
