// Up to MAX_FRAME_BUFFERS buffers a window, each reused once the compositor
// has released it; a new one is made only when every one is still held. The
// picture is read back whole (GL's rows come from the bottom) and copied
// row by row into the buffer with the region's alpha.
#include "platform/linux/wayland/egl_shm_frames.h"

#include "platform/common/grow_array.h"
#include "platform/gl.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/gl_pixel_transfer.h"
#include "platform/linux/shared/linux_kernel.h"
#include "platform/linux/shared/region_alpha_pixels.h"
#include "platform/linux/wayland/wl_display.h"
#include "platform/linux/wayland/wl_shm_buffer.h"

#include <stdlib.h>
#include <string.h>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

enum
{
    MAX_FRAME_BUFFERS = 4
};

struct FrameBuffer
{
    WlShmBuffer shm;
    int held; // committed and not yet released by the compositor
};

struct EglShmFrames
{
    FrameBuffer buffers[MAX_FRAME_BUFFERS];
};

static uint32_t *picture;  // the latest picture read back, rows from the bottom
static size_t pictureRoom; // pixels

// ---- The renderer -----------------------------------------------------------

static int IsSoftwareRenderer(const char *renderer)
{
    static const char *const SOFTWARE[] = {"llvmpipe", "softpipe", "Software Rasterizer"};
    for (const char *name : SOFTWARE)
        if (renderer && strstr(renderer, name))
            return 1;
    return 0;
}

int EglPresentsThroughShm(void)
{
    static int software = -1;
    if (software < 0)
        software = IsSoftwareRenderer((const char *)glGetString(GL_RENDERER));
    return software && !PlatformFaultActive("ShmFrames");
}

// ---- Buffers ----------------------------------------------------------------

static void Released(void *data, wl_buffer *)
{
    ((FrameBuffer *)data)->held = 0;
}

static const wl_buffer_listener BUFFER_LISTENER = {Released};

// A free buffer of the window's size: an idle one of that size, else a new
// one in the first idle (or empty) place; null when every place is held.
static FrameBuffer *FreeBuffer(EglShmFrames *frames, int width, int height)
{
    FrameBuffer *place = 0;
    for (FrameBuffer &b : frames->buffers)
    {
        if (b.held)
            continue;
        if (b.shm.buffer && b.shm.width == width && b.shm.height == height)
            return &b;
        if (!place)
            place = &b;
    }
    if (!place)
        return 0;
    WlFreeShmBuffer(&place->shm); // one of another size
    if (!WlMakeShmBuffer(WlGlobal()->shm, "quorblenimbol-frame", width, height,
                         WL_SHM_FORMAT_ARGB8888, &place->shm))
        return 0;
    wl_buffer_add_listener(place->shm.buffer, &BUFFER_LISTENER, place);
    return place;
}

// Waits up to waitMs for the compositor to release one when all are held.
static FrameBuffer *WaitForFreeBuffer(EglShmFrames *frames, int width, int height, int waitMs)
{
    DWORD start = GetTickCount();
    FrameBuffer *b = FreeBuffer(frames, width, height);
    while (!b && (int)(GetTickCount() - start) < waitMs &&
           WlPump(waitMs - (int)(GetTickCount() - start)))
        b = FreeBuffer(frames, width, height);
    return b;
}

// ---- The picture ------------------------------------------------------------

// The window's picture (its back buffer; the only one of a single-buffered
// format), whatever pixel transfer and packing the program has set (both
// shape what glReadPixels gives).
static int ReadPicture(int width, int height)
{
    if (!GrowArray(&picture, &pictureRoom, (size_t)width * height))
        return 0;
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    GLboolean doubleBuffered = GL_TRUE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    glReadBuffer(doubleBuffered ? GL_BACK : GL_FRONT); // where the picture was drawn
    GlPlainPixelTransfer();
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, picture);
    glPopClientAttrib();
    glPopAttrib();
    return 1;
}

BOOL EglPresentShmFrame(LinuxWindow *window, int waitMs)
{
    LinuxWindowSurface *s = WlSurfaceOf(window);
    if (!s->shmFrames)
        s->shmFrames = (EglShmFrames *)calloc(1, sizeof(EglShmFrames));
    FrameBuffer *b =
        s->shmFrames ? WaitForFreeBuffer(s->shmFrames, window->width, window->height, waitMs) : 0;
    if (!b || !ReadPicture(window->width, window->height))
        return FALSE;
    CopyWithRegionAlpha(picture, window->width, window->height, s->region, b->shm.pixels);
    wl_surface_attach(s->surface, b->shm.buffer, 0, 0);
    wl_surface_damage_buffer(s->surface, 0, 0, window->width, window->height);
    wl_surface_commit(s->surface);
    b->held = 1;
    return TRUE;
}

void EglFreeShmFrames(LinuxWindowSurface *surface)
{
    if (!surface->shmFrames)
        return;
    for (FrameBuffer &b : surface->shmFrames->buffers)
        WlFreeShmBuffer(&b.shm);
    free(surface->shmFrames);
    surface->shmFrames = 0;
}
