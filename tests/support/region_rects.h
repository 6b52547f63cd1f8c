// Reading regions back as rectangle lists, ours and Xlib's, for comparison.
#pragma once
#include "platform/win_region.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

// The rectangles of one of our regions, through GetRegionData.
std::vector<RECT> RegionRects(HRGN region);

// Xlib's yardstick: XPolygonRegion (WindingRule) of each polygon of 3 or
// more points, united one by one with XUnionRegion. The caller destroys it.
Region XUnitePolygons(const POINT *points, const int *counts, int polygonCount);
std::vector<RECT> XRegionRects(Region region);

// "" when `rects` is a y-x-banded list with touching bands merged, else what
// is wrong.
std::string BandingFault(const std::vector<RECT> &rects);

// "" when both lists cover the same pixels, else the first pixel that differs.
std::string CoverageDifference(const std::vector<RECT> &a, const std::vector<RECT> &b);

std::string DescribeRects(const std::vector<RECT> &rects);
