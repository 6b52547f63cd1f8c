// Key events: virtual-key codes, system keys and auto-repeat.
#include "platform/linux/x11/x11_keys.h"

#include "platform/linux/shared/linux_virtual_keys.h"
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

// The key's own symbol without Shift, so that '1' stays '1' whatever the
// modifiers (Windows names keys, not characters).
static int VirtualKeyOfEvent(XKeyEvent *event)
{
    KeySym keysym = XkbKeycodeToKeysym(event->display, (KeyCode)event->keycode, 0, 0);
    return LinuxVirtualKeyOfKeysym((unsigned long)keysym);
}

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

    int system = LinuxIsSystemKey(key, altDown, (event->state & ControlMask) != 0);
    UINT message =
        released ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    X11NotePointer(event->x_root, event->y_root);
    X11QueueInput(window, message, (WPARAM)key,
                  LinuxKeyLParam((int)(event->keycode & 0xFF), altDown, wasDown, released),
                  (DWORD)event->time);
}
