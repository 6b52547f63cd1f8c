// The depth scan behind the window's outline. A first pass reads the image
// in memory order and notes, for every row, the columns between which it
// holds anything but empty pixels (most rows of a frame hold none). The walks
// then look only there: they pass 64 pixels at a time where a whole block is
// plain background (exactly 1.0) or plainly inside the model (below 1.0), and
// find the pixel they stop on from a 32-pixel mask. A run that a partner
// search from the rows above has already found is not walked again. So a
// 640 x 480 frame costs about twice what merely reading it costs.
//
// The block tests and masks are plain loops over fixed-size blocks, which the
// compiler turns into SIMD code where the target has it, with no vector
// extension of one compiler (the system builds with MSVC too). Blocks of 16
// would be unrolled into scalar code instead.
#include "display/shape_polygons.h"

#include <string.h>

// ---- Pixel classes, on the depth's bit pattern ------------------------------

enum
{
    WIDE_BLOCK = 64, // pixels a block test passes at a time
    MASK_BLOCK = 32, // pixels of one mask, bit by bit
    NEAR_PIXELS = 8  // pixels a walk tests one by one before it takes masks
};

// A depth's bit pattern. The image is floats, so its bits are copied out, not
// read through another type; compilers make this the same one load.
static inline uint32_t BitsAt(const float *p, int i)
{
    uint32_t bits;
    memcpy(&bits, p + i, sizeof bits);
    return bits;
}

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

// Every pixel of the block is exactly 1.0: background, and each one a stop.
static inline int AllEmpty(const float *p)
{
    uint32_t differs = 0;
    for (int i = 0; i < WIDE_BLOCK; i++)
        differs |= BitsAt(p, i) ^ DEPTH_EMPTY_BITS;
    return differs == 0;
}

// Every pixel of the block lies in [0, 1.0) or is negative: model pixels,
// none of them a stop. (A NaN fails this and is left to the masks.) The
// comparison yields a whole-lane mask, which keeps it one SIMD compare.
static inline int AllModel(const float *p)
{
    uint32_t notBelow = 0;
    for (int i = 0; i < WIDE_BLOCK; i++)
        notBelow |= 0u - (uint32_t)((int32_t)BitsAt(p, i) >= (int32_t)DEPTH_EMPTY_BITS);
    return notBelow == 0;
}

// ---- Pixel masks: which pixels of a 32-pixel block are background, or stops ----

// The bit of each pixel: pixel i has bit i forwards, bit 31 - i backwards,
// so that the lowest bit set is the nearest pixel in the walk's direction.
struct MaskBits
{
    uint32_t bit[MASK_BLOCK];
    constexpr explicit MaskBits(int backwards) : bit()
    {
        for (int i = 0; i < MASK_BLOCK; i++)
            bit[i] = 1u << (backwards ? MASK_BLOCK - 1 - i : i);
    }
};

static constexpr MaskBits FORWARDS(0);
static constexpr MaskBits BACKWARDS(1);

static inline uint32_t BackgroundMask(const float *p, const MaskBits &bits)
{
    uint32_t mask = 0;
    for (int i = 0; i < MASK_BLOCK; i++)
        mask |= bits.bit[i] & (0u - (uint32_t)IsBackground(BitsAt(p, i)));
    return mask;
}

static inline uint32_t StopMask(const float *p)
{
    uint32_t mask = 0;
    for (int i = 0; i < MASK_BLOCK; i++)
        mask |= FORWARDS.bit[i] & (0u - (uint32_t)IsStop(BitsAt(p, i)));
    return mask;
}

// The lowest bit set of a non-zero mask (de Bruijn multiplication: no
// compiler's built-in, no branch).
static inline int LowestBit(uint32_t mask)
{
    static const unsigned char POSITION[32] = {0,  1,  28, 2,  29, 14, 24, 3,  30, 22, 20,
                                               15, 25, 17, 4,  8,  31, 27, 13, 23, 21, 19,
                                               16, 7,  26, 12, 18, 6,  11, 5,  10, 9};
    return POSITION[((mask & (0u - mask)) * 0x077CB531u) >> 27];
}

// ---- Walks along one row ----------------------------------------------------

// The columns [begin, end) outside which a row holds empty pixels only
// (exactly 1.0); begin == end when the whole row is empty.
struct RowBounds
{
    int begin;
    int end;
};

