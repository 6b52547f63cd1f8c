// Region records: rectangles, deletion and reading a region back.
#include "platform/linux/shared/gdi_region.h"

#include "platform/linux/shared/fault_switch.h"

#include <stdlib.h>
#include <string.h>

// Rises in GdiAllocRegion and falls in GdiFreeRegion; giving a region to a window leaves it
// unchanged, as the record still exists.
static int liveRegions;

HRGN GdiAllocRegion(int count)
{
    if (count < 0)
        return 0;
    // One block holds the record and its rectangles, so a single free releases both; with count 0,
    // rects points just past the record and must not be read.
    LinuxRegion *region = (LinuxRegion *)malloc(sizeof(LinuxRegion) + (size_t)count * sizeof(RECT));
    if (!region)
        return 0;
    memset(region, 0, sizeof *region);
    region->tag = REGION_TAG;
    region->count = count;
    region->rects = (RECT *)(region + 1);
    liveRegions++;
    return region;
}

void GdiSetRegionBound(HRGN region)
{
    RECT bound = {0, 0, 0, 0};
    if (region->count > 0)
    {
        bound = region->rects[0];
        for (int i = 1; i < region->count; i++)
        {
            const RECT &r = region->rects[i];
            if (r.left < bound.left)
                bound.left = r.left;
            if (r.right > bound.right)
                bound.right = r.right;
        }
        // Top and bottom need no search: the rectangles are sorted by top, so the first has the
        // smallest top and the last band the largest bottom.
        bound.bottom = region->rects[region->count - 1].bottom;
    }
    region->bound = bound;
}

int GdiIsRegion(HGDIOBJ object)
{
    // The tag is read through the pointer, so a non-null object must point at readable memory; a
    // region given to a window gives 0.
    return object && ((LinuxRegion *)object)->tag == REGION_TAG;
}

void GdiGiveRegionToWindow(HRGN region)
{
    region->tag = WINDOW_REGION_TAG;
}

void GdiFreeRegion(HRGN region)
{
    region->tag = 0;
    free(region);
    liveRegions--;
}

int GdiLiveRegionCount(void)
{
    return liveRegions;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    if (PlatformFaultActive("CreateRectRgn"))
        return 0;
    // Win32 orders the corners; an empty rectangle is an empty region.
    if (left > right)
    {
        int swap = left;
        left = right;
        right = swap;
    }
    if (top > bottom)
    {
        int swap = top;
        top = bottom;
        bottom = swap;
    }
    // Corners (5, 0) and (2, 3) have become 2 to 5 by 0 to 3, one rectangle; with left and right
    // both 4 the count is 0 and the bound all zero.
    int empty = left == right || top == bottom;
    HRGN region = GdiAllocRegion(empty ? 0 : 1);
    if (!region)
        return 0;
    if (!empty)
    {
        region->rects[0].left = left;
        region->rects[0].top = top;
        region->rects[0].right = right;
        region->rects[0].bottom = bottom;
    }
    GdiSetRegionBound(region);
    return region;
}

BOOL DeleteObject(HGDIOBJ object)
{
    // A region held by a window fails here too, so its record stays until GdiFreeRegion is called
    // for it.
    if (!GdiIsRegion(object))
        return FALSE;
    GdiFreeRegion((HRGN)object);
    return TRUE;
}

// As Win32: with no buffer, the bytes needed; with a buffer too small, 0;
// otherwise the header and the rectangles, and the buffer's size.
DWORD GetRegionData(HRGN region, DWORD bufferSize, RGNDATA *data)
{
    if (!GdiIsRegion(region))
        return 0;
    DWORD rectBytes = (DWORD)region->count * (DWORD)sizeof(RECT);
    DWORD needed = (DWORD)sizeof(RGNDATAHEADER) + rectBytes;
    if (!data)
        return needed;
    if (bufferSize < needed)
        return 0;
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = (DWORD)region->count;
    // This size covers the rectangles alone, while needed includes the header as well.
    data->rdh.nRgnSize = rectBytes;
    data->rdh.rcBound = region->bound;
    memcpy(data->Buffer, region->rects, rectBytes);
    return bufferSize;
}
