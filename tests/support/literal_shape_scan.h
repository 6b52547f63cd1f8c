// The silhouette scan written out step by step, pixel by pixel, with float
// compares: the yardstick that the fast scan must match exactly.
#pragma once
#include "platform/win_types.h"

#include <vector>

struct LiteralShape
{
    std::vector<POINT> points;
    std::vector<int> counts;
};

LiteralShape LiteralShapeScan(const float *depth, int width, int height, int rowSpan);
