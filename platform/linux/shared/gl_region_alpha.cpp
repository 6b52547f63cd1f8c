// The region's alpha as one pass over the region's bounding box: the region
// becomes a mask of bytes (255 inside, 0 outside), drawn with glDrawPixels
// as alpha on a black source and blended with (1 - destination alpha,
// source alpha):
//   colour = 0 * (1 - a) + colour * m = colour * m
//   alpha  = m * (1 - a) + a * m      = m
// for a mask value m of 0 or 1 and whatever alpha a the program drew. Around
// the box, at most four flat quads in transparent black.
// Every pixel of the window is touched once, however many rectangles the
// region has: drawing the region's and its complement's rectangles as quads
// shades the small blocks of a software rasteriser once for each thin band
// that crosses them (tests/bench/bench_region_alpha.cpp measures the ways).
#include "platform/linux/shared/gl_region_alpha.h"

#include "platform/common/grow_array.h"
#include "platform/linux/shared/gl_pixel_transfer.h"

#include "platform/gl.h"

#include <string.h>

static unsigned char *mask; // the box's mask, bottom row first (GL's order)
static size_t maskRoom;     // bytes

// ---- The box and its mask ---------------------------------------------------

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

// The part of the window the mask covers: the region's bound cut to the
// window, or the whole window for a null region; 0 when that is empty.
static int MaskBox(const LinuxRegion *region, long width, long height, RECT *box)
{
    if (!region)
    {
        *box = {0, 0, (LONG)width, (LONG)height};
        return 1;
    }
    return region->count > 0 && ClipToWindow(region->bound, width, height, box);
}

static int BuildMask(const LinuxRegion *region, const RECT &box)
{
    size_t boxWidth = (size_t)(box.right - box.left), boxHeight = (size_t)(box.bottom - box.top);
    if (!GrowArray(&mask, &maskRoom, boxWidth * boxHeight))
        return 0;
    memset(mask, region ? 0 : 255, boxWidth * boxHeight);
    RECT c;
    for (int i = 0; region && i < region->count; i++)
    {
        if (!ClipToWindow(region->rects[i], box.right, box.bottom, &c))
            continue;
        for (long y = c.top; y < c.bottom; y++)
            memset(mask + (size_t)(box.bottom - 1 - y) * boxWidth + (c.left - box.left), 255,
                   (size_t)(c.right - c.left));
    }
    return 1;
}

// ---- GL state ---------------------------------------------------------------

static const GLbitfield SAVED_STATE = GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT |
                                      GL_PIXEL_MODE_BIT | GL_POLYGON_BIT | GL_TRANSFORM_BIT |
                                      GL_VIEWPORT_BIT;

static const GLenum FLAT_FILL_DISABLES[] = {
    GL_ALPHA_TEST,   GL_BLEND,        GL_COLOR_LOGIC_OP, GL_CULL_FACE,      GL_DEPTH_TEST,
    GL_DITHER,       GL_FOG,          GL_LIGHTING,       GL_POLYGON_SMOOTH, GL_POLYGON_STIPPLE,
    GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_TEXTURE_1D,     GL_TEXTURE_2D,     GL_TEXTURE_RECTANGLE_NV,
    GL_CLIP_PLANE0,  GL_CLIP_PLANE1,  GL_CLIP_PLANE2,    GL_CLIP_PLANE3,    GL_CLIP_PLANE4,
    GL_CLIP_PLANE5};

// The mask's bytes reach the fragments unchanged, rows packed.
static void PlainUnpacking(void)
{
    GlPlainPixelTransfer();
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// Window pixels, top row 0, filled flat from a vertex array.
static void EnterFlatFill(int width, int height, const GLfloat *vertices)
{
    glPushAttrib(SAVED_STATE);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT | GL_CLIENT_PIXEL_STORE_BIT);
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
    PlainUnpacking();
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

struct QuadList
{
    GLfloat at[4 * 8]; // x, y pairs: four a quad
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

// What lies around the box: the rows above and below it, and its sides.
static void AddAroundBox(const RECT &box, long width, long height, QuadList *list)
{
    AddQuad(list, 0, 0, width, box.top);
    AddQuad(list, 0, box.bottom, width, height);
    AddQuad(list, 0, box.top, box.left, box.bottom);
    AddQuad(list, box.right, box.top, width, box.bottom);
}

int GlApplyRegionAlpha(const LinuxRegion *region, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 1;
    RECT box = {0, 0, 0, 0};
    int hasBox = MaskBox(region, width, height, &box);
    if (hasBox && !BuildMask(region, box))
        return 0;
    QuadList around = {{0}, 0};
    if (hasBox)
        AddAroundBox(box, width, height, &around);
    else
        AddQuad(&around, 0, 0, width, height);
    EnterFlatFill(width, height, around.at);
    glColor4f(0, 0, 0, 0);
    glDrawArrays(GL_QUADS, 0, 4 * around.quads);
    if (hasBox)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA);
        // The window's top left corner is exactly on the view volume's edge
        // (a valid raster position); an empty bitmap then moves it to the
        // box's lower left corner in whole pixels, with no clip test.
        glRasterPos2i(0, 0);
        glBitmap(0, 0, 0, 0, (GLfloat)box.left, (GLfloat)-box.bottom, 0);
        glDrawPixels(box.right - box.left, box.bottom - box.top, GL_ALPHA, GL_UNSIGNED_BYTE, mask);
    }
    LeaveFlatFill();
    return 1;
}
