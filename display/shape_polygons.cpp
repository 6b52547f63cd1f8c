// The depth scan behind the window's outline. A first pass reads the image
// in memory order and notes, for every row, the columns between which it
// holds anything but empty pixels (most rows of a frame hold none). The walks
// then look only there, at 64 or 16 pixels at a time where a whole block is
// plain background (exactly 1.0) or plainly inside the model (below 1.0), and
// fall back to single pixels only where a block mixes them, so a 640 x 480
// frame costs little more than reading it.
#include "display/shape_polygons.h"

#include <string.h>

// ============================================================================
// Pixel classes, on the depth's bit pattern
// ============================================================================

enum
{
    BLOCK = 32,     // pixels a block test looks at
    WIDE_BLOCK = 64 // pixels at a time over plain background
};

// Background: compares >= 1.0 as a float, that is 1.0 up to +infinity; a NaN
// or anything below 1.0 (negatives included) is a model pixel.
static inline int IsBackground(uint32_t bits)
{
    return bits - DEPTH_EMPTY_BITS <= 0x7F800000u - DEPTH_EMPTY_BITS;
}

static inline int IsStop(uint32_t bits)
{
    return bits == DEPTH_EMPTY_BITS;
}

// The block tests are plain OR reductions over fixed-size blocks, which the
// compiler turns into SIMD code where the target has it, with no vector
// extension of one compiler (the system builds with MSVC too).

// Every pixel of the block (`count` a multiple of 16) is exactly 1.0:
// background, and each one a stop.
static inline int AllEmpty(const uint32_t *p, int count)
{
    uint32_t differs = 0;
    for (int i = 0; i < count; i++)
        differs |= p[i] ^ DEPTH_EMPTY_BITS;
    return differs == 0;
}

// Every pixel of the block lies in [0, 1.0) or is negative: model pixels,
// none of them a stop. (A NaN fails this and goes the single-pixel way.)
// The comparison yields a whole-lane mask, which keeps it one SIMD compare.
static inline int AllModel(const uint32_t *p, int count)
{
    uint32_t notBelow = 0;
    for (int i = 0; i < count; i++)
        notBelow |= 0u - (uint32_t)((int32_t)p[i] >= (int32_t)DEPTH_EMPTY_BITS);
    return notBelow == 0;
}

// ============================================================================
// Walks along one row
// ============================================================================

// The columns [begin, end) outside which a row holds empty pixels only
// (exactly 1.0); begin == end when the whole row is empty.
struct RowBounds
{
    int begin;
    int end;
};

// The first model pixel at or after j, or width.
static int SkipBackground(const uint32_t *row, int j, RowBounds bounds, int width)
{
    if (j < bounds.begin)
        j = bounds.begin;
    for (;;)
    {
        if (j >= bounds.end)
            return width;
        while (j + WIDE_BLOCK <= bounds.end && AllEmpty(row + j, WIDE_BLOCK))
            j += WIDE_BLOCK;
        while (j + BLOCK <= bounds.end && AllEmpty(row + j, BLOCK))
            j += BLOCK;
        int end = j + BLOCK < bounds.end ? j + BLOCK : bounds.end;
        while (j < end && IsBackground(row[j]))
            j++;
        if (j < end)
            return j;
    }
}

// The first pixel at or after k that is not plainly inside the model, a
// stop among them, or width; the caller's pixel loop takes it from there.
static int SkipModel(const uint32_t *row, int k, int width)
{
    while (k + WIDE_BLOCK <= width && AllModel(row + k, WIDE_BLOCK))
        k += WIDE_BLOCK;
    while (k + BLOCK <= width && AllModel(row + k, BLOCK))
        k += BLOCK;
    return k;
}

// The first run stop at or after k, or width.
static int FindStop(const uint32_t *row, int k, int width)
{
    for (;;)
    {
        k = SkipModel(row, k, width);
        int end = k + BLOCK < width ? k + BLOCK : width;
        while (k < end && !IsStop(row[k]))
            k++;
        if (k < end || k == width)
            return k;
    }
}

// The first background pixel at or after g, or width.
static int FindBackground(const uint32_t *row, int g, int width)
{
    for (;;)
    {
        g = SkipModel(row, g, width);
        int end = g + BLOCK < width ? g + BLOCK : width;
        while (g < end && !IsBackground(row[g]))
            g++;
        if (g < end || g == width)
            return g;
    }
}

