// Row by row from the top: the region's bands are sorted by top and do not
// overlap, so one walk over them serves every row.
#include "platform/linux/shared/region_alpha_pixels.h"

#include <string.h>

static const uint32_t OPAQUE = 0xFF000000u;

static long Clamp(long value, long low, long high)
{
    return value < low ? low : (value > high ? high : value);
}

static void CopyOpaque(const uint32_t *from, uint32_t *to, long count)
{
    for (long x = 0; x < count; x++)
        to[x] = from[x] | OPAQUE;
}

// One row of a band of `count` rectangles: inside them the colour, opaque;
// between and around them nothing.
static void CopyBandRow(const uint32_t *from, uint32_t *to, long width, const RECT *rects,
                        int count)
{
    long done = 0;
    for (int i = 0; i < count; i++)
    {
        long left = Clamp(rects[i].left, done, width);
        long right = Clamp(rects[i].right, left, width);
        memset(to + done, 0, (size_t)(left - done) * sizeof *to);
        CopyOpaque(from + left, to + left, right - left);
        done = right;
    }
    memset(to + done, 0, (size_t)(width - done) * sizeof *to);
}

static int BandLength(const LinuxRegion *region, int first)
{
    int last = first;
    while (last < region->count && region->rects[last].top == region->rects[first].top)
        last++;
    return last - first;
}

void CopyWithRegionAlpha(const uint32_t *picture, int width, int height, const LinuxRegion *region,
                         uint32_t *out)
{
    int band = 0; // the first rectangle of the first band not yet above the row
    for (int y = 0; y < height; y++)
    {
        const uint32_t *from = picture + (size_t)(height - 1 - y) * width;
        uint32_t *to = out + (size_t)y * width;
        if (!region)
        {
            CopyOpaque(from, to, width);
            continue;
        }
        while (band < region->count && region->rects[band].bottom <= y)
            band++;
        if (band < region->count && region->rects[band].top <= y)
            CopyBandRow(from, to, width, region->rects + band, BandLength(region, band));
        else
            memset(to, 0, (size_t)width * sizeof *to);
    }
}
