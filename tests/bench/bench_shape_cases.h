// The silhouettes the shape and region-alpha benchmarks share, at 640 x 480:
// 0 the shipped model (a synthetic figure when the model is not there),
// 1 one-pixel vertical stripes, 2 a one-pixel checkerboard; each with the
// polygons the window shape makes of it.
#pragma once
#include "platform/win_region.h"
#include "support/depth_images.h"

#include <benchmark/benchmark.h>

#include <vector>

struct ShapeCase
{
    DepthImage image;
    std::vector<POINT> points;
    std::vector<int> counts;
    int polygons = 0;
    const char *name = "";
};

std::vector<ShapeCase> &ShapeCases(void);
// The case the benchmark's first argument names, with its name as the label
// and its polygon count as a counter.
ShapeCase &ShapeCaseOf(benchmark::State &state);
// The case's window region, as the toy builds it.
HRGN ShapeCaseRegion(const ShapeCase &c);
