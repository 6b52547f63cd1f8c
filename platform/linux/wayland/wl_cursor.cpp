/*
 * Puts the cursor theme's arrow on a Wayland pointer. WlShowArrow has LoadArrow find the image,
 * attaches the image's buffer to a cursor surface and hands that surface to the pointer. Theme,
 * image and surface stay in the caller's record, so later enters reuse them until WlFreeArrow.
 */
#include "platform/linux/wayland/wl_cursor.h"

#include <stdlib.h>
#include <string.h>
#include <wayland-cursor.h>

enum
{
    DEFAULT_CURSOR_SIZE = 24, // what desktops use when XCURSOR_SIZE is not set
    LARGEST_CURSOR_SIZE = 256
};

static int CursorSize(void)
{
    const char *size = getenv("XCURSOR_SIZE");
    int pixels = size ? atoi(size) : 0;
    // Text that is not a number reads as 0, so an unset variable, "abc" and "300" all give 24,
    // while "48" gives 48.
    return pixels > 0 && pixels <= LARGEST_CURSOR_SIZE ? pixels : DEFAULT_CURSOR_SIZE;
}

static int LoadArrow(WlArrowCursor *cursor, wl_shm *shm)
{
    if (cursor->image)
        return 1;
    if (!cursor->theme)
        cursor->theme = wl_cursor_theme_load(getenv("XCURSOR_THEME"), CursorSize(), shm);
    if (!cursor->theme)
        return 0;
    wl_cursor *arrow = wl_cursor_theme_get_cursor(cursor->theme, "default");
    if (!arrow)
        arrow = wl_cursor_theme_get_cursor(cursor->theme, "left_ptr");
    // A theme without an arrow stays loaded, so the next call only repeats the lookup.
    if (!arrow || arrow->image_count == 0)
        return 0;
    cursor->image = arrow->images[0];
    return 1;
}

int WlShowArrow(WlArrowCursor *cursor, wl_compositor *compositor, wl_shm *shm, wl_pointer *pointer,
                uint32_t serial)
{
    if (!compositor || !shm || !pointer || !LoadArrow(cursor, shm))
        return 0;
    wl_buffer *buffer = wl_cursor_image_get_buffer(cursor->image);
    if (!cursor->surface)
        cursor->surface = wl_compositor_create_surface(compositor);
    if (!buffer || !cursor->surface)
        return 0;
    wl_surface_attach(cursor->surface, buffer, 0, 0);
    wl_surface_damage(cursor->surface, 0, 0, (int32_t)cursor->image->width,
                      (int32_t)cursor->image->height);
    wl_surface_commit(cursor->surface);
    // The serial has to be that of the enter, or the compositor ignores the request.
    wl_pointer_set_cursor(pointer, serial, cursor->surface, (int32_t)cursor->image->hotspot_x,
                          (int32_t)cursor->image->hotspot_y);
    return 1;
}

void WlFreeArrow(WlArrowCursor *cursor)
{
    if (cursor->surface)
        wl_surface_destroy(cursor->surface);
    // The image and its buffer belong to the theme and go with it.
    if (cursor->theme)
        wl_cursor_theme_destroy(cursor->theme);
    memset(cursor, 0, sizeof *cursor);
}
