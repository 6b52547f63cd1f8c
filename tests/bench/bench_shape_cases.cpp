/*
 * Builds three depth images on the first call, turns each into polygons and keeps them in one
 * static vector, so later calls reuse the work.
 */
#include "bench_shape_cases.h"

#include "display/shape_polygons.h"
#include "support/shipped_silhouettes.h"

std::vector<ShapeCase> &ShapeCases(void)
{
    static std::vector<ShapeCase> cases;
    if (!cases.empty())
        return cases;
    std::vector<DepthImage> shipped = ShippedModelDepthImages(1);
    ShapeCase model, stripes, checker;
    model.image = shipped.empty() ? FigureDepthImage(640, 480, 2) : shipped[0];
    model.name = shipped.empty() ? "synthetic figure" : "shipped model";
    stripes.image = StripesDepthImage(640, 480);
    stripes.name = "stripes";
    checker.image = CheckerDepthImage(640, 480);
    checker.name = "checkerboard";
    for (ShapeCase *c : {&model, &stripes, &checker})
    {
        c->points.resize(MaxShapePoints(640, 480));
        c->counts.resize(640 * 480);
        // The builder writes straight into c's vectors, so they are sized first. They keep that
        // full size afterwards; just the first `polygons` counts belong to the shape.
        ShapePolygons out = {
            c->points.data(), c->counts.data(), c->points.size(), c->counts.size(), 0, 0};
        BuildShapePolygons(c->image.depth.data(), 640, 480, 1, &out);
        c->polygons = out.polygonCount;
        cases.push_back(*c);
    }
    return cases;
}

ShapeCase &ShapeCaseOf(benchmark::State &state)
{
    // The argument must be 0, 1 or 2, the order of the push_back calls.
    ShapeCase &c = ShapeCases()[(size_t)state.range(0)];
    state.SetLabel(c.name);
    state.counters["polygons"] = c.polygons;
    return c;
}

HRGN ShapeCaseRegion(const ShapeCase &c)
{
    // The caller owns the region and frees it with DeleteObject.
    return CreatePolyPolygonRgn(c.points.data(), c.counts.data(), c.polygons, WINDING);
}
