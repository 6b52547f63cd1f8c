// The record behind an HDC on Linux. A window DC draws on its window; the GL
// half of the layer gives pbuffers DCs of their own and keeps what it needs
// of either kind here.
#pragma once
#include "platform/linux/shared/linux_win_types.h"
#include "platform/wgl_ext.h"

struct LinuxDeviceContext
{
    LinuxWindow *window; // the window this DC draws on; null for a pbuffer DC
    // ---- the GL half of the layer (glx_*.cpp or egl_*.cpp) ----
    int pixelFormat;     // SetPixelFormat's; 0 until set (a pbuffer DC: its pbuffer's)
    HPBUFFERARB pbuffer; // the pbuffer this DC draws on; null for a window DC
};
