// The choice of window system, above both halves: the first of SYSTEMS that
// starts serves the process. A system joins with its folder and its row here.
// What Mesa reads when the chosen system's GL loads (the rasteriser's thread
// count) is settled right after, from that system's monitors: nothing of the
// other system is opened.
#include "platform/linux/shared/linux_window_system.h"

#include "platform/linux/shared/rasteriser_threads.h"
#include "platform/linux/wayland/wl_window_system.h"
#include "platform/linux/x11/x11_window_system.h"

// In the order tried; the last always starts.
static const LinuxWindowSystem *const SYSTEMS[] = {&WL_WINDOW_SYSTEM, &X11_WINDOW_SYSTEM};

static const LinuxWindowSystem *chosen;

const LinuxWindowSystem *LinuxChosenWindowSystem(void)
{
    if (chosen)
        return chosen;
    int last = (int)(sizeof SYSTEMS / sizeof SYSTEMS[0]) - 1;
    for (int i = 0; i <= last && !chosen; i++)
        if (SYSTEMS[i]->start() || i == last)
            chosen = SYSTEMS[i];
    LinuxChooseRasteriserThreads(chosen->fastestRefreshMilliHertz());
    return chosen;
}
