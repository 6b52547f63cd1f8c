// SC_SCREENSAVE and SC_MONITORPOWER on X: the MIT screen-saver extension
// tells how long until the saver starts and how long the user has been idle,
// the DPMS extension when the monitor powers down; a refusal resets the
// server's idle time, from which both count.
#include "platform/linux/x11/x11_screen_saver.h"

#include "platform/linux/shared/linux_kernel.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_monitor_power.h"
#include "platform/linux/x11/x11_window.h"

#include <X11/extensions/scrnsaver.h>

enum
{
    // Often enough for the shortest timeout X has (one second).
    CHECK_INTERVAL_MS = 250,
    // Ask when the saver or the power-down is due within this time, so that
    // the checks in between cannot miss it.
    ASK_AHEAD_MS = 4 * CHECK_INTERVAL_MS,
    // SC_MONITORPOWER's lParam: the monitor goes to low power, or off.
    MONITOR_LOW_POWER = 1,
    MONITOR_OFF = 2
};

static DWORD lastCheck;
static int checkedOnce;
static int saverAllowed;
static int powerDownAllowed;
// The idle time at which the window last let a power-down take its course:
// it is not asked again until new input starts another idle spell.
static unsigned long powerDownAllowedAtIdle;
static int powerDownWasAllowed;

void X11NoteScreenSaverAllowed(void)
{
    saverAllowed = 1;
}

void X11NoteMonitorPowerAllowed(void)
{
    powerDownAllowed = 1;
}

// The saver's state and the user's idle time; 0 when the server cannot say.
static int QuerySaver(Display *display, XScreenSaverInfo *out)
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
    if (!failed && ok)
        *out = *info;
    XFree(info);
    return !failed && ok;
}

static int SaverIsDue(const XScreenSaverInfo *info)
{
    // A disabled saver reports ScreenSaverDisabled; one that runs already
    // reports ScreenSaverOn and is the user's to end.
    return info->state == ScreenSaverOff && info->til_or_since <= ASK_AHEAD_MS;
}

// The earliest of the levels in use, in seconds; 0 for none.
static unsigned EarliestTimeout(const LinuxMonitorPower *power, LPARAM *kind)
{
    unsigned earliest = 0;
    const unsigned lowPower[] = {power->standby, power->suspend};
    for (unsigned timeout : lowPower)
        if (timeout && (!earliest || timeout < earliest))
            earliest = timeout;
    *kind = MONITOR_LOW_POWER;
    if (power->off && (!earliest || power->off < earliest))
    {
        earliest = power->off;
        *kind = MONITOR_OFF;
    }
    return earliest;
}

// SC_MONITORPOWER's lParam for a power-down due within ASK_AHEAD_MS, or 0.
static LPARAM PowerDownDue(const LinuxMonitorPower *power, unsigned long idleMs)
{
    if (!power->enabled || !power->on)
        return 0;
    if (powerDownWasAllowed && idleMs >= powerDownAllowedAtIdle)
        return 0;
    powerDownWasAllowed = 0;
    LPARAM kind;
    unsigned long timeoutMs = 1000ul * EarliestTimeout(power, &kind);
    if (!timeoutMs || idleMs + ASK_AHEAD_MS < timeoutMs)
        return 0;
    return kind;
}

// Asks the window in the foreground; 1 when it refused.
static int Refused(UINT command, LPARAM lParam, int *allowed)
{
    *allowed = 0;
    HWND window = X11ForegroundWindow();
    if (!window)
        return 0;
    X11SendMessage(window, WM_SYSCOMMAND, command, lParam);
    return !*allowed;
}

void X11KeepScreenSaverAway(Display *display)
{
    DWORD now = GetTickCount();
    if (checkedOnce && now - lastCheck < CHECK_INTERVAL_MS)
        return;
    checkedOnce = 1;
    lastCheck = now;
    XScreenSaverInfo info;
    if (!QuerySaver(display, &info))
        return;
    int keepAway = 0;
    if (SaverIsDue(&info))
        keepAway |= Refused(SC_SCREENSAVE, 0, &saverAllowed);
    LinuxMonitorPower power;
    LPARAM powerDown = X11QueryMonitorPower(display, &power) ? PowerDownDue(&power, info.idle) : 0;
    if (powerDown)
    {
        if (Refused(SC_MONITORPOWER, powerDown, &powerDownAllowed))
            keepAway = 1;
        else if (powerDownAllowed)
        {
            powerDownWasAllowed = 1;
            powerDownAllowedAtIdle = info.idle;
        }
    }
    if (keepAway)
        XResetScreenSaver(display);
}
