/*
 * Turns each foreground run of a row into a polygon that joins it to a run rowSpan rows below.
 * LiteralShapeScan appends the corners to points and one entry per run to counts, so a reader must
 * walk the two together: each count says how many of the next points belong to that polygon.
 */
#include "literal_shape_scan.h"

#include <string.h>

#include <stdint.h>

namespace
{

struct DepthImage
{
    const float *depth;
    int width;
    int height;

    // Column x of screen row y (y = 0 at the top).
    float At(int x, int y) const
    {
        return depth[(size_t)(height - 1 - y) * (size_t)width + (size_t)x];
    }
    bool Background(int x, int y) const
    {
        return At(x, y) >= 1.0f;
    }
    // Only the exact bits of 1.0f end a run in the upper row, while Background also takes larger
    // values, so a run passes over a depth above 1.
    bool Stop(int x, int y) const
    {
        float value = At(x, y);
        uint32_t bits;
        memcpy(&bits, &value, sizeof bits);
        return bits == 0x3F800000u;
    }
};

void Append(LiteralShape &shape, int x, int y)
{
    POINT p;
    p.x = x;
    p.y = y;
    shape.points.push_back(p);
}

} // namespace

LiteralShape LiteralShapeScan(const float *depth, int width, int height, int rowSpan)
{
    DepthImage image = {depth, width, height};
    LiteralShape shape;
    for (int i = 0; i < height; i++)
    {
        int j = 0;
        for (;;)
        {
            while (j < width && image.Background(j, i))
                j++;
            if (j == width)
                break;
            int s = j;
            Append(shape, s, i);
            int k = s + 1;
            while (k < width && !image.Stop(k, i))
                k++;
            Append(shape, k, i);
            int e = i + rowSpan;
            int count = 4;
            if (e >= height)
                count = 2;
            else if (k == width)
            {
                Append(shape, width, e);
                Append(shape, s, e);
            }
            else
            {
                // Example with rowSpan 1: row i covers columns 3 to 5, so s = 3 and k = 6, and row
                // e covers 1 to 4. c walks left to 0, f stops at 1 and g at 5, giving (3,i),
                // (6,i), (5,e), (1,e).
                int c = s;
                while (c > 0 && !image.Background(c, e))
                    c--;
                int f = c;
                while (f < width && image.Background(f, e))
                    f++;
                if (f == width)
                {
                    // With nothing found from c rightwards, both lower corners fall on one point:
                    // a triangle that still counts 4.
                    Append(shape, k, e);
                    Append(shape, k, e);
                }
                else
                {
                    int g = f + 1;
                    while (g < width && !image.Background(g, e))
                        g++;
                    Append(shape, g, e);
                    Append(shape, f, e);
                }
            }
            shape.counts.push_back(count);
            j = k;
        }
    }
    return shape;
}
