// The window region as the alpha of a window's own pixels, for compositors
// that show a window's whole buffer and ignore any shape of it (XWayland
// windows, native Wayland surfaces).
//
// GlApplyRegionAlpha(region, width, height), with the window's GL context
// current on the window (framebuffer 0) and the frame drawn into the draw
// buffer, just before the swap:
// - every pixel of the draw buffer outside `region` becomes (0, 0, 0, 0), the
//   transparent black that compositors read as premultiplied "nothing";
// - every pixel inside keeps its colour and gets alpha 1 (the window is
//   opaque where the region is, whatever alpha the program drew);
// - a null region is the whole window (alpha 1 everywhere), an empty one
//   makes all of it transparent. `region` is in window pixels, top row 0, and
//   may reach past the window; width x height is the drawable's size.
// Only OpenGL 1.1 calls, no window system; the draw buffer needs alpha bits.
// The program's GL state (enables, colour mask, blending, current colour and
// raster position, matrices, viewport, client arrays, pixel transfer, zoom
// and unpacking, the active texture unit's texturing) is as it was on
// return; no buffer object may be bound for arrays or unpacking (a GL 1.1
// program has none), and the blend equation is GL's own (addition). Depth
// and stencil buffers are neither read nor written. Nothing is allocated in
// GL; the mask scratch is kept between calls (grown as needed). Returns 0
// only when memory for that scratch runs out, and then the buffer is as it
// was.
#pragma once
#include "platform/linux/shared/gdi_region.h"

int GlApplyRegionAlpha(const LinuxRegion *region, int width, int height);
