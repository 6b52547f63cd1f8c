// The window region as alpha on the CPU, for a picture read back from GL:
// what GlApplyRegionAlpha draws, done while the picture is copied into a
// buffer of the window system's.
//
// CopyWithRegionAlpha(picture, width, height, region, out): `picture` is
// width x height 32-bit pixels as glReadPixels gives GL_BGRA bytes (rows
// from the bottom; alpha in the top byte of each word on a little-endian
// machine), `out` the same size with rows from the top. Every pixel outside
// `region` becomes 0 (transparent black: premultiplied "nothing"), every
// pixel inside keeps its colour and gets alpha 255. A null region is the
// whole picture, an empty one none of it; `region` is in window pixels, top
// row 0, and may reach past the picture.
#pragma once
#include "platform/linux/shared/gdi_region.h"

#include <stdint.h>

void CopyWithRegionAlpha(const uint32_t *picture, int width, int height, const LinuxRegion *region,
                         uint32_t *out);
