#include "target_paths.h"

#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/x11/glx_rasteriser_threads.h"

#include <X11/Xlib.h>
#include <stdio.h>

struct TargetPath
{
    const char *name;
    int copy;        // the GLX pbuffer and its copy
    int mesaThreads; // Mesa's own count of rasteriser threads
};

static const TargetPath PATHS[] = {
    {"copy", 1, 1},
    {"framebuffer", 0, 1},
    {"shipped", 0, 0},
};

int TargetPathCount(void)
{
    return (int)(sizeof PATHS / sizeof PATHS[0]);
}

const char *TargetPathName(int path)
{
    return PATHS[path].name;
}

void SelectTargetPath(int path)
{
    PlatformSetFault("PbufferFramebuffer", PATHS[path].copy);
    PlatformSetFault("RasteriserThreads", PATHS[path].mesaThreads);
}

const char *TargetPathThreads(void)
{
    static char phrase[48];
    snprintf(phrase, sizeof phrase, "%d rasteriser threads", GlxRunningRasteriserThreads());
    return phrase;
}

// Each round's process is the display's only client unless this one stays.
// An X server resets itself when its last client leaves (Xvfb does unless
// started with -noreset), and a round that connects during the reset is
// turned away at once. The connection lives until the tool exits.
void HoldDisplayAcrossRounds(void)
{
    static Display *held = XOpenDisplay(0);
    (void)held;
}
