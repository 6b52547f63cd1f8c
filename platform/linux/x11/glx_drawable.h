// What the GL half of the layer needs of a device context: the X drawable it
// draws on, the pixel format set on it, and the DC that a pbuffer hands out.
// A window DC draws on its window; a pbuffer DC on its GLX pbuffer.
#pragma once
#include "platform/linux/shared/linux_win_types.h"
#include <GL/glx.h>

struct LinuxGlxPbuffer;

// The X window of a window DC; None for a pbuffer DC or no DC.
Window GlxWindowOfDC(HDC dc);
// The pbuffer of a pbuffer DC; 0 for a window DC or no DC.
LinuxGlxPbuffer *GlxPbufferOfDC(HDC dc);
// The drawable that a context made current on the DC renders into.
GLXDrawable GlxDrawableOfDC(HDC dc);

// The pixel format of the DC: SetPixelFormat's for a window DC, the one the
// pbuffer was made with for a pbuffer DC; 0 for none.
int GlxFormatOfDC(HDC dc);
void GlxSetFormatOfDC(HDC dc, int format);

// A pbuffer's own DC, made by wglGetPbufferDCARB and freed by
// wglReleasePbufferDCARB or with the pbuffer.
HDC GlxCreatePbufferDC(LinuxGlxPbuffer *pbuffer);
void GlxFreePbufferDC(HDC dc);
