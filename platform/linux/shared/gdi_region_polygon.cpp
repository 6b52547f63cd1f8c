// CreatePolyPolygonRgn: every polygon's edges go into one edge table and one
// scan-line pass fills them all at once with the winding (or alternate)
// rule, writing the bands as it goes. Uniting one polygon region at a time
// would rebuild the growing region for every polygon.
//
// Coverage is Win32's: pixel (x, y) is the point (x, y); a scan line y takes
// the edges with top <= y < bottom, each crossing rounded up to a whole
// column, and a span covers [left crossing, right crossing).
#include "platform/linux/shared/gdi_region.h"

#include "platform/common/grow_array.h"
#include "platform/linux/shared/fault_switch.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

// ---- Scratch that lives from call to call, so a frame allocates only its region ----

// Coordinates are 32-bit, so an edge's crossing always fits 32 bits, and so
// do dy and the remainders; the step floor(dx / dy) too once dy >= 2 (edges of
// one scan line never step). A small record keeps the table in cache.
struct Edge
{
    int32_t x;         // x0 + floor((y - y0) * dx / dy) at the current scan line
    int32_t stepX;     // floor(dx / dy)
    uint32_t rest;     // the remainder of that division, 0 <= rest < dy
    uint32_t stepRest; // dx - stepX * dy
    uint32_t dy;
    int yTop;    // first scan line
    int yBottom; // scan line after the last
    int dir;     // +1 downwards, -1 upwards
};

// An edge on the current scan line, with what the fill and the step need at
// hand so that sorting, filling and dropping stay within the active list.
struct Crossing
{
    int x;       // where the edge crosses the scan line, rounded up
    int dir;     // the edge's direction
    int yBottom; // the edge's scan line after its last
    uint32_t edge;
};

static Edge *edges;
static size_t edgeRoom;
static Edge *sortRoom;
static size_t sortRoomSize;
static Crossing *active;
static size_t activeRoom;
static RECT *rects;
static size_t rectRoom;

// ---- Edge table -------------------------------------------------------------

static int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The edge from a to b, which are on different scan lines.
static inline void SetEdge(POINT a, POINT b, Edge *edge)
{
    int down = a.y < b.y;
    POINT top = down ? a : b;
    POINT bottom = down ? b : a;
    edge->dir = down ? 1 : -1;
    edge->yTop = top.y;
    edge->yBottom = bottom.y;
    int64_t dy = (int64_t)bottom.y - top.y;
    edge->dy = (uint32_t)dy;
    edge->x = top.x;
    edge->rest = 0;
    edge->stepX = 0;
    edge->stepRest = 0;
    // Most silhouette edges span one scan line and never step: no division.
    if (dy > 1)
    {
        int64_t dx = (int64_t)bottom.x - top.x;
        int64_t stepX = FloorDiv(dx, dy);
        edge->stepX = (int32_t)stepX;
        edge->stepRest = (uint32_t)(dx - stepX * dy);
    }
}

// The edges of every polygon of 3 points or more, into the table; each
// polygon closes from its last point back to its first, and horizontal
// edges, which cross no scan line, are left out. The closing edge goes
// first: a clockwise silhouette polygon then gives its left edge before its
// right one, and the active list takes them in order. Returns the number of
// edges; *sorted tells whether their tops already come in order.
static size_t BuildEdgeTable(const POINT *points, const int *counts, int polygonCount, int *sorted)
{
    Edge *table = edges;
    size_t count = 0;
    int lastTop = INT32_MIN, unsorted = 0;
    const POINT *polygon = points;
    for (int i = 0; i < polygonCount; polygon += counts[i], i++)
    {
        int n = counts[i];
        if (n < 3)
            continue;
        POINT from = polygon[n - 1];
        for (int k = 0; k < n; k++)
        {
            POINT to = polygon[k];
            if (from.y != to.y)
            {
                Edge *edge = table + count++;
                SetEdge(from, to, edge);
                unsorted |= edge->yTop < lastTop;
                lastTop = edge->yTop;
            }
            from = to;
        }
    }
    *sorted = !unsorted;
    return count;
}

// Stable merge sort by top scan line, for callers whose polygons do not come
// top-down (the silhouette's do, and skip it).
static int SortEdgesByTop(size_t count)
{
    if (!GrowArray(&sortRoom, &sortRoomSize, count))
        return 0;
    Edge *from = edges, *to = sortRoom;
    for (size_t width = 1; width < count; width *= 2)
    {
        for (size_t lo = 0; lo < count; lo += 2 * width)
        {
            size_t mid = lo + width < count ? lo + width : count;
            size_t hi = lo + 2 * width < count ? lo + 2 * width : count;
            size_t l = lo, r = mid, o = lo;
            while (l < mid && r < hi)
                to[o++] = from[r].yTop < from[l].yTop ? from[r++] : from[l++];
            while (l < mid)
                to[o++] = from[l++];
            while (r < hi)
                to[o++] = from[r++];
        }
        Edge *swap = from;
        from = to;
        to = swap;
    }
    if (from != edges)
        memcpy(edges, from, count * sizeof(Edge));
    return 1;
}

// ---- Bands ------------------------------------------------------------------

struct BandWriter
{
    size_t count;     // rectangles written
    size_t bandStart; // first rectangle of the last band
    int bandBottom;   // that band's bottom; no band yet when count is 0
};

