// A region's bands joined upward (platform/linux/shared/region_columns.h):
// the same pixels, in rectangles that never overlap, each column that runs on
// unchanged through bands of different spans made one rectangle.
#include <gtest/gtest.h>

#include "platform/linux/shared/region_columns.h"
#include "platform/win_region.h"
#include "support/region_rects.h"

#include <stdlib.h>

#include <vector>

namespace
{

std::vector<POINT> Square(int left, int top, int right, int bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

HRGN Polygons(const std::vector<std::vector<POINT>> &polygons)
{
    std::vector<POINT> points;
    std::vector<int> counts;
    for (const std::vector<POINT> &p : polygons)
    {
        points.insert(points.end(), p.begin(), p.end());
        counts.push_back((int)p.size());
    }
    return CreatePolyPolygonRgn(points.data(), counts.data(), (int)counts.size(), WINDING);
}

std::string Overlap(const std::vector<RECT> &rects)
{
    for (size_t i = 0; i < rects.size(); i++)
        for (size_t j = i + 1; j < rects.size(); j++)
        {
            const RECT &a = rects[i], &b = rects[j];
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                return DescribeRects({a, b});
        }
    return "";
}

TEST(RegionColumnsTest, JoinedBandsCoverTheSamePixelsInFewerRectangles)
{
    struct Case
    {
        const char *what;
        std::vector<std::vector<POINT>> polygons;
        size_t joined; // rectangles after the join; 0: only fewer or as many
    } cases[] = {
        // A tall column beside squares that start and end bands of their own:
        // the bands differ, the column is one rectangle all the same.
        {"a column beside squares",
         {Square(0, 0, 10, 30), Square(20, 0, 30, 10), Square(20, 20, 30, 30)},
         3},
        // Squares on a diagonal: nothing to join.
        {"a staircase", {Square(0, 0, 10, 10), Square(10, 10, 20, 20), Square(20, 20, 30, 30)}, 3},
        // Slanted edges change every row: no row joins the next.
        {"a rotated square", {{{50, 0}, {100, 50}, {50, 100}, {0, 50}}}, 0},
        {"an empty region", {}, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        HRGN region = c.polygons.empty() ? CreateRectRgn(0, 0, 0, 0) : Polygons(c.polygons);
        ASSERT_NE(region, nullptr);
        std::vector<RECT> banded = RegionRects(region);
        RECT *out = nullptr;
        size_t room = 0;
        int count = GdiJoinBandsUpward(region, &out, &room);
        ASSERT_GE(count, 0);
        std::vector<RECT> joined(out, out + count);
        free(out);
        EXPECT_EQ("", CoverageDifference(banded, joined));
        EXPECT_EQ("", Overlap(joined));
        EXPECT_LE(joined.size(), banded.size());
        if (c.joined)
        {
            EXPECT_EQ(c.joined, joined.size()) << DescribeRects(joined);
        }
        DeleteObject(region);
    }
}

} // namespace
