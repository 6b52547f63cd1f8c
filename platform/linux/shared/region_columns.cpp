// The upward join of region_columns.h, in one pass over the bands: the
// rectangles that reach the bottom of the band before ("open") are walked
// beside the next band's, both ordered by left, so each band costs its own
// rectangles and the open ones.
#include "platform/linux/shared/region_columns.h"

#include "platform/common/grow_array.h"

// The open rectangles (indices into the output), ordered by left: those that
// reach the last band's bottom, and those that will reach the next one's.
static int *openNow;
static size_t openNowRoom;
static int *openNext;
static size_t openNextRoom;

static int SameColumn(const RECT &above, const RECT &below)
{
    return above.left == below.left && above.right == below.right && above.bottom == below.top;
}

// Joins the band rects[first, last) onto the open rectangles of out; the
// band's open rectangles go to openNext. Returns the new output count.
static int JoinBand(const RECT *rects, int first, int last, RECT *out, int count, int openCount,
                    int *nextCount)
{
    int k = 0, next = 0;
    for (int i = first; i < last; i++)
    {
        const RECT &r = rects[i];
        while (k < openCount && out[openNow[k]].left < r.left)
            k++;
        if (k < openCount && SameColumn(out[openNow[k]], r))
        {
            out[openNow[k]].bottom = r.bottom;
            openNext[next++] = openNow[k++];
            continue;
        }
        out[count] = r;
        openNext[next++] = count++;
    }
    *nextCount = next;
    return count;
}

int GdiJoinBandsUpward(HRGN region, RECT **out, size_t *room)
{
    size_t needed = region->count > 0 ? (size_t)region->count : 1;
    if (!GrowArray(out, room, needed) || !GrowArray(&openNow, &openNowRoom, needed) ||
        !GrowArray(&openNext, &openNextRoom, needed))
        return -1;
    const RECT *rects = region->rects;
    int count = 0, openCount = 0;
    for (int first = 0; first < region->count;)
    {
        int last = first;
        while (last < region->count && rects[last].top == rects[first].top)
            last++;
        int nextCount = 0;
        count = JoinBand(rects, first, last, *out, count, openCount, &nextCount);
        int *swap = openNow;
        openNow = openNext;
        openNext = swap;
        size_t swapRoom = openNowRoom;
        openNowRoom = openNextRoom;
        openNextRoom = swapRoom;
        openCount = nextCount;
        first = last;
    }
    return count;
}
