// The silhouette scan: the worked example, hand-checked cases, the fast scan
// against the literal one, and the room in the arrays.
#include "display/shape_polygons.h"
#include "support/depth_images.h"
#include "support/literal_shape_scan.h"
#include "support/shipped_silhouettes.h"

#include <gtest/gtest.h>

#include <string.h>

#include <vector>

namespace
{

// Checks the scan that turns a depth image into polygons, one for each run of model pixels in a
// row. A run gets four points when the row rowSpan below it is still inside the image, and two
// otherwise. Scan hands BuildShapePolygons arrays of a chosen size and returns the filled part,
// which the tests compare with hand-written lists, with LiteralShapeScan's result for the same
// image or with the computed bound. The two tests that stop for lack of room call
// BuildShapePolygons directly, with marked slots behind the arrays, because Scan cuts off
// everything past the filled part.
struct Shape
{
    std::vector<POINT> points;
    std::vector<int> counts;
    int complete;
};

Shape Scan(const DepthImage &image, int rowSpan, size_t pointRoom, size_t countRoom)
{
    Shape shape;
    shape.points.resize(pointRoom);
    shape.counts.resize(countRoom);
    // The polygon count starts at -1, so the scan has to set it even for an empty image; left
    // alone, it would become a huge size in the resize below.
    ShapePolygons out = {shape.points.data(), shape.counts.data(), pointRoom, countRoom, -1, 0};
    shape.complete =
        BuildShapePolygons(image.depth.data(), image.width, image.height, rowSpan, &out);
    shape.points.resize(out.pointCount);
    shape.counts.resize((size_t)out.polygonCount);
    return shape;
}

Shape ScanWithAllRoom(const DepthImage &image, int rowSpan)
{
    return Scan(image, rowSpan, MaxShapePoints(image.width, image.height),
                (size_t)image.width * (size_t)image.height);
}

std::vector<POINT> Points(const std::vector<std::pair<int, int>> &xy)
{
    std::vector<POINT> points;
    for (auto &p : xy)
        points.push_back(POINT{p.first, p.second});
    return points;
}

bool SamePoints(const std::vector<POINT> &a, const std::vector<POINT> &b)
{
    // The size test comes first so that memcmp stays inside both arrays, and the empty case skips
    // it because data() may then be null. Comparing bytes works as POINT is two integers of one
    // type with no padding.
    return a.size() == b.size() &&
           (a.empty() || memcmp(a.data(), b.data(), a.size() * sizeof(POINT)) == 0);
}

std::string Describe(const std::vector<POINT> &points)
{
    std::string text;
    for (const POINT &p : points)
        text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ") ";
    return text;
}

const std::vector<std::string> WORKED_EXAMPLE = {
    ".XX..X",
    "XXXX..",
    "...XX.",
    "X.....",
};

} // namespace

// ---- Hand-checked images ----------------------------------------------------

struct ScanCase
{
    const char *what;
    std::vector<std::string> rows;
    int rowSpan;
    // A 4-point polygon lists its run's start and end, then the partner run's end and start, which
    // makes it clockwise with y pointing down. In the worked example with row span 1, run 1-3 of
    // row 0 meets run 0-4 of row 1 and gives (1,0), (3,0), (4,1), (0,1). A run's end is the first
    // column after it.
    std::vector<std::pair<int, int>> points;
    std::vector<int> counts;
};

