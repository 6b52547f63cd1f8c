// SC_SCREENSAVE on X: the MIT screen-saver extension tells how long until
// the saver starts; a refusal resets the server's idle time.
#include "platform/linux/x11_screen_saver.h"

#include "platform/linux/linux_kernel.h"
#include "platform/linux/x11_display.h"
#include "platform/linux/x11_window.h"

#include <X11/extensions/scrnsaver.h>

enum
{
    // Often enough for the shortest timeout X has (one second).
    CHECK_INTERVAL_MS = 250,
    // Ask when the saver is due within this time, so that the checks in
    // between cannot miss it.
    ASK_AHEAD_MS = 4 * CHECK_INTERVAL_MS
};

static DWORD lastCheck;
static int checkedOnce;
static int saverAllowed;

void X11NoteScreenSaverAllowed(void)
{
    saverAllowed = 1;
}

static int SaverIsDue(Display *display)
{
    int eventBase, errorBase;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return 0;
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    if (!info)
        return 0;
    X11BeginTrap(display);
    Status ok = XScreenSaverQueryInfo(display, RootWindow(display, DefaultScreen(display)), info);
    int failed = X11EndTrap(display);
    // A disabled saver reports ScreenSaverDisabled; one that runs already
    // reports ScreenSaverOn and is the user's to end.
    int due = !failed && ok && info->state == ScreenSaverOff && info->til_or_since <= ASK_AHEAD_MS;
    XFree(info);
    return due;
}

void X11KeepScreenSaverAway(Display *display)
{
    DWORD now = GetTickCount();
    if (checkedOnce && now - lastCheck < CHECK_INTERVAL_MS)
        return;
    checkedOnce = 1;
    lastCheck = now;
    if (!SaverIsDue(display))
        return;
    HWND window = X11ForegroundWindow();
    if (!window)
        return;
    saverAllowed = 0;
    X11SendMessage(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    if (!saverAllowed)
        XResetScreenSaver(display);
}
