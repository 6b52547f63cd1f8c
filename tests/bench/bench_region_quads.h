// The region and its complement as quads, for the benchmark's ways of
// drawing the region's alpha from rectangles: x, y pairs in window pixels,
// four a quad, first the `outside` quads of the complement, then the
// `inside` quads of the region (the whole window for a null region).
#pragma once
#include "platform/win_region.h"

#include <vector>

struct RegionQuads
{
    std::vector<float> vertices;
    int outside = 0, inside = 0;
};

void BuildRegionQuads(HRGN region, int width, int height, RegionQuads *quads);
