// Regions from polygons and rectangles: the exact rectangles of known cases,
// Xlib's polygon regions as the yardstick on many silhouettes, and the GDI
// calls' contracts.
#include <gtest/gtest.h> // before Xlib, whose None and Bool are macros

#include "display/shape_polygons.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/gdi_region.h"
#include "platform/win_region.h"
#include "support/depth_images.h"
#include "support/region_rects.h"
#include "support/shipped_silhouettes.h"

#include <random>
#include <vector>

namespace
{

// Checks that regions built from polygons and rectangles hold the right rectangles. Most tests
// keep their polygons in one flat layout, with all points in one array and a point count per
// polygon, taken from a scanned depth image or written out by hand. PolygonRects turns that into a
// region and reads its rectangles back, XRects does the same through Xlib, and ExpectSameAsXlib
// compares the two. Other tests use exact lists or probe the GDI calls' results. The fixture
// compares the number of live regions before and after a test, so a test must delete what it
// makes.
struct Polygons
{
    std::vector<POINT> points;
    std::vector<int> counts;
};

// Both arrays are sized for the worst image, so the scan has to finish; they are then cut to the
// filled part, because counts.size() later serves as the number of polygons.
Polygons ScanPolygons(const DepthImage &image, int rowSpan)
{
    Polygons polygons;
    polygons.points.resize(MaxShapePoints(image.width, image.height));
    polygons.counts.resize((size_t)image.width * (size_t)image.height);
    ShapePolygons out = {polygons.points.data(),
                         polygons.counts.data(),
                         polygons.points.size(),
                         polygons.counts.size(),
                         0,
                         0};
    EXPECT_TRUE(BuildShapePolygons(image.depth.data(), image.width, image.height, rowSpan, &out));
    polygons.points.resize(out.pointCount);
    polygons.counts.resize((size_t)out.polygonCount);
    return polygons;
}

// The rectangles are read before the region goes, and deleting it keeps the fixture's live count
// level. Under WINDING, the default, overlapping silhouette polygons add up; ALTERNATE would leave
// holes where two overlap.
std::vector<RECT> PolygonRects(const Polygons &p, int fillMode = WINDING)
{
    HRGN region =
        CreatePolyPolygonRgn(p.points.data(), p.counts.data(), (int)p.counts.size(), fillMode);
    EXPECT_TRUE(region);
    std::vector<RECT> rects = RegionRects(region);
    EXPECT_TRUE(DeleteObject(region));
    return rects;
}

std::vector<RECT> XRects(const Polygons &p)
{
    Region x = XUnitePolygons(p.points.data(), p.counts.data(), (int)p.counts.size());
    std::vector<RECT> rects = XRegionRects(x);
    XDestroyRegion(x);
    return rects;
}

Polygons Polygon(const std::vector<POINT> &points)
{
    return Polygons{points, {(int)points.size()}};
}

// X is a model pixel and a dot is background, top row first. With the right end excluded, the runs
// are 1-3 and 5-6, then 0-4, 3-5 and 0-1.
const std::vector<std::string> WORKED_EXAMPLE = {
    ".XX..X",
    "XXXX..",
    "...XX.",
    "X.....",
};

class RegionTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        liveAtStart = GdiLiveRegionCount();
    }
    void TearDown() override
    {
        // A test that armed a fault and ended early would otherwise leave it armed for the next
        // one.
        PlatformClearFaults();
        EXPECT_EQ(liveAtStart, GdiLiveRegionCount()) << "a region was left behind";
    }
    int liveAtStart = 0;
};

} // namespace

// ---- Exact rectangles -------------------------------------------------------

