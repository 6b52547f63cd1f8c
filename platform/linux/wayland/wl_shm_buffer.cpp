/*
 * Allocates an anonymous memory file, maps it for painting and wraps the same memory in a
 * wl_buffer at four bytes a pixel. The mapping can be dropped before the buffer; freeing drops
 * both. The unmapping size is recomputed from the record's width and height, so these must stay
 * unchanged while the pixels are mapped.
 */
#include "platform/linux/wayland/wl_shm_buffer.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

static size_t ByteSize(const WlShmBuffer *buffer)
{
    return (size_t)buffer->width * (size_t)buffer->height * 4;
}

int WlMakeShmBuffer(wl_shm *shm, const char *name, int width, int height, uint32_t format,
                    WlShmBuffer *made)
{
    memset(made, 0, sizeof *made);
    if (!shm || width <= 0 || height <= 0)
        return 0;
    made->width = width;
    made->height = height;
    size_t size = ByteSize(made);
    int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    void *memory = ftruncate(fd, (off_t)size) == 0
                       ? mmap(0, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                       : MAP_FAILED;
    wl_shm_pool *pool = memory != MAP_FAILED ? wl_shm_create_pool(shm, fd, (int32_t)size) : 0;
    close(fd); // the mapping and the pool keep the memory
    if (pool)
    {
        made->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, format);
        wl_shm_pool_destroy(pool);
    }
    // Recorded even when no buffer came of it, so that WlFreeShmBuffer below can unmap the memory.
    if (memory != MAP_FAILED)
        made->pixels = (uint32_t *)memory;
    if (made->buffer)
        return 1;
    WlFreeShmBuffer(made);
    return 0;
}

void WlUnmapShmBuffer(WlShmBuffer *buffer)
{
    if (buffer->pixels)
        munmap(buffer->pixels, ByteSize(buffer));
    // Null marks the mapping as gone, so a later WlFreeShmBuffer does not unmap it twice.
    buffer->pixels = 0;
}

void WlFreeShmBuffer(WlShmBuffer *buffer)
{
    WlUnmapShmBuffer(buffer);
    if (buffer->buffer)
        wl_buffer_destroy(buffer->buffer);
    memset(buffer, 0, sizeof *buffer);
}