TEST(ShapePolygons, HandCheckedImagesGiveTheirPolygons)
{
    const ScanCase cases[] = {
        {"worked example, row span 1",
         WORKED_EXAMPLE,
         1,
         {{1, 0},
          {3, 0},
          {4, 1},
          {0, 1},
          {5, 0},
          {6, 0},
          {6, 1},
          {5, 1},
          {0, 1},
          {4, 1},
          {5, 2},
          {3, 2},
          {3, 2},
          {5, 2},
          {5, 3},
          {5, 3},
          {0, 3},
          {1, 3}},
         {4, 4, 4, 4, 2}},
        {"worked example, row span 2",
         WORKED_EXAMPLE,
         2,
         {{1, 0},
          {3, 0},
          {5, 2},
          {3, 2},
          {5, 0},
          {6, 0},
          {6, 2},
          {5, 2},
          {0, 1},
          {4, 1},
          {1, 3},
          {0, 3},
          {3, 2},
          {5, 2},
          {0, 3},
          {1, 3}},
         {4, 4, 4, 2, 2}},
        {"a run at the right edge is a rectangle whatever row e holds",
         {"..XX", "X.X."},
         1,
         {{2, 0}, {4, 0}, {4, 1}, {2, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 1}},
         {4, 2, 2}},
        {"no model pixel at or right of the walk's stop: (k,e) twice",
         {"..XX.", "X...."},
         1,
         {{2, 0}, {4, 0}, {4, 1}, {4, 1}, {0, 1}, {1, 1}},
         {4, 2}},
        {"a run at column 0: the forward walk starts at 0",
         {"XX...", ".X.XX"},
         1,
         {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 1}, {2, 1}, {3, 1}, {5, 1}},
         {4, 2, 2}},
        {"the backward walk runs to column 0",
         {"...X.", "XXXXX"},
         1,
         {{3, 0}, {4, 0}, {5, 1}, {0, 1}, {0, 1}, {5, 1}},
         {4, 2}},
        {"the partner run may lie wholly to the right",
         {"X....", "..XX."},
         1,
         {{0, 0}, {1, 0}, {4, 1}, {2, 1}, {2, 1}, {4, 1}},
         {4, 2}},
        {"above 1.0 inside a run does not end it, at a start it is skipped",
         {">X>X.>X"},
         1,
         {{1, 0}, {4, 0}, {6, 0}, {7, 0}},
         {2, 2}},
        {"NaN, minus zero and -inf start runs and end none",
         {".N.-i..", ".....N."},
         1,
         {{1, 0}, {2, 0}, {6, 1}, {5, 1}, {3, 0}, {5, 0}, {6, 1}, {5, 1}, {5, 1}, {6, 1}},
         {4, 4, 2}},
        {"+infinity is background, but no run stop",
         {"XIX.", "I..X"},
         1,
         {{0, 0}, {3, 0}, {4, 1}, {3, 1}, {3, 1}, {4, 1}},
         {4, 2}},
        {"runs on the last row span rows have 2 points",
         {"X.", "X.", "X."},
         2,
         {{0, 0}, {1, 0}, {1, 2}, {0, 2}, {0, 1}, {1, 1}, {0, 2}, {1, 2}},
         {4, 2, 2}},
        {"a row span at or past the height: every polygon has 2 points",
         {"XX", ".X"},
         40,
         {{0, 0}, {2, 0}, {1, 1}, {2, 1}},
         {2, 2}},
        {"an empty image has no polygon", {"...", "..."}, 1, {}, {}},
    };
    for (const ScanCase &c : cases)
    {
        DepthImage image = DepthImageFromRows(c.rows);
        Shape shape = ScanWithAllRoom(image, c.rowSpan);
        EXPECT_TRUE(shape.complete) << c.what;
        EXPECT_TRUE(SamePoints(Points(c.points), shape.points))
            << c.what << "\n got " << Describe(shape.points);
        EXPECT_EQ(c.counts, shape.counts) << c.what;
    }
}

// ---- The fast scan against the literal one ----------------------------------

void ExpectSameAsLiteral(const DepthImage &image, int rowSpan, const std::string &what)
{
    LiteralShape literal = LiteralShapeScan(image.depth.data(), image.width, image.height, rowSpan);
    Shape shape = ScanWithAllRoom(image, rowSpan);
    ASSERT_TRUE(shape.complete) << what;
    ASSERT_EQ(literal.counts, shape.counts) << what;
    ASSERT_TRUE(SamePoints(literal.points, shape.points)) << what;
}

TEST(ShapePolygons, FastScanMatchesTheLiteralScan)
{
    const int rowSpans[] = {1, 2, 7, 40};
    std::vector<DepthImage> shipped = ShippedModelDepthImages(8);
    for (int rowSpan : rowSpans)
    {
        for (size_t i = 0; i < shipped.size(); i++)
            ExpectSameAsLiteral(shipped[i], rowSpan,
                                "shipped model frame " + std::to_string(i) + " span " +
                                    std::to_string(rowSpan));
        for (unsigned pose = 0; pose < 12; pose++)
            ExpectSameAsLiteral(FigureDepthImage(640, 480, pose), rowSpan,
                                "figure " + std::to_string(pose) + " span " +
                                    std::to_string(rowSpan));
        // At row span 40 only the top 20 or 21 rows of these two images have a partner row, so
        // both kinds of polygon occur.
        ExpectSameAsLiteral(StripesDepthImage(641, 60), rowSpan, "stripes");
        ExpectSameAsLiteral(CheckerDepthImage(640, 61), rowSpan, "checkerboard");
    }
    // Widths around the 16-pixel blocks, runs of every length, odd values.
    const int widths[] = {1, 2, 15, 16, 17, 31, 32, 33, 100};
    const double meanRuns[] = {1.5, 4, 16, 40};
    // Never reset, so no two noise images in this test share a seed; adding a width or a run
    // length changes the seeds after it.
    unsigned seed = 1;
    for (int width : widths)
        for (double meanRun : meanRuns)
            for (int odd = 0; odd < 2; odd++)
                for (int rowSpan : {1, 3})
                {
                    DepthImage image = NoiseDepthImage(width, 40, seed++, meanRun, odd != 0);
                    ExpectSameAsLiteral(image, rowSpan,
                                        "noise w" + std::to_string(width) + " run " +
                                            std::to_string(meanRun) + " odd " +
                                            std::to_string(odd) + " seed " + std::to_string(seed));
                }
    // The scan keeps its notes in bands of rows: images taller than one band,
    // with widths around the 32-pixel blocks and odd values, cross them.
    for (int width : {33, 300})
        for (int odd = 0; odd < 2; odd++)
            for (int rowSpan : {1, 40})
                ExpectSameAsLiteral(NoiseDepthImage(width, 600, seed++, 6, odd != 0), rowSpan,
                                    "tall noise w" + std::to_string(width) + " odd " +
                                        std::to_string(odd) + " span " + std::to_string(rowSpan));
}