TEST_F(RegionTest, KnownPolygonsGiveWin32sRectangles)
{
    // The right edge stands at 10 and the left one is the diagonal x = y, so row 3 covers 3 up to
    // 10.
    std::vector<RECT> triangle;
    for (int y = 0; y < 10; y++)
        triangle.push_back(RECT{y, y, 10, y + 1});
    struct Case
    {
        const char *what;
        Polygons polygons;
        // Listed top to bottom, then left to right; the text comparison depends on that order. In
        // the worked example with row span 2, the edge from (4,1) to (1,3) is at 2.5 on row 2 and
        // rounds to 3, which gives {0, 2, 3, 3}.
        std::vector<RECT> rects;
    } cases[] = {
        {"worked example, row span 1",
         ScanPolygons(DepthImageFromRows(WORKED_EXAMPLE), 1),
         {{1, 0, 3, 1}, {5, 0, 6, 1}, {0, 1, 4, 2}, {3, 2, 5, 3}}},
        {"worked example, row span 2",
         ScanPolygons(DepthImageFromRows(WORKED_EXAMPLE), 2),
         {{1, 0, 3, 1}, {5, 0, 6, 1}, {0, 1, 4, 2}, {5, 1, 6, 2}, {0, 2, 3, 3}}},
        {"triangle", Polygon({{0, 0}, {10, 0}, {10, 10}}), triangle},
        {"quadrilateral", Polygon({{2, 5}, {7, 5}, {9, 6}, {0, 6}}), {{2, 5, 7, 6}}},
        {"2-point polygon", Polygon({{1, 1}, {5, 9}}), {}},
        {"2-point polygons between areas",
         Polygons{{{0, 0}, {3, 0}, {3, 2}, {0, 2}, {1, 1}, {5, 9}}, {4, 2}},
         {{0, 0, 3, 2}}},
        {"touching rows with the same span are one band",
         Polygons{{{1, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 1}, {4, 1}, {4, 2}, {1, 2}}, {4, 4}},
         {{1, 0, 4, 2}}},
        {"side by side polygons are one rectangle",
         Polygons{{{0, 0}, {2, 0}, {2, 1}, {0, 1}, {2, 0}, {5, 0}, {5, 1}, {2, 1}}, {4, 4}},
         {{0, 0, 5, 1}}},
    };
    for (const Case &c : cases)
    {
        std::vector<RECT> rects = PolygonRects(c.polygons);
        EXPECT_EQ(DescribeRects(c.rects), DescribeRects(rects)) << c.what;
    }
}

// With the same polygons, WINDING fills where any polygon winds and
// ALTERNATE only where an odd number of edges lie to the left.
TEST_F(RegionTest, FillModesDifferWhereClockwisePolygonsOverlap)
{
    // Both squares run clockwise with y pointing down, so columns 2 to 4 have winding 2 but an
    // even number of edges to their left: filled under WINDING, empty under ALTERNATE.
    Polygons twoSquares{{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 0}, {6, 0}, {6, 4}, {2, 4}}, {4, 4}};
    EXPECT_EQ(DescribeRects({{0, 0, 6, 4}}), DescribeRects(PolygonRects(twoSquares, WINDING)));
    EXPECT_EQ(DescribeRects({{0, 0, 2, 4}, {4, 0, 6, 4}}),
              DescribeRects(PolygonRects(twoSquares, ALTERNATE)));
    // An anticlockwise square inside a clockwise one cancels its winding.
    Polygons hole{{{0, 0}, {6, 0}, {6, 6}, {0, 6}, {2, 2}, {2, 4}, {4, 4}, {4, 2}}, {4, 4}};
    EXPECT_EQ(DescribeRects({{0, 0, 6, 2}, {0, 2, 2, 4}, {4, 2, 6, 4}, {0, 4, 6, 6}}),
              DescribeRects(PolygonRects(hole, WINDING)));
}

// ---- Against Xlib's polygon regions -----------------------------------------

void ExpectSameAsXlib(const Polygons &polygons, const std::string &what)
{
    // A failed assertion leaves only this helper, so the caller goes on with its next image and
    // one run can report several failures.
    std::vector<RECT> ours = PolygonRects(polygons);
    ASSERT_EQ("", BandingFault(ours)) << what;
    ASSERT_EQ("", CoverageDifference(ours, XRects(polygons))) << what;
}

