/*
 * Reads regions from two sources into plain RECT lists and compares such lists. RegionRects and
 * XRegionRects do the reading, XUnitePolygons builds the Xlib side, BandingFault checks the form
 * of one list and CoverageDifference the area of two. Rectangles are half-open throughout: right
 * and bottom are the first column and row outside. The checks return an empty string for agreement
 * and a short description otherwise.
 */
#include "region_rects.h"

#include <X11/Xregion.h>
#include <string.h>

#include <algorithm>
#include <map>

// Asks for the size with a null buffer first, then fetches the data. A failed call gives an empty
// list, just as an empty region does, so a caller can't tell the two apart.
std::vector<RECT> RegionRects(HRGN region)
{
    std::vector<RECT> rects;
    DWORD size = GetRegionData(region, 0, 0);
    if (size < sizeof(RGNDATAHEADER))
        return rects;
    std::vector<char> buffer(size);
    RGNDATA *data = (RGNDATA *)buffer.data();
    if (GetRegionData(region, size, data) != size)
        return rects;
    rects.resize(data->rdh.nCount);
    if (!rects.empty())
        memcpy(rects.data(), data->Buffer, rects.size() * sizeof(RECT));
    return rects;
}

Region XUnitePolygons(const POINT *points, const int *counts, int polygonCount)
{
    Region united = XCreateRegion();
    std::vector<XPoint> xpoints;
    // The step moves points on by counts[i] before i changes, and it also runs on continue, so a
    // skipped polygon of 2 points doesn't shift the ones after it.
    for (int i = 0; i < polygonCount; points += counts[i], i++)
    {
        if (counts[i] < 3)
            continue;
        xpoints.resize((size_t)counts[i]);
        // XPoint holds 16-bit coordinates, so the input must lie within -32768 to 32767 to keep
        // its value.
        for (int k = 0; k < counts[i]; k++)
            xpoints[(size_t)k] = XPoint{(short)points[k].x, (short)points[k].y};
        Region one = XPolygonRegion(xpoints.data(), counts[i], WindingRule);
        XUnionRegion(united, one, united);
        XDestroyRegion(one);
    }
    return united;
}

// Reads the region's own fields, which Xregion.h lays open, and leaves the region to the caller.
std::vector<RECT> XRegionRects(Region region)
{
    std::vector<RECT> rects;
    for (long i = 0; i < region->numRects; i++)
    {
        const BOX &box = region->rects[i];
        rects.push_back(RECT{box.x1, box.y1, box.x2, box.y2});
    }
    return rects;
}

// The first pass compares each rectangle with the one before it, which is enough to prove the
// order of the whole list. The second groups rectangles into bands to find neighbours that should
// have been merged. An empty list passes.
std::string BandingFault(const std::vector<RECT> &rects)
{
    for (size_t i = 0; i < rects.size(); i++)
    {
        const RECT &r = rects[i];
        if (r.left >= r.right || r.top >= r.bottom)
            return "empty rectangle " + std::to_string(i);
        if (i == 0)
            continue;
        const RECT &p = rects[i - 1];
        if (r.top == p.top)
        {
            if (r.bottom != p.bottom)
                return "band with two bottoms at " + std::to_string(i);
            // Touching counts as a fault too: [0,2) and [2,4) in one band should be the single
            // span [0,4).
            if (r.left <= p.right)
                return "rectangles touch or overlap in a band at " + std::to_string(i);
        }
        else if (r.top < p.bottom)
            return "bands overlap at " + std::to_string(i);
    }
    // Two touching bands with the same spans should have been one.
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> bands;
    std::vector<std::pair<int, int>> order;
    for (const RECT &r : rects)
    {
        auto key = std::make_pair((int)r.top, (int)r.bottom);
        if (bands.find(key) == bands.end())
            order.push_back(key);
        bands[key].push_back(std::make_pair((int)r.left, (int)r.right));
    }
    // Bands 0 to 2 and 2 to 4, both with the one span [1,5), are reported at top 2. With a gap
    // between them the same spans are allowed.
    for (size_t i = 1; i < order.size(); i++)
        if (order[i - 1].second == order[i].first && bands[order[i - 1]] == bands[order[i]])
            return "touching bands with the same spans at top " + std::to_string(order[i].first);
    return "";
}

// Expands both lists into merged spans per row, so how an area is cut into rectangles makes no
// difference, nor does their order. The cost grows with the rectangles' heights.
std::string CoverageDifference(const std::vector<RECT> &a, const std::vector<RECT> &b)
{
    // Row by row, as sorted lists of covered columns' span edges.
    std::map<int, std::vector<std::pair<int, int>>> rowsA, rowsB;
    auto fill =
        [](const std::vector<RECT> &rects, std::map<int, std::vector<std::pair<int, int>>> &rows)
    {
        for (const RECT &r : rects)
            for (int y = r.top; y < r.bottom; y++)
                rows[y].push_back(std::make_pair((int)r.left, (int)r.right));
        for (auto &row : rows)
        {
            auto &spans = row.second;
            std::sort(spans.begin(), spans.end());
            std::vector<std::pair<int, int>> merged;
            for (auto &s : spans)
                if (!merged.empty() && s.first <= merged.back().second)
                    merged.back().second = std::max(merged.back().second, s.second);
                else
                    merged.push_back(s);
            spans = merged;
        }
    };
    fill(a, rowsA);
    fill(b, rowsB);
    if (rowsA == rowsB)
        return "";
    for (auto &row : rowsA)
        if (rowsB[row.first] != row.second)
            return "row " + std::to_string(row.first) + " differs";
    for (auto &row : rowsB)
        if (rowsA[row.first] != row.second)
            return "row " + std::to_string(row.first) + " differs";
    return "differs";
}

// One rectangle reads "[0,0)-[2,1) ", left and top first, with a space after each.
std::string DescribeRects(const std::vector<RECT> &rects)
{
    std::string text;
    for (const RECT &r : rects)
        text += "[" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-[" +
                std::to_string(r.right) + "," + std::to_string(r.bottom) + ") ";
    return text;
}
