// A wl_shm buffer in shared memory of its own (a memfd), mapped so that the
// layer paints its pixels: the message box's picture, and each frame of a
// window whose GL renders in software (egl_shm_frames.cpp).
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <wayland-client.h>

struct WlShmBuffer
{
    wl_buffer *buffer;
    uint32_t *pixels; // width x height, rows top to bottom; null once unmapped
    int width;
    int height;
};

// 1 and *made filled; 0 when the memory, the mapping or the pool cannot be
// had, and then nothing is left open.
int WlMakeShmBuffer(wl_shm *shm, const char *name, int width, int height, uint32_t format,
                    WlShmBuffer *made);
// The pixels go; the buffer stays the compositor's to show.
void WlUnmapShmBuffer(WlShmBuffer *buffer);
// The pixels and the buffer go; the record is zeroed.
void WlFreeShmBuffer(WlShmBuffer *buffer);
