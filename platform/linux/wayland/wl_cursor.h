// The arrow over the layer's surfaces. Windows shows a window's class cursor
// while the mouse is over it; a Wayland client sets the pointer's image at
// each enter, or the compositor keeps whatever image was last set (another
// client's text cursor, or none at all). The arrow is the cursor theme's
// ("default", else "left_ptr"), in the theme and size the desktop names in
// XCURSOR_THEME and XCURSOR_SIZE (libwayland-cursor's own arrow when the
// theme has none). One record a connection: the theme's buffers belong to it.
#pragma once
#include <wayland-client.h>

struct wl_cursor_theme;
struct wl_cursor_image;

struct WlArrowCursor
{
    wl_cursor_theme *theme; // loaded at the first enter; null before
    wl_cursor_image *image; // the arrow's first (or only) frame
    wl_surface *surface;    // the cursor surface, the arrow attached
};

// Shows the arrow on `pointer` for the enter of `serial`. 0 when there is
// none to show (no shared memory from the compositor, no theme and no arrow
// of the library's own); the pointer's image is then left as it is.
int WlShowArrow(WlArrowCursor *cursor, wl_compositor *compositor, wl_shm *shm, wl_pointer *pointer,
                uint32_t serial);
// Frees the record's theme and surface; the record may be used again.
void WlFreeArrow(WlArrowCursor *cursor);
