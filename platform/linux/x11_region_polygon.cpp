// CreatePolyPolygonRgn: every polygon's edges go into one edge table and one
// scan-line pass fills them all at once with the winding (or alternate)
// rule, writing the bands as it goes. Uniting one polygon region at a time
// would rebuild the growing region for every polygon.
//
// Coverage is Win32's: pixel (x, y) is the point (x, y); a scan line y takes
// the edges with top <= y < bottom, each crossing rounded up to a whole
// column, and a span covers [left crossing, right crossing).
#include "platform/linux/x11_region.h"

#include "platform/linux/fault_switch.h"

#include <stdlib.h>
#include <string.h>

// ============================================================================
// Scratch that lives from call to call, so a frame allocates only its region
// ============================================================================

struct Edge
{
    int64_t x;     // x0 + floor((y - y0) * dx / dy) at the current scan line
    int64_t rest;  // the remainder of that division, 0 <= rest < dy
    int64_t stepX; // floor(dx / dy)
    int64_t stepRest;
    int64_t dy;
    int yTop;    // first scan line
    int yBottom; // scan line after the last
    int dir;     // +1 downwards, -1 upwards
};

// An edge on the current scan line, with what the fill needs at hand so that
// sorting and filling stay within the active list.
struct Crossing
{
    int x;   // where the edge crosses the scan line, rounded up
    int dir; // the edge's direction
    Edge *edge;
};

static Edge *edges;
static size_t edgeRoom;
static Edge *sortRoom;
static size_t sortRoomSize;
static Crossing *active;
static size_t activeRoom;
static RECT *rects;
static size_t rectRoom;

static int Reserve(void **buffer, size_t *room, size_t needed, size_t elementSize)
{
    if (needed <= *room)
        return 1;
    size_t grown = *room ? *room : 256;
    while (grown < needed)
        grown *= 2;
    void *bigger = realloc(*buffer, grown * elementSize);
    if (!bigger)
        return 0;
    *buffer = bigger;
    *room = grown;
    return 1;
}

#define RESERVE(buffer, room, needed) Reserve((void **)&(buffer), &(room), (needed), sizeof *(buffer))

// ============================================================================
// Edge table
// ============================================================================

static int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

static void AddEdge(const POINT &a, const POINT &b, size_t *count)
{
    if (a.y == b.y)
        return; // a horizontal edge crosses no scan line
    Edge &edge = edges[(*count)++];
    const POINT &top = a.y < b.y ? a : b;
    const POINT &bottom = a.y < b.y ? b : a;
    edge.dir = a.y < b.y ? 1 : -1;
    edge.yTop = top.y;
    edge.yBottom = bottom.y;
    edge.dy = (int64_t)bottom.y - top.y;
    edge.x = top.x;
    edge.rest = 0;
    // Most silhouette edges span one scan line and never step: no division.
    int64_t dx = (int64_t)bottom.x - top.x;
    edge.stepX = edge.dy == 1 ? dx : FloorDiv(dx, edge.dy);
    edge.stepRest = dx - edge.stepX * edge.dy;
}

// Stable merge sort by top scan line, for callers whose polygons do not come
// top-down (the silhouette's do, and skip it).
static int SortEdgesByTop(size_t count)
{
    size_t i = 1;
    while (i < count && edges[i - 1].yTop <= edges[i].yTop)
        i++;
    if (i >= count)
        return 1;
    if (!RESERVE(sortRoom, sortRoomSize, count))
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

// ============================================================================
// Bands
// ============================================================================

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

// ============================================================================
// The scan-line pass
// ============================================================================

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
    if (!RESERVE(rects, rectRoom, out->count + activeCount / 2 + 1))
        return -1;
    RECT *line = rects + out->count;
    long spans = 0;
    int winding = 0, crossings = 0, inside = 0, left = 0;
    size_t i = 0;
    while (i < activeCount)
    {
        int x = active[i].x;
        while (i < activeCount && active[i].x == x)
        {
            winding += active[i].dir;
            crossings++;
            i++;
        }
        int now = fillMode == WINDING ? winding != 0 : (crossings & 1);
        if (now && !inside)
            left = x;
        else if (!now && inside)
        {
            RECT span = {left, y, x, y + 1};
            line[spans++] = span;
        }
        inside = now;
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
        Edge *edge = active[i].edge;
        if (edge->yBottom <= y + 1)
            continue;
        edge->x += edge->stepX;
        edge->rest += edge->stepRest;
        if (edge->rest >= edge->dy)
        {
            edge->rest -= edge->dy;
            edge->x++;
        }
        Crossing crossing = {(int)(edge->x + (edge->rest > 0)), edge->dir, edge};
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
            Crossing crossing = {(int)edges[next].x, edges[next].dir, &edges[next]};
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

// ============================================================================
// The GDI call
// ============================================================================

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
    if (!RESERVE(edges, edgeRoom, pointTotal + 1) || !RESERVE(active, activeRoom, pointTotal + 1))
        return 0;

    // Polygons of fewer than 3 points enclose nothing; each polygon closes
    // from its last point back to its first. The closing edge goes first: a
    // clockwise silhouette polygon then gives its left edge before its right
    // one, and the active list takes them in order.
    size_t edgeCount = 0;
    const POINT *polygon = points;
    for (int i = 0; i < polygonCount; polygon += counts[i], i++)
    {
        int n = counts[i];
        if (n < 3)
            continue;
        AddEdge(polygon[n - 1], polygon[0], &edgeCount);
        for (int k = 0; k + 1 < n; k++)
            AddEdge(polygon[k], polygon[k + 1], &edgeCount);
    }
    if (!SortEdgesByTop(edgeCount))
        return 0;
    long count = ScanEdges(edgeCount, fillMode);
    if (count < 0)
        return 0;

    HRGN region = X11AllocRegion((int)count);
    if (!region)
        return 0;
    if (count > 0)
        memcpy(region->rects, rects, (size_t)count * sizeof(RECT));
    X11SetRegionBound(region);
    return region;
}