// Whether the spans of this scan line, written after the last band, repeat
// that band's spans exactly.
static int SameAsLastBand(const BandWriter *out, size_t spans)
{
    size_t bandSize = out->count - out->bandStart;
    if (bandSize != spans)
        return 0;
    const RECT *band = rects + out->bandStart;
    const RECT *line = rects + out->count;
    for (size_t i = 0; i < spans; i++)
        if (band[i].left != line[i].left || band[i].right != line[i].right)
            return 0;
    return 1;
}

// Takes the `spans` rectangles written after the last band for scan line y:
// they grow the last band by one line, or become a band of their own.
static void CloseScanLine(BandWriter *out, size_t spans, int y)
{
    if (spans == 0)
        return;
    if (out->count > 0 && out->bandBottom == y && SameAsLastBand(out, spans))
    {
        for (size_t i = out->bandStart; i < out->count; i++)
            rects[i].bottom = y + 1;
        out->bandBottom = y + 1;
        return;
    }
    out->bandStart = out->count;
    out->count += spans;
    out->bandBottom = y + 1;
}

// ---- The scan-line pass -----------------------------------------------------

// Puts a crossing into the first `count` ones, which are sorted by x; the
// order changes little from one scan line to the next, so the walk is short.
static void InsertCrossing(size_t count, Crossing crossing)
{
    size_t j = count;
    while (j > 0 && active[j - 1].x > crossing.x)
    {
        active[j] = active[j - 1];
        j--;
    }
    active[j] = crossing;
}

// Writes the spans of scan line y after the written rectangles; returns how
// many, or -1 when memory runs out.
static long FillScanLine(size_t activeCount, int fillMode, int y, const BandWriter *out)
{
    // At most one span per two crossings.
    if (!GrowArray(&rects, &rectRoom, out->count + activeCount / 2 + 1))
        return -1;
    RECT *line = rects + out->count;
    long spans = 0;
    // ALTERNATE counts crossings, WINDING sums directions; crossings at the
    // same column count together, so no span of zero width is made.
    int alternate = fillMode == ALTERNATE;
    int winding = 0, left = 0;
    size_t i = 0;
    while (i < activeCount)
    {
        int x = active[i].x;
        int wasInside = alternate ? winding & 1 : winding != 0;
        do
            winding += alternate ? 1 : active[i].dir;
        while (++i < activeCount && active[i].x == x);
        int inside = alternate ? winding & 1 : winding != 0;
        if (inside == wasInside)
            continue;
        if (inside)
            left = x;
        else
        {
            RECT span = {left, y, x, y + 1};
            line[spans++] = span;
        }
    }
    return spans;
}

// Moves the active edges down to scan line y + 1, dropping those that end,
// and keeps them sorted.
static size_t StepActiveEdges(size_t activeCount, int y)
{
    size_t kept = 0;
    for (size_t i = 0; i < activeCount; i++)
    {
        if (active[i].yBottom <= y + 1)
            continue;
        Edge &edge = edges[active[i].edge];
        int64_t x = (int64_t)edge.x + edge.stepX;
        uint64_t rest = (uint64_t)edge.rest + edge.stepRest;
        if (rest >= edge.dy)
        {
            rest -= edge.dy;
            x++;
        }
        edge.x = (int32_t)x;
        edge.rest = (uint32_t)rest;
        Crossing crossing = {(int)(x + (rest > 0)), edge.dir, edge.yBottom, active[i].edge};
        InsertCrossing(kept++, crossing);
    }
    return kept;
}

static long ScanEdges(size_t edgeCount, int fillMode)
{
    BandWriter out = {0, 0, 0};
    size_t next = 0, activeCount = 0;
    int y = edgeCount ? edges[0].yTop : 0;
    while (next < edgeCount || activeCount > 0)
    {
        if (activeCount == 0 && edges[next].yTop > y)
            y = edges[next].yTop;
        for (; next < edgeCount && edges[next].yTop == y; next++)
        {
            Crossing crossing = {edges[next].x, edges[next].dir, edges[next].yBottom,
                                 (uint32_t)next};
            InsertCrossing(activeCount++, crossing);
        }
        long spans = FillScanLine(activeCount, fillMode, y, &out);
        if (spans < 0)
            return -1;
        CloseScanLine(&out, (size_t)spans, y);
        activeCount = StepActiveEdges(activeCount, y);
        y++;
    }
    return (long)out.count;
}

// ---- The GDI call -----------------------------------------------------------

HRGN CreatePolyPolygonRgn(const POINT *points, const int *counts, int polygonCount, int fillMode)
{
    if (PlatformFaultActive("CreatePolyPolygonRgn"))
        return 0;
    if (!points || !counts || polygonCount <= 0 || (fillMode != WINDING && fillMode != ALTERNATE))
        return 0;
    size_t pointTotal = 0;
    for (int i = 0; i < polygonCount; i++)
    {
        if (counts[i] < 0)
            return 0;
        pointTotal += (size_t)counts[i];
    }
    if (!GrowArray(&edges, &edgeRoom, pointTotal + 1) ||
        !GrowArray(&active, &activeRoom, pointTotal + 1))
        return 0;

    int sorted = 0;
    size_t edgeCount = BuildEdgeTable(points, counts, polygonCount, &sorted);
    if (!sorted && !SortEdgesByTop(edgeCount))
        return 0;
    long count = ScanEdges(edgeCount, fillMode);
    if (count < 0)
        return 0;

    HRGN region = GdiAllocRegion((int)count);
    if (!region)
        return 0;
    if (count > 0)
        memcpy(region->rects, rects, (size_t)count * sizeof(RECT));
    GdiSetRegionBound(region);
    return region;
}
