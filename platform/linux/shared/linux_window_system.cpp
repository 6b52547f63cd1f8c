// The choice between the window systems, and what the shared parts ask of
// the one chosen.
#include "platform/linux/shared/linux_window_system.h"

#include "platform/linux/wayland/wl_display.h"
#include "platform/linux/wayland/wl_keys.h"
#include "platform/linux/wayland/wl_pointer.h"
#include "platform/linux/x11/x11_events.h"
#include "platform/linux/x11/x11_keys.h"

int LinuxOnWayland(void)
{
    static int chosen = -1;
    // Each half settles what Mesa reads when its GL loads (the rasteriser's
    // thread count) from its own window system: nothing of X11 is opened
    // on a Wayland run.
    if (chosen < 0)
        chosen = WlConnect();
    return chosen;
}

int LinuxAskPointer(POINT *pt, WPARAM *keys)
{
    return LinuxOnWayland() ? WlAskPointer(pt, keys) : X11AskPointer(pt, keys);
}

int LinuxCharacterOfScanCode(int scanCode)
{
    return LinuxOnWayland() ? WlCharacterOfScanCode(scanCode) : X11CharacterOfScanCode(scanCode);
}
