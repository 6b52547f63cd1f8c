// A region's rectangles with the bands joined upward: a rectangle whose
// left and right edges go on unchanged into the band just below becomes one
// taller rectangle, however the rest of either band differs. The rectangles
// stay disjoint and cover the same pixels, in fewer pieces: a window system
// that takes a region one rectangle a request (Wayland's wl_region.add) gets
// far fewer requests for a silhouette of many small shapes stacked in rows.
#pragma once
#include "platform/linux/shared/gdi_region.h"

#include <stddef.h>

// Writes the joined rectangles of `region` into *out (grown as needed, its
// room in *room), ordered by top, then left. Returns how many; -1 when
// memory runs out.
int GdiJoinBandsUpward(HRGN region, RECT **out, size_t *room);
