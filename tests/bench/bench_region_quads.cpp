/*
 * Turns a region's rectangles into window-pixel quads of eight floats each, clipped to the window.
 * The complement's quads are appended first and the region's after them. Both counts are taken
 * from the vector's size, so that order must hold.
 */
#include "bench_region_quads.h"

#include "platform/linux/shared/gdi_region.h"

static void AddQuad(std::vector<float> *v, long left, long top, long right, long bottom)
{
    // Drops empty gaps, so callers need not test for them: a rectangle at the left edge asks for a
    // quad from 0 to 0.
    if (left >= right || top >= bottom)
        return;
    v->insert(v->end(), {(float)left, (float)top, (float)left, (float)bottom, (float)right,
                         (float)bottom, (float)right, (float)top});
}

static LONG Clamp(LONG value, LONG low, LONG high)
{
    return value < low ? low : (value > high ? high : value);
}

static int ClipToWindow(const RECT &r, LONG width, LONG height, RECT *c)
{
    *c = {Clamp(r.left, 0, width), Clamp(r.top, 0, height), Clamp(r.right, 0, width),
          Clamp(r.bottom, 0, height)};
    return c->left < c->right && c->top < c->bottom;
}

// Band by band: the rows above each band, and inside a band the gaps left
// of, between and right of its rectangles.
static void AddComplement(const LinuxRegion *region, LONG width, LONG height, std::vector<float> *v)
{
    // Rectangles must come top to bottom, then left to right, sharing top and bottom within a
    // band. -1 means no band yet, as clipped tops are never negative. In a 10 x 10 window, the
    // rectangle 2,3 to 5,6 gives four quads: above, left, right and below.
    long doneRows = 0, bandTop = -1, bandBottom = -1, doneColumns = 0;
    RECT c;
    for (int i = 0; i < region->count; i++)
    {
        if (!ClipToWindow(region->rects[i], width, height, &c))
            continue;
        if (c.top != bandTop)
        {
            if (bandTop >= 0)
                AddQuad(v, doneColumns, bandTop, width, bandBottom);
            AddQuad(v, 0, doneRows, width, c.top);
            bandTop = c.top, bandBottom = c.bottom, doneColumns = 0;
            doneRows = c.bottom;
        }
        AddQuad(v, doneColumns, bandTop, c.left, bandBottom);
        doneColumns = c.right;
    }
    if (bandTop >= 0)
        AddQuad(v, doneColumns, bandTop, width, bandBottom);
    // If no rectangle survives clipping, doneRows is still 0 and this quad covers the whole
    // window.
    AddQuad(v, 0, doneRows, width, height);
}

void BuildRegionQuads(HRGN region, int width, int height, RegionQuads *quads)
{
    quads->vertices.clear();
    if (region)
        AddComplement(region, width, height, &quads->vertices);
    quads->outside = (int)quads->vertices.size() / 8;
    RECT c;
    if (!region)
        AddQuad(&quads->vertices, 0, 0, width, height);
    for (int i = 0; region && i < region->count; i++)
        if (ClipToWindow(region->rects[i], width, height, &c))
            AddQuad(&quads->vertices, c.left, c.top, c.right, c.bottom);
    quads->inside = (int)quads->vertices.size() / 8 - quads->outside;
}