// The first model pixel at or after j, or width.
static int SkipBackground(const float *row, int j, RowBounds bounds, int width)
{
    if (j <= bounds.begin)
        j = bounds.begin; // the block there holds something: straight to a mask
    else
    {
        int near = j + NEAR_PIXELS < width ? j + NEAR_PIXELS : width;
        while (j < near && IsBackground(BitsAt(row, j)))
            j++;
        if (j < near)
            return j;
    }
    for (;;)
    {
        if (j >= bounds.end)
            return width;
        if (j + MASK_BLOCK > width)
            break;
        uint32_t model = ~BackgroundMask(row + j, FORWARDS);
        if (model)
            return j + LowestBit(model);
        j += MASK_BLOCK;
        while (j + WIDE_BLOCK <= bounds.end && AllEmpty(row + j))
            j += WIDE_BLOCK;
    }
    while (j < width && IsBackground(BitsAt(row, j)))
        j++;
    return j;
}

// The first pixel at or after k that ends a walk over the model, or width:
// a run stop, or with `background` set any background pixel. (Each caller
// passes a constant, and the compiler makes one plain walk of each.)
static inline int FindModelEnd(const float *row, int k, int width, int background)
{
    // On a busy image most runs end within a pixel or two: those pixels are
    // cheaper to test one by one than a whole block (and a run of one pixel
    // then costs what it costs the plain walk).
    int near = k + NEAR_PIXELS < width ? k + NEAR_PIXELS : width;
    for (; k < near; k++)
        if (background ? IsBackground(BitsAt(row, k)) : IsStop(BitsAt(row, k)))
            return k;
    for (;;)
    {
        while (k + WIDE_BLOCK <= width && AllModel(row + k))
            k += WIDE_BLOCK;
        if (k + MASK_BLOCK > width)
            break;
        uint32_t ends = background ? BackgroundMask(row + k, FORWARDS) : StopMask(row + k);
        if (ends)
            return k + LowestBit(ends);
        k += MASK_BLOCK;
    }
    while (k < width && !(background ? IsBackground(BitsAt(row, k)) : IsStop(BitsAt(row, k))))
        k++;
    return k;
}

static int FindStop(const float *row, int k, int width)
{
    return FindModelEnd(row, k, width, 0);
}

static int FindBackground(const float *row, int g, int width)
{
    return FindModelEnd(row, g, width, 1);
}

// From c leftwards over model pixels: stops on a background pixel or at
// column 0, whose pixel it never tests.
static int WalkBack(const float *row, int c)
{
    // The partner run mostly starts a few pixels left of c.
    int near = c > NEAR_PIXELS ? c - NEAR_PIXELS : 0;
    while (c > near && !IsBackground(BitsAt(row, c)))
        c--;
    if (c > near || c == 0)
        return c;
    while (c >= MASK_BLOCK)
    {
        uint32_t background = BackgroundMask(row + c - (MASK_BLOCK - 1), BACKWARDS);
        if (background)
            return c - LowestBit(background);
        c -= MASK_BLOCK;
    }
    while (c > 0 && !IsBackground(BitsAt(row, c)))
        c--;
    return c;
}

// ---- The scan ---------------------------------------------------------------

size_t MaxShapePoints(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    return 4 * (((size_t)width + 1) / 2) * (size_t)height;
}

// Where the row holds anything but exactly 1.0, to whole 64-pixel blocks.
// Two blocks share one branch; only a pair that holds something is looked
// at again (most of a frame is empty pairs).
static RowBounds FindRowBounds(const float *row, int width)
{
    RowBounds bounds = {width, width};
    int last = -1;
    int j = 0;
    for (; j + 2 * WIDE_BLOCK <= width; j += 2 * WIDE_BLOCK)
    {
        int leftEmpty = AllEmpty(row + j);
        int rightEmpty = AllEmpty(row + j + WIDE_BLOCK);
        if (leftEmpty & rightEmpty)
            continue;
        if (last < 0)
            bounds.begin = leftEmpty ? j + WIDE_BLOCK : j;
        last = rightEmpty ? j : j + WIDE_BLOCK;
    }
    for (; j + WIDE_BLOCK <= width; j += WIDE_BLOCK)
        if (!AllEmpty(row + j))
        {
            if (last < 0)
                bounds.begin = j;
            last = j;
        }
    if (last >= 0)
        bounds.end = last + WIDE_BLOCK;
    for (; j < width; j++)
        if (BitsAt(row, j) != DEPTH_EMPTY_BITS)
        {
            if (bounds.begin > j)
                bounds.begin = j;
            bounds.end = width;
        }
    return bounds;
}