TEST_F(RegionTest, SilhouettesCoverWhatXlibsUnionCovers)
{
    std::vector<DepthImage> shipped = ShippedModelDepthImages(4);
    for (int rowSpan : {1, 2, 5, 17, 40})
    {
        for (size_t i = 0; i < shipped.size(); i++)
            ExpectSameAsXlib(ScanPolygons(shipped[i], rowSpan), "shipped model frame " +
                                                                    std::to_string(i) + " span " +
                                                                    std::to_string(rowSpan));
        for (unsigned pose = 0; pose < 8; pose++)
            ExpectSameAsXlib(ScanPolygons(FigureDepthImage(640, 480, pose), rowSpan),
                             "figure " + std::to_string(pose) + " span " + std::to_string(rowSpan));
    }
    // Each image takes the next seed, so inserting a case changes the noise of the ones after it.
    unsigned seed = 100;
    for (double meanRun : {1.5, 3.0, 12.0})
        for (int rowSpan : {1, 3, 9})
        {
            DepthImage image = NoiseDepthImage(120, 90, seed++, meanRun, true);
            ExpectSameAsXlib(ScanPolygons(image, rowSpan), "noise run " + std::to_string(meanRun) +
                                                               " span " + std::to_string(rowSpan));
        }
    ExpectSameAsXlib(ScanPolygons(CheckerDepthImage(64, 48), 1), "checkerboard");
    ExpectSameAsXlib(ScanPolygons(StripesDepthImage(64, 48), 3), "stripes");
}

// Single polygons of any shape, both orientations, steep and shallow edges:
// the rounding of every crossing must be Xlib's.
TEST_F(RegionTest, RandomPolygonsCoverWhatXlibCovers)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-40, 300);
    for (int round = 0; round < 400; round++)
    {
        // Cycles through 3 to 8 corners: round 5 gives 8 and round 6 starts again at 3.
        int n = 3 + round % 6;
        Polygons polygon;
        // x is drawn before y, since a braced list is evaluated left to right. Dividing by 4 keeps
        // y within -10 to 75 against -40 to 300 for x, so the polygons tend to be wide and flat.
        for (int k = 0; k < n; k++)
            polygon.points.push_back(POINT{coordinate(random), coordinate(random) / 4});
        polygon.counts.push_back(n);
        ExpectSameAsXlib(polygon, "round " + std::to_string(round));
    }
}

// Polygons that do not come top-down are sorted into the same region.
TEST_F(RegionTest, PolygonOrderDoesNotMatter)
{
    Polygons polygons = ScanPolygons(FigureDepthImage(320, 240, 3), 4);
    Polygons reversed;
    // Nothing records where a polygon's points start, so the copy walks back from the end, taking
    // off one count at a time. With counts {4, 2} it copies points 4 and 5 first, then 0 to 3.
    size_t end = polygons.points.size();
    for (size_t i = polygons.counts.size(); i-- > 0;)
    {
        size_t start = end - (size_t)polygons.counts[i];
        // Points keep their order within a polygon; reversing them too would also flip its
        // winding.
        reversed.points.insert(reversed.points.end(), polygons.points.begin() + (long)start,
                               polygons.points.begin() + (long)end);
        reversed.counts.push_back(polygons.counts[i]);
        end = start;
    }
    EXPECT_EQ(DescribeRects(PolygonRects(polygons)), DescribeRects(PolygonRects(reversed)));
}

// ---- The GDI calls ----------------------------------------------------------

