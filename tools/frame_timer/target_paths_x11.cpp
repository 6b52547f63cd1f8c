#include "target_paths.h"

#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/rasteriser_threads.h"
#include "platform/linux/x11/x11_refresh_rate.h"

#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

struct TargetPath
{
    const char *name;
    int copy;               // the GLX pbuffer and its copy
    int mesaThreads;        // Mesa's own count of rasteriser threads
    int unpaced;            // swaps as fast as the frames come
    int hertz;              // the display's refresh, a RandR mode made for the round
    const char *ownThreads; // LP_NUM_THREADS set as a user sets it, or null
    int glPass;             // Wayland: the GL pass and EGL's swap, as with a GPU
    int byDefault;          // timed when the run names no path
};

// "unpaced" is the toy as it was before its swaps were paced: four threads.
// "gl-pass" differs from "shipped" only on Wayland, so it runs when named.
static const TargetPath PATHS[] = {
    {"copy", 1, 1, 1, 60, 0, 0, 1},         {"framebuffer", 0, 1, 1, 60, 0, 0, 1},
    {"unpaced", 0, 0, 1, 60, "4", 0, 1},    {"shipped", 0, 0, 0, 60, 0, 0, 1},
    {"shipped-144", 0, 0, 0, 144, 0, 0, 1}, {"gl-pass", 0, 0, 0, 60, 0, 1, 0},
};

static int selectedPath;

int TargetPathCount(void)
{
    return (int)(sizeof PATHS / sizeof PATHS[0]);
}

const char *TargetPathName(int path)
{
    return PATHS[path].name;
}

int TargetPathTimedByDefault(int path)
{
    return PATHS[path].byDefault;
}

void SelectTargetPath(int path)
{
    PlatformSetFault("PbufferFramebuffer", PATHS[path].copy);
    PlatformSetFault("RasteriserThreads", PATHS[path].mesaThreads);
    PlatformSetFault("SwapPacing", PATHS[path].unpaced);
    PlatformSetFault("ShmFrames", PATHS[path].glPass);
    selectedPath = path;
    if (PATHS[path].ownThreads)
        setenv("LP_NUM_THREADS", PATHS[path].ownThreads, 1);
    // Before the layer's connection opens: it chooses the threads by the rate.
    if (!X11UseRefreshMode(PATHS[path].hertz))
        fprintf(stderr, "frame_timer: the display took no %d Hz mode\n", PATHS[path].hertz);
}

const char *TargetPathThreads(void)
{
    static char phrase[96];
    const TargetPath *path = &PATHS[selectedPath];
    snprintf(phrase, sizeof phrase, "%d rasteriser threads, display at %d Hz, swaps %s",
             LinuxRunningRasteriserThreads(), path->hertz, path->unpaced ? "unpaced" : "paced");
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