// ---- Room in the arrays -----------------------------------------------------

// Alternating model and empty pixels need about 2 W H points: more than the
// W H that a frame's arrays start with. The scan stops at the room it has,
// with whole polygons only, and leaves everything past it alone.
TEST(ShapePolygons, StopsAtTheRoomItHasAndWritesNothingPastIt)
{
    DepthImage image = StripesDepthImage(64, 32);
    // There are 32 runs in each of 32 rows: 31 rows with 4 points a run and a last one with 2 make
    // 4032 points, more than the area of 2048 and within the bound of 4096.
    LiteralShape literal = LiteralShapeScan(image.depth.data(), image.width, image.height, 1);
    size_t area = (size_t)image.width * (size_t)image.height;
    ASSERT_GT(literal.points.size(), area);
    ASSERT_LE(literal.points.size(), MaxShapePoints(image.width, image.height));

    const size_t guard = 64;
    // 2048 is a multiple of 4, so the first four rooms leave 0 to 3 spare slots after 512 whole
    // polygons. Room 5 holds one polygon and room 0 none.
    const size_t pointRooms[] = {area, area + 1, area + 2, area + 3, 5, 0};
    for (size_t room : pointRooms)
    {
        std::vector<POINT> points(room + guard, POINT{-7, -7});
        std::vector<int> counts(area + guard, -7);
        ShapePolygons out = {points.data(), counts.data(), room, area, 0, 0};
        EXPECT_EQ(0, BuildShapePolygons(image.depth.data(), image.width, image.height, 1, &out));
        EXPECT_LE(out.pointCount, room);
        // The next polygon would need 4 slots, so with room 2051 the scan has to reach 2048
        // points; stopping at 2044 would give 2048, which is not above 2051.
        EXPECT_GT(out.pointCount + 4, room) << "stopped early, room " << room;
        // Fatal, because the loop below indexes literal.counts up to this number.
        ASSERT_LE((size_t)out.polygonCount, literal.counts.size());
        size_t sum = 0;
        for (int i = 0; i < out.polygonCount; i++)
        {
            EXPECT_EQ(literal.counts[(size_t)i], counts[(size_t)i]);
            sum += (size_t)counts[(size_t)i];
        }
        EXPECT_EQ(sum, out.pointCount);
        EXPECT_EQ(0, memcmp(literal.points.data(), points.data(), out.pointCount * sizeof(POINT)));
        // Starts at room and not at pointCount: slots inside the room that no whole polygon filled
        // may hold anything.
        for (size_t i = room; i < points.size(); i++)
            ASSERT_TRUE(points[i].x == -7 && points[i].y == -7)
                << "point " << i << " room " << room;
        // Counts are held to more: even unused entries inside the room must keep their mark.
        for (size_t i = (size_t)out.polygonCount; i < counts.size(); i++)
            ASSERT_EQ(-7, counts[i]) << "count " << i;
    }
}

TEST(ShapePolygons, StopsAtTheRoomForCountsToo)
{
    DepthImage image = CheckerDepthImage(20, 10);
    std::vector<POINT> points(MaxShapePoints(20, 10));
    // One entry more than the room of 12 given below, as a guard. The image has 10 runs a row, so
    // the scan stops after two runs of the second row, with room for points to spare.
    std::vector<int> counts(13, -7);
    ShapePolygons out = {points.data(), counts.data(), points.size(), 12, 0, 0};
    EXPECT_EQ(0, BuildShapePolygons(image.depth.data(), 20, 10, 1, &out));
    EXPECT_EQ(12, out.polygonCount);
    EXPECT_EQ(-7, counts[12]);
}

// The worst case for every width: 1-pixel stripes, odd widths included, and
// it fits the bound exactly when every run gets 4 points.
TEST(ShapePolygons, TheWorstImageFitsTheBound)
{
    for (int width : {1, 2, 3, 16, 17, 641})
    {
        DepthImage image = StripesDepthImage(width, 9);
        Shape shape = Scan(image, 1, MaxShapePoints(width, 9), (size_t)width * 9);
        EXPECT_TRUE(shape.complete) << width;
        // A run and the gap after it take two columns, and rounding up counts the last run of an
        // odd width, which needs no gap: width 3 has 2 runs.
        size_t runsPerRow = ((size_t)width + 1) / 2;
        // At row span 1, 8 of the 9 rows give 4 points a run and the last gives 2, so width 3 has
        // 2 * 34 = 68 points, under its bound of 72.
        EXPECT_EQ(runsPerRow * (4 * 8 + 2), shape.points.size()) << width;
        EXPECT_EQ(MaxShapePoints(width, 9), runsPerRow * 4 * 9);
    }
    // A size with no pixels, even a negative one, needs no room.
    EXPECT_EQ(0u, MaxShapePoints(0, 480));
    EXPECT_EQ(0u, MaxShapePoints(640, -1));
}