TEST_F(RegionTest, RectangleRegions)
{
    struct Case
    {
        int left, top, right, bottom;
        std::vector<RECT> rects;
    } cases[] = {
        {1, 2, 5, 7, {{1, 2, 5, 7}}},
        {5, 7, 1, 2, {{1, 2, 5, 7}}}, // corners in any order
        {0, 0, 0, 0, {}},
        {3, 1, 3, 9, {}},
        {-4, -3, 2, 1, {{-4, -3, 2, 1}}},
    };
    for (const Case &c : cases)
    {
        HRGN region = CreateRectRgn(c.left, c.top, c.right, c.bottom);
        // An empty rectangle still has to give a handle, as null means failure.
        ASSERT_TRUE(region);
        EXPECT_EQ(DescribeRects(c.rects), DescribeRects(RegionRects(region)))
            << c.left << "," << c.top << "," << c.right << "," << c.bottom;
        DeleteObject(region);
    }
}

TEST_F(RegionTest, RegionDataFollowsWin32)
{
    Polygons polygons = ScanPolygons(DepthImageFromRows(WORKED_EXAMPLE), 2);
    HRGN region = CreatePolyPolygonRgn(polygons.points.data(), polygons.counts.data(),
                                       (int)polygons.counts.size(), WINDING);
    ASSERT_TRUE(region);
    DWORD needed = GetRegionData(region, 0, 0);
    EXPECT_EQ(sizeof(RGNDATAHEADER) + 5 * sizeof(RECT), needed);

    // The 16 spare bytes hold a known pattern, so a write that runs past the region's data shows
    // up in buffer[needed].
    std::vector<char> buffer(needed + 16, 0x55);
    RGNDATA *data = (RGNDATA *)buffer.data();
    EXPECT_EQ(0u, GetRegionData(region, needed - 1, data));
    // With more room than needed, the call returns the size passed in and not the size used.
    EXPECT_EQ(needed + 16, GetRegionData(region, needed + 16, data));
    EXPECT_EQ(sizeof(RGNDATAHEADER), data->rdh.dwSize);
    EXPECT_EQ((DWORD)RDH_RECTANGLES, data->rdh.iType);
    EXPECT_EQ(5u, data->rdh.nCount);
    EXPECT_EQ(5 * sizeof(RECT), data->rdh.nRgnSize);
    // The bottom is 3 although the image has 4 rows: the last row's run is a 2-point polygon and
    // adds no area.
    RECT bound = data->rdh.rcBound;
    EXPECT_EQ(DescribeRects({{0, 0, 6, 3}}), DescribeRects({bound}));
    EXPECT_EQ(0x55, buffer[needed]) << "written past the region's data";
    DeleteObject(region);

    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(sizeof(RGNDATAHEADER), GetRegionData(empty, 0, 0));
    GetRegionData(empty, sizeof(RGNDATAHEADER), data);
    EXPECT_EQ(0u, data->rdh.nCount);
    EXPECT_EQ(DescribeRects({{0, 0, 0, 0}}), DescribeRects({data->rdh.rcBound}));
    DeleteObject(empty);
}

TEST_F(RegionTest, BadArgumentsMakeNoRegion)
{
    // Valid together with four and WINDING, so each polygon call below is refused for the one
    // argument that differs. A region made by mistake would also show in TearDown's count.
    POINT square[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    int four[] = {4};
    int negative[] = {-1};
    EXPECT_FALSE(CreatePolyPolygonRgn(0, four, 1, WINDING));
    EXPECT_FALSE(CreatePolyPolygonRgn(square, 0, 1, WINDING));
    EXPECT_FALSE(CreatePolyPolygonRgn(square, four, 0, WINDING));
    EXPECT_FALSE(CreatePolyPolygonRgn(square, negative, 1, WINDING));
    EXPECT_FALSE(CreatePolyPolygonRgn(square, four, 1, 3));
    EXPECT_FALSE(GetRegionData(0, 0, 0));

    int object = 0;
    EXPECT_FALSE(DeleteObject(0));
    EXPECT_FALSE(DeleteObject(&object)) << "not a region";

    PlatformSetFault("CreatePolyPolygonRgn", 1);
    EXPECT_FALSE(CreatePolyPolygonRgn(square, four, 1, WINDING));
    PlatformSetFault("CreateRectRgn", 1);
    EXPECT_FALSE(CreateRectRgn(0, 0, 1, 1));
}
