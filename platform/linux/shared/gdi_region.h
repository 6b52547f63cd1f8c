// The record behind an HRGN on Linux and what the layer's region files share.
// A region is a y-x-banded list of rectangles (right and bottom exclusive):
// sorted by top, then left; every rectangle of a band has the band's top and
// bottom; rectangles of a band neither touch nor overlap; two bands that touch
// vertically never have the same spans (they would be one band).
#pragma once
#include "platform/linux/shared/linux_win_region.h"

#include <stdint.h>

struct LinuxRegion
{
    uint32_t tag; // REGION_TAG while the record is live
    int count;    // rectangles
    RECT bound;   // all zero when count is 0
    RECT *rects;  // count rectangles, right after the record
};

enum : uint32_t
{
    REGION_TAG = 0x4E475252u,       // a region of the caller's
    WINDOW_REGION_TAG = 0x4E475257u // a region a window holds: dead to callers
};

// A region with room for `count` rectangles, count and bound not yet set;
// null when memory runs out.
HRGN GdiAllocRegion(int count);
// Sets the bound from the rectangles.
void GdiSetRegionBound(HRGN region);
// The object is a live region of the layer.
int GdiIsRegion(HGDIOBJ object);
// The window takes the region (SetWindowRgn where the layer draws the region
// itself at each swap): the handle is dead to every GDI call from then on,
// as after a release, but the record stays for the layer until it frees it.
void GdiGiveRegionToWindow(HRGN region);
// Releases a region record: the caller's (SetWindowRgn, once the server has
// the shape), or a window's (its next region, or its destruction).
void GdiFreeRegion(HRGN region);

// How many regions are live: tests check that no region is left behind.
int GdiLiveRegionCount(void);
