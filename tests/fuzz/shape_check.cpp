/*
 * Turns the input into a small depth image, scans it with BuildShapePolygons and holds the result
 * against LiteralShapeScan, first with ample room and then with arrays that may be too small. Only
 * the polygons of the ample run are kept; they go on to CreatePolyPolygonRgn, whose rectangles are
 * painted into a grid and compared pixel by pixel with a winding count made here. The region step
 * therefore starts from polygons already found right.
 */
#include "shape_check.h"

#include "fuzz_check.h"

#include "display/shape_polygons.h"
#include "platform/linux/shared/gdi_region.h"
#include "platform/win_region.h"
#include "support/literal_shape_scan.h"
#include "support/region_rects.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

// ---- The image from the input -----------------------------------------------

typedef LiteralShape Polygons;

// Copies the bit pattern, which keeps NaNs and signed zeros as given. A cast would convert the
// number instead: 0x3F800000 would become 1065353216.0, not 1.0.
static float DepthFromBits(uint32_t bits)
{
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

float TakeDepth(FuzzBytes *bytes)
{
    // 1.0 stands three times among the 15 entries, so background and run stops come up more often
    // than the other values.
    static const uint32_t VALUES[] = {
        0x3F000000u, // 0.5
        0x3F800000u, // 1.0: background and a run stop
        0x3F800000u, 0x3F800000u,
        0x7FC00000u, // NaN: a model pixel, never a stop
        0xFFC00000u, // negative NaN
        0x3FC00000u, // 1.5: background, not a stop
        0x3F800001u, // just above 1.0
        0x3F7FFFFFu, // just below 1.0
        0x80000000u, // -0.0
        0x00000000u, // 0.0
        0x7F800000u, // +infinity: background
        0xFF800000u, // -infinity: model
        0x00000001u, // the smallest denormal
        0xBF800000u, // -1.0
    };
    uint8_t choice = TakeByte(bytes);
    if (choice >= 0xF0)
        return DepthFromBits(TakeU32(bytes));
    // The 240 bytes below 0xF0 spread evenly over the 15 entries, 16 to each. Adding an entry
    // makes the spread uneven.
    return DepthFromBits(VALUES[choice % (sizeof VALUES / sizeof VALUES[0])]);
}

// The order of the reads gives each input byte its meaning: width, height, span, fill mode, then
// the depths. Changing it turns every stored input into another image.
static ShapeInput ReadShapeInput(const uint8_t *data, size_t size)
{
    FuzzBytes bytes = {data, size, 0};
    ShapeInput input;
    // Gives 1 to 24, never an empty image: byte 23 gives 24 and byte 24 gives 1 again.
    input.width = 1 + TakeByte(&bytes) % 24;
    input.height = 1 + TakeByte(&bytes) % 24;
    // The keys hold the span within 1..40; the scan itself takes anything.
    input.rowSpan = (int)(TakeByte(&bytes) % 45) - 2;
    input.fillMode = TakeByte(&bytes) & 1 ? ALTERNATE : WINDING;
    input.depth.resize((size_t)input.width * input.height);
    for (float &d : input.depth)
        d = TakeDepth(&bytes);
    return input;
}

// ---- The scan itself, into arrays of a given room ---------------------------

static const LONG SENTINEL = 0x5A5A5A5A;

// Runs the scan into heap arrays of exactly the given room (so that a write
// past them shows under AddressSanitizer) and checks what it left.
static int ScanInto(const ShapeInput *in, size_t pointRoom, size_t countRoom,
                    const Polygons *literal, Polygons *result)
{
    // At least one element is allocated, since malloc(0) may return null.
    POINT *points = (POINT *)malloc((pointRoom ? pointRoom : 1) * sizeof(POINT));
    int *counts = (int *)malloc((countRoom ? countRoom : 1) * sizeof(int));
    // The sentinels catch writes inside the room but past the last whole polygon, which
    // AddressSanitizer cannot see.
    for (size_t i = 0; i < pointRoom; ++i)
        points[i].x = points[i].y = SENTINEL;
    for (size_t i = 0; i < countRoom; ++i)
        counts[i] = (int)SENTINEL;

    // Both totals start at -1, a value no correct scan leaves, so a scan that forgets to set them
    // fails below.
    ShapePolygons out = {points, counts, pointRoom, countRoom, -1, (size_t)-1};
    int complete = BuildShapePolygons(in->depth.data(), in->width, in->height, in->rowSpan, &out);

    // What fits is the longest run of whole polygons, in order.
    size_t fitPoints = 0, fitPolygons = 0;
    // Stops at the first polygon that does not fit, even if a later one would. With counts 4, 8, 4
    // and room for 10 points, only the first fits, because 4 + 8 is 12; the last 4 are not tried.
    while (fitPolygons < literal->counts.size() && fitPolygons < countRoom &&
           fitPoints + (size_t)literal->counts[fitPolygons] <= pointRoom)
        fitPoints += (size_t)literal->counts[fitPolygons++];
    int allFit = fitPolygons == literal->counts.size();

    // Compared as integers, so the scan must return exactly 1 or 0. An image without polygons
    // counts as complete even with no room at all.
    FUZZ_CHECK(complete == allFit,
               "the scan says %d with room for %zu points, %zu counts; %zu of "
               "%zu polygons fit",
               complete, pointRoom, countRoom, fitPolygons, literal->counts.size());
    FUZZ_CHECK(out.polygonCount == (int)fitPolygons && out.pointCount == fitPoints,
               "the scan made %d polygons of %zu points; %zu of %zu points fit", out.polygonCount,
               out.pointCount, fitPoints, fitPolygons);
    // Points are compared by position, so the order of the polygons and the starting corner of
    // each must match too.
    for (size_t i = 0; i < fitPoints; ++i)
        FUZZ_CHECK(points[i].x == literal->points[i].x && points[i].y == literal->points[i].y,
                   "point %zu is (%ld, %ld), the rules give (%ld, %ld) (%dx%d, span %d)", i,
                   (long)points[i].x, (long)points[i].y, (long)literal->points[i].x,
                   (long)literal->points[i].y, in->width, in->height, in->rowSpan);
    for (size_t i = 0; i < fitPolygons; ++i)
        FUZZ_CHECK(counts[i] == literal->counts[i], "polygon %zu has %d points, not %d", i,
                   counts[i], literal->counts[i]);
    for (size_t i = fitPoints; i < pointRoom; ++i)
        FUZZ_CHECK(points[i].x == SENTINEL && points[i].y == SENTINEL,
                   "point %zu past the polygons was written", i);
    for (size_t i = fitPolygons; i < countRoom; ++i)
        FUZZ_CHECK(counts[i] == (int)SENTINEL, "count %zu past the polygons was written", i);

    // The runs with little room pass 0 here, as their cut-off polygons are not used further.
    if (result)
    {
        result->points.assign(points, points + fitPoints);
        result->counts.assign(counts, counts + fitPolygons);
    }
    free(points);
    free(counts);
    return complete;
}

// ---- The region against a per-pixel winding count ---------------------------

// ceil(a / b) for b > 0.
static int64_t CeilDiv(int64_t a, int64_t b)
{
    // Division truncates toward zero, which is already the ceiling for a negative quotient: -7 / 2
    // gives -3. Only a positive one with a remainder needs one more: 7 / 2 gives 3, so 4.
    int64_t q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// Win32's coverage: pixel (x, y) is the point (x, y); an edge counts on scan
// line y when its top <= y < its bottom, where it crosses at a column
// rounded up; a pixel is inside when the edges crossing at or left of it
// wind (WINDING: a non-zero sum of their directions; ALTERNATE: an odd count).
static std::vector<char> WindingCoverage(const Polygons *polygons, int width, int height,
                                         int fillMode)
{
    // One column and one row more than the image, so that polygons reaching past its right or
    // bottom edge show up in the comparison.
    std::vector<int> winding((size_t)(width + 1) * (height + 1), 0);
    std::vector<int> crossings(winding.size(), 0);
    size_t start = 0;
    for (int count : polygons->counts)
    {
        const POINT *p = polygons->points.data() + start;
        // Moves on before the short polygon is skipped, or every later polygon would read the
        // wrong points.
        start += (size_t)count;
        if (count < 3)
            continue;
        for (int k = 0; k < count; ++k)
        {
            // The modulo joins the last point back to the first.
            POINT a = p[k], b = p[(k + 1) % count];
            // A level edge crosses no scan line, and its zero height would be the divisor below.
            if (a.y == b.y)
                continue;
            int dir = b.y > a.y ? 1 : -1;
            int top = a.y < b.y ? a.y : b.y, bottom = a.y < b.y ? b.y : a.y;
            for (int y = top; y < bottom && y <= height; ++y)
            {
                if (y < 0)
                    continue;
                // For the edge (0,0) to (3,2) at y = 1 this is 3 / 2, rounded up to column 2.
                // Walked from (3,2) to (0,0) it is 3 / -2, turned into -3 / 2, rounded up to -1,
                // and 3 - 1 is column 2 again.
                int64_t numerator = (int64_t)(y - a.y) * (b.x - a.x);
                int64_t denominator = b.y - a.y;
                // CeilDiv needs a positive divisor; an edge going up has a negative one.
                if (denominator < 0)
                {
                    numerator = -numerator;
                    denominator = -denominator;
                }
                int64_t cross = a.x + CeilDiv(numerator, denominator);
                // Marks every pixel from the crossing rightward, so each pixel ends up with the
                // sum over the edges at or left of it. A crossing left of the image counts from
                // column 0.
                for (int64_t x = cross < 0 ? 0 : cross; x <= width; ++x)
                {
                    winding[(size_t)y * (width + 1) + x] += dir;
                    crossings[(size_t)y * (width + 1) + x] += 1;
                }
            }
        }
    }
    std::vector<char> inside(winding.size());
    // The modes part where outlines overlap: inside two nested squares of the same direction the
    // sum is 2 and the count is 2, so WINDING covers the pixel and ALTERNATE does not.
    for (size_t i = 0; i < inside.size(); ++i)
        inside[i] = fillMode == WINDING ? winding[i] != 0 : (crossings[i] & 1);
    return inside;
}

static void CheckRegion(const Polygons *polygons, const ShapeInput *in)
{
    // Taken before the region exists, so that the count after DeleteObject must come back to it.
    int live = GdiLiveRegionCount();
    HRGN region = CreatePolyPolygonRgn(polygons->points.data(), polygons->counts.data(),
                                       (int)polygons->counts.size(), in->fillMode);
    FUZZ_CHECK(region, "no region for %zu polygons", polygons->counts.size());
    RGNDATAHEADER header = {};
    // With no buffer, GetRegionData returns the size it needs. If either call fails, the header
    // stays zero and the checks below compare against that.
    std::vector<unsigned char> data(GetRegionData(region, 0, 0));
    if (data.size() >= sizeof header &&
        GetRegionData(region, (DWORD)data.size(), (RGNDATA *)data.data()))
        memcpy(&header, data.data(), sizeof header);
    // The rectangles must be copied out before the region is deleted.
    std::vector<RECT> rects = RegionRects(region);
    FUZZ_CHECK(DeleteObject(region), "the region could not be deleted");
    FUZZ_CHECK(GdiLiveRegionCount() == live, "a region record was left behind");

    std::string banding = BandingFault(rects);
    FUZZ_CHECK(banding.empty(), "the region is not banded: %s", banding.c_str());
    FUZZ_CHECK(header.nCount == rects.size() && header.nRgnSize == rects.size() * sizeof(RECT),
               "the region's header does not count its rectangles");

    int W = in->width, H = in->height;
    std::vector<char> covered((size_t)(W + 1) * (H + 1), 0);
    RECT bound = {0, 0, 0, 0};
    for (size_t i = 0; i < rects.size(); ++i)
    {
        const RECT &r = rects[i];
        FUZZ_CHECK(r.left >= 0 && r.top >= 0 && r.right <= W && r.bottom <= H,
                   "rectangle %zu (%ld,%ld)-(%ld,%ld) lies outside the %dx%d image", i,
                   (long)r.left, (long)r.top, (long)r.right, (long)r.bottom, W, H);
        bound.left = i == 0 || r.left < bound.left ? r.left : bound.left;
        // The first rectangle gives the top and the last one the bottom, which holds only because
        // the banding was checked above. Left and right can come from any rectangle.
        bound.top = i == 0 ? r.top : bound.top;
        bound.right = r.right > bound.right ? r.right : bound.right;
        bound.bottom = r.bottom;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                covered[(size_t)y * (W + 1) + x] = 1;
    }
    FUZZ_CHECK(memcmp(&bound, &header.rcBound, sizeof bound) == 0,
               "the bound is not the rectangles'");

    std::vector<char> expected = WindingCoverage(polygons, W, H, in->fillMode);
    // Runs through row H and column W as well. No rectangle reaches there, so the polygons must
    // not cover them either.
    for (int y = 0; y <= H; ++y)
        for (int x = 0; x <= W; ++x)
            FUZZ_CHECK(covered[(size_t)y * (W + 1) + x] == expected[(size_t)y * (W + 1) + x],
                       "pixel (%d, %d) is %s the region but %s the polygons (%dx%d, span %d, %s)",
                       x, y, covered[(size_t)y * (W + 1) + x] ? "in" : "not in",
                       expected[(size_t)y * (W + 1) + x] ? "inside" : "outside", W, H, in->rowSpan,
                       in->fillMode == WINDING ? "winding" : "alternate");
}

// ---- The check --------------------------------------------------------------

void CheckShape(const uint8_t *data, size_t size)
{
    ShapeInput in = ReadShapeInput(data, size);
    // The literal scan gets a span of at least 1 while the tested scan gets the raw value, so
    // BuildShapePolygons must itself treat -2 to 0 like 1.
    Polygons literal =
        LiteralShapeScan(in.depth.data(), in.width, in.height, in.rowSpan < 1 ? 1 : in.rowSpan);

    // With the room the worst image needs, every polygon fits.
    size_t most = MaxShapePoints(in.width, in.height);
    FUZZ_CHECK(literal.points.size() <= most, "%zu points needed, at most %zu promised",
               literal.points.size(), most);
    Polygons scanned;
    FUZZ_CHECK(ScanInto(&in, most, most, &literal, &scanned),
               "the scan ran out of room that was enough");

    // The window's own arrays hold W x H points and counts, which some
    // images outgrow; also much less room.
    size_t pixels = (size_t)in.width * in.height;
    // Whether the polygons fit here depends on the image; ScanInto works out the right answer for
    // each room.
    ScanInto(&in, pixels, pixels, &literal, 0);
    ScanInto(&in, literal.points.size() / 2, pixels, &literal, 0);
    // Here the counts run out, not the points: with two polygons there is room for none.
    ScanInto(&in, most, literal.counts.size() / 3, &literal, 0);
    ScanInto(&in, 0, 0, &literal, 0);

    // An image that gives no polygons ends here, without a region.
    if (!scanned.counts.empty())
        CheckRegion(&scanned, &in);
}

// The initializer runs before main and registers the check under its name; the variable is only
// there to make the call happen.
static int registered = RegisterFuzzCheck("shape", CheckShape);
