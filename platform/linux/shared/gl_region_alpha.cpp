// The region's alpha in two draws from one vertex array: the quads of what
// lies outside the region (the gaps of each band and the rows between bands)
// with the colour mask open, in transparent black, then the region's own
// quads with only the alpha channel open, in alpha 1. Together they cover
// the window exactly once, so the cost is one flat fill of the window and
// two draw calls, whatever the region's count; a scissored clear per
// rectangle costs a draw call each in Mesa (tests/bench/bench_region_alpha.cpp
// measures them, a blend of the colour by the alpha and a depth mask pass).
#include "platform/linux/shared/gl_region_alpha.h"

#include "platform/common/grow_array.h"

#include "platform/gl.h"

static GLfloat *vertices; // x, y pairs: four a quad
static size_t vertexRoom; // floats

// ---- Quads ------------------------------------------------------------------

struct QuadList
{
    GLfloat *at;
    int quads;
};

static void AddQuad(QuadList *list, long left, long top, long right, long bottom)
{
    if (left >= right || top >= bottom)
        return;
    GLfloat *v = list->at + 8 * list->quads++;
    v[0] = (GLfloat)left, v[1] = (GLfloat)top;
    v[2] = (GLfloat)left, v[3] = (GLfloat)bottom;
    v[4] = (GLfloat)right, v[5] = (GLfloat)bottom;
    v[6] = (GLfloat)right, v[7] = (GLfloat)top;
}

static long Clamp(long value, long low, long high)
{
    return value < low ? low : (value > high ? high : value);
}

// The rectangle cut to the window; 0 when nothing of it is inside.
static int ClipToWindow(const RECT &r, long width, long height, RECT *clipped)
{
    clipped->left = Clamp(r.left, 0, width);
    clipped->right = Clamp(r.right, 0, width);
    clipped->top = Clamp(r.top, 0, height);
    clipped->bottom = Clamp(r.bottom, 0, height);
    return clipped->left < clipped->right && clipped->top < clipped->bottom;
}

static void AddRegionQuads(const LinuxRegion *region, long width, long height, QuadList *list)
{
    if (!region)
    {
        AddQuad(list, 0, 0, width, height);
        return;
    }
    RECT c;
    for (int i = 0; i < region->count; i++)
        if (ClipToWindow(region->rects[i], width, height, &c))
            AddQuad(list, c.left, c.top, c.right, c.bottom);
}

// A banded region's complement, band by band: the rows above each band, and
// inside a band the gaps left of, between and right of its rectangles.
// Clipping keeps the bands in order, so one pass serves.
static void AddComplementQuads(const LinuxRegion *region, long width, long height, QuadList *list)
{
    if (!region)
        return;
    long doneRows = 0; // every row above this one is covered
    long bandTop = -1, bandBottom = -1, doneColumns = 0;
    RECT c;
    for (int i = 0; i < region->count; i++)
    {
        if (!ClipToWindow(region->rects[i], width, height, &c))
            continue;
        if (c.top != bandTop)
        {
            if (bandTop >= 0)
                AddQuad(list, doneColumns, bandTop, width, bandBottom);
            AddQuad(list, 0, doneRows, width, c.top);
            bandTop = c.top, bandBottom = c.bottom, doneColumns = 0;
            doneRows = c.bottom;
        }
        AddQuad(list, doneColumns, bandTop, c.left, bandBottom);
        doneColumns = c.right;
    }
    if (bandTop >= 0)
        AddQuad(list, doneColumns, bandTop, width, bandBottom);
    AddQuad(list, 0, doneRows, width, height);
}

// ---- GL state ---------------------------------------------------------------

static const GLbitfield SAVED_STATE = GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT |
                                      GL_POLYGON_BIT | GL_TRANSFORM_BIT | GL_VIEWPORT_BIT;

static const GLenum FLAT_FILL_DISABLES[] = {
    GL_ALPHA_TEST,   GL_BLEND,        GL_COLOR_LOGIC_OP, GL_CULL_FACE,      GL_DEPTH_TEST,
    GL_DITHER,       GL_FOG,          GL_LIGHTING,       GL_POLYGON_SMOOTH, GL_POLYGON_STIPPLE,
    GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_TEXTURE_1D,     GL_TEXTURE_2D,     GL_TEXTURE_RECTANGLE_NV,
    GL_CLIP_PLANE0,  GL_CLIP_PLANE1,  GL_CLIP_PLANE2,    GL_CLIP_PLANE3,    GL_CLIP_PLANE4,
    GL_CLIP_PLANE5};

// Window pixels, top row 0, filled flat from a vertex array.
static void EnterFlatFill(int width, int height)
{
    glPushAttrib(SAVED_STATE);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    for (GLenum state : FLAT_FILL_DISABLES)
        glDisable(state);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
}

static void LeaveFlatFill(void)
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

// ---- The step ---------------------------------------------------------------

int GlRegionAlphaQuads(const LinuxRegion *region, int width, int height, const float **quads,
                       int *outside, int *inside)
{
    // Each rectangle gives at most its own quad and three of the complement
    // (the gap on its left, and for the first of a band the rows above it
    // and the band's right gap); then the rows below the last band.
    size_t rects = region ? (size_t)region->count : 1;
    if (!GrowArray(&vertices, &vertexRoom, 8 * (4 * rects + 1)))
        return 0;
    QuadList complement = {vertices, 0};
    AddComplementQuads(region, width, height, &complement);
    QuadList own = {vertices + 8 * complement.quads, 0};
    AddRegionQuads(region, width, height, &own);
    *quads = vertices;
    *outside = complement.quads;
    *inside = own.quads;
    return 1;
}

int GlApplyRegionAlpha(const LinuxRegion *region, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 1;
    const float *quads;
    int outside, inside;
    if (!GlRegionAlphaQuads(region, width, height, &quads, &outside, &inside))
        return 0;
    EnterFlatFill(width, height);
    glColor4f(0, 0, 0, 0);
    glDrawArrays(GL_QUADS, 0, 4 * outside);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glColor4f(0, 0, 0, 1);
    glDrawArrays(GL_QUADS, 4 * outside, 4 * inside);
    LeaveFlatFill();
    return 1;
}
