// The GL half's view of a device context (see glx_drawable.h).
#include "platform/linux/x11/glx_drawable.h"

#include "platform/linux/x11/glx_pbuffer.h"
#include "platform/linux/x11/x11_device_context.h"
#include "platform/linux/x11/x11_window.h"

#include <stdlib.h>

Window GlxWindowOfDC(HDC dc)
{
    return dc && dc->window ? X11Part(dc->window)->xid : None;
}

LinuxGlxPbuffer *GlxPbufferOfDC(HDC dc)
{
    return dc ? GlxPbufferOf(dc->pbuffer) : 0;
}

GLXDrawable GlxDrawableOfDC(HDC dc)
{
    // The pbuffer comes first: its DC has no window, so the line below would give None.
    if (dc && dc->pbuffer)
        return GlxPbufferOf(dc->pbuffer)->drawable;
    return GlxWindowOfDC(dc);
}

int GlxFormatOfDC(HDC dc)
{
    if (dc && dc->pbuffer)
        return GlxPbufferOf(dc->pbuffer)->format;
    return dc ? dc->pixelFormat : 0;
}

void GlxSetFormatOfDC(HDC dc, int format)
{
    // On a pbuffer DC this has no effect on GlxFormatOfDC, which reads the pbuffer's own format.
    if (dc)
        dc->pixelFormat = format;
}

HDC GlxCreatePbufferDC(LinuxGlxPbuffer *pbuffer)
{
    // Zeroed memory leaves the window null, which makes GlxWindowOfDC answer None.
    HDC dc = (HDC)calloc(1, sizeof(LinuxDeviceContext));
    if (dc)
    {
        // Borrowed, not owned: the DC must not outlive the pbuffer.
        dc->pbuffer = &pbuffer->handle;
        dc->pixelFormat = pbuffer->format;
    }
    return dc;
}

void GlxFreePbufferDC(HDC dc)
{
    free(dc);
}