// From c leftwards over model pixels: stops on a background pixel or at
// column 0, whose pixel it never tests.
static int WalkBack(const uint32_t *row, int c)
{
    for (;;)
    {
        while (c >= BLOCK && AllModel(row + c - (BLOCK - 1), BLOCK))
            c -= BLOCK;
        int end = c - BLOCK > 0 ? c - BLOCK : 0;
        while (c > end && !IsBackground(row[c]))
            c--;
        if (c > end || c == 0)
            return c;
    }
}

// ============================================================================
// The scan
// ============================================================================

size_t MaxShapePoints(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    return 4 * (((size_t)width + 1) / 2) * (size_t)height;
}

// Where the row holds anything but exactly 1.0, to whole 64-pixel blocks.
static RowBounds FindRowBounds(const uint32_t *row, int width)
{
    RowBounds bounds = {width, width};
    int last = -1;
    int j = 0;
    for (; j + WIDE_BLOCK <= width; j += WIDE_BLOCK)
        if (!AllEmpty(row + j, WIDE_BLOCK))
        {
            if (last < 0)
                bounds.begin = j;
            last = j;
        }
    if (last >= 0)
        bounds.end = last + WIDE_BLOCK;
    for (; j < width; j++)
        if (row[j] != DEPTH_EMPTY_BITS)
        {
            if (bounds.begin > j)
                bounds.begin = j;
            bounds.end = width;
        }
    return bounds;
}

// One run [s, k) of screen row i, with row e = i + rowSpan below it (null
// when e is past the bottom). Writes 2 or 4 points to `p`; returns how many.
static int RunPolygon(const uint32_t *rowE, RowBounds boundsE, int width, int i, int e, int s, int k,
                      POINT *p)
{
    p[0].x = s;
    p[0].y = i;
    p[1].x = k;
    p[1].y = i;
    if (!rowE)
        return 2;
    if (k == width)
    {
        p[2].x = width;
        p[2].y = e;
        p[3].x = s;
        p[3].y = e;
        return 4;
    }
    int c = WalkBack(rowE, s);
    int f = SkipBackground(rowE, c, boundsE, width);
    if (f == width)
    {
        p[2].x = k;
        p[3].x = k;
    }
    else
    {
        p[2].x = FindBackground(rowE, f + 1, width);
        p[3].x = f;
    }
    p[2].y = e;
    p[3].y = e;
    return 4;
}

enum
{
    BAND_ROWS = 512 // rows whose bounds one pass notes
};

int BuildShapePolygons(const float *depth, int width, int height, int rowSpan,
                       ShapePolygons *out)
{
    out->polygonCount = 0;
    out->pointCount = 0;
    if (width <= 0 || height <= 0)
        return 1;
    if (rowSpan < 1)
        rowSpan = 1;
    const uint32_t *bits = (const uint32_t *)(const void *)depth;
    size_t used = 0;
    int n = 0;
    POINT polygon[4];
    RowBounds bounds[BAND_ROWS];
    const RowBounds whole = {0, width};
    for (int top = 0; top < height; top += BAND_ROWS)
    {
        // Screen rows run top-down, the depth image's rows bottom-up: the
        // first pass goes up the screen to read memory forwards.
        int bottom = top + BAND_ROWS < height ? top + BAND_ROWS : height;
        for (int y = bottom - 1; y >= top; y--)
            bounds[y - top] = FindRowBounds(bits + (size_t)(height - 1 - y) * (size_t)width, width);
        for (int i = top; i < bottom; i++)
        {
            RowBounds boundsI = bounds[i - top];
            if (boundsI.begin == boundsI.end)
                continue;
            const uint32_t *row = bits + (size_t)(height - 1 - i) * (size_t)width;
            int e = i + rowSpan;
            const uint32_t *rowE = e < height ? bits + (size_t)(height - 1 - e) * (size_t)width : 0;
            RowBounds boundsE = e < bottom ? bounds[e - top] : whole;
            int j = 0;
            for (;;)
            {
                j = SkipBackground(row, j, boundsI, width);
                if (j == width)
                    break;
                int k = FindStop(row, j + 1, width);
                int count = RunPolygon(rowE, boundsE, width, i, e, j, k, polygon);
                if (used + (size_t)count > out->pointCapacity || (size_t)n >= out->countCapacity)
                {
                    out->polygonCount = n;
                    out->pointCount = used;
                    return 0;
                }
                memcpy(out->points + used, polygon, (size_t)count * sizeof(POINT));
                out->counts[n++] = count;
                used += (size_t)count;
                j = k;
            }
        }
    }
    out->polygonCount = n;
    out->pointCount = used;
    return 1;
}