enum
{
    BAND_ROWS = 256, // rows whose notes one first pass makes
    NOTED_RUNS = 4   // partner runs noted per row
};

// What the scan knows of one screen row before it walks it: its bounds, and
// the model runs that partner searches from the rows above have found in it.
struct RowNotes
{
    RowBounds bounds;
    int runCount;
    int runStart[NOTED_RUNS]; // a model pixel, after a background pixel or at 0
    int runEnd[NOTED_RUNS];   // the first background pixel after it, or width
};

static void NoteRun(RowNotes *notes, int start, int end)
{
    if (!notes || notes->runCount == NOTED_RUNS)
        return;
    if (notes->runCount > 0 && notes->runStart[notes->runCount - 1] == start)
        return; // two runs above share this partner
    notes->runStart[notes->runCount] = start;
    notes->runEnd[notes->runCount] = end;
    notes->runCount++;
}

// A run starting at s ends at the first stop after s. A noted run from s
// holds no background, so no stop, up to its end: the walk starts there.
static int FindRunEnd(const float *row, const RowNotes *notes, int *nextNoted, int s, int width)
{
    while (*nextNoted < notes->runCount && notes->runStart[*nextNoted] < s)
        (*nextNoted)++;
    int from = s + 1;
    if (*nextNoted < notes->runCount && notes->runStart[*nextNoted] == s)
        from = notes->runEnd[*nextNoted];
    return FindStop(row, from, width);
}

// One run [s, k) of screen row i, with row e = i + rowSpan below it (null
// when e is past the bottom; notesE null when the band has no notes of it).
// Writes 2 or 4 points to `p`; returns how many.
static int RunPolygon(const float *rowE, RowBounds boundsE, RowNotes *notesE, int width, int i,
                      int e, int s, int k, POINT *p)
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
        int g = FindBackground(rowE, f + 1, width);
        NoteRun(notesE, f, g);
        p[2].x = g;
        p[3].x = f;
    }
    p[2].y = e;
    p[3].y = e;
    return 4;
}

int BuildShapePolygons(const float *depth, int width, int height, int rowSpan, ShapePolygons *out)
{
    out->polygonCount = 0;
    out->pointCount = 0;
    if (width <= 0 || height <= 0)
        return 1;
    if (rowSpan < 1)
        rowSpan = 1;
    size_t used = 0;
    int n = 0;
    POINT polygon[4];
    RowNotes notes[BAND_ROWS];
    const RowBounds whole = {0, width};
    for (int top = 0; top < height; top += BAND_ROWS)
    {
        // Screen rows run top-down, the depth image's rows bottom-up: the
        // first pass goes up the screen to read memory forwards.
        int bottom = top + BAND_ROWS < height ? top + BAND_ROWS : height;
        for (int y = bottom - 1; y >= top; y--)
        {
            notes[y - top].bounds =
                FindRowBounds(depth + (size_t)(height - 1 - y) * (size_t)width, width);
            notes[y - top].runCount = 0;
        }
        for (int i = top; i < bottom; i++)
        {
            const RowNotes *notesI = &notes[i - top];
            if (notesI->bounds.begin == notesI->bounds.end)
                continue;
            const float *row = depth + (size_t)(height - 1 - i) * (size_t)width;
            int e = i + rowSpan;
            const float *rowE = e < height ? depth + (size_t)(height - 1 - e) * (size_t)width : 0;
            RowNotes *notesE = e < bottom ? &notes[e - top] : 0;
            RowBounds boundsE = notesE ? notesE->bounds : whole;
            int nextNoted = 0;
            int j = 0;
            for (;;)
            {
                j = SkipBackground(row, j, notesI->bounds, width);
                if (j == width)
                    break;
                int k = FindRunEnd(row, notesI, &nextNoted, j, width);
                int count = RunPolygon(rowE, boundsE, notesE, width, i, e, j, k, polygon);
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
