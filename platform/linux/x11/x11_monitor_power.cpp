#include "platform/linux/x11/x11_monitor_power.h"

#include "platform/linux/shared/fault_switch.h"

#include <X11/extensions/dpms.h>

enum
{
    // What the "DPMSPowerDown" fault makes the server look like.
    FAULT_POWER_OFF_SECONDS = 2
};

int X11QueryMonitorPower(Display *display, LinuxMonitorPower *power)
{
    // A server without DPMS (a virtual one) can still show the decisions.
    if (PlatformFaultActive("DPMSPowerDown"))
    {
        *power = {1, 1, 0, 0, FAULT_POWER_OFF_SECONDS};
        return 1;
    }
    int eventBase, errorBase;
    if (!DPMSQueryExtension(display, &eventBase, &errorBase) || !DPMSCapable(display))
        return 0;
    CARD16 level, standby, suspend, off;
    BOOL enabled;
    if (!DPMSInfo(display, &level, &enabled) || !DPMSGetTimeouts(display, &standby, &suspend, &off))
        return 0;
    *power = {enabled, level == DPMSModeOn, standby, suspend, off};
    return 1;
}
