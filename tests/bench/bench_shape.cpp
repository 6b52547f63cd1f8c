// The window shape's per-frame costs at 640 x 480: the depth scan, the region
// build and handing the region to a mapped X window, each beside its
// yardstick: a SIMD sum of the depth image (what reading it costs) and
// Xlib's polygon-by-polygon union (what one would write first).
// The targets are ratios, so BM_ScanBesideSum and BM_RegionBesideUnion time
// both sides in every iteration and report them and their ratio.
// Images: 0 the shipped model (a synthetic figure when the model is not
// there), 1 one-pixel vertical stripes, 2 a one-pixel checkerboard.
#include "display/shape_polygons.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/win_region.h"
#include "support/depth_images.h"
#include "support/literal_shape_scan.h"
#include "support/region_rects.h"
#include "support/shape_window.h"
#include "support/shipped_silhouettes.h"

#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <chrono>
#include <vector>

namespace
{

struct ShapeCase
{
    DepthImage image;
    std::vector<POINT> points;
    std::vector<int> counts;
    int polygons = 0;
    const char *name = "";
};

std::vector<ShapeCase> &Cases()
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
        ShapePolygons out = {
            c->points.data(), c->counts.data(), c->points.size(), c->counts.size(), 0, 0};
        BuildShapePolygons(c->image.depth.data(), 640, 480, 1, &out);
        c->polygons = out.polygonCount;
        cases.push_back(*c);
    }
    return cases;
}

ShapeCase &CaseOf(benchmark::State &state)
{
    ShapeCase &c = Cases()[(size_t)state.range(0)];
    state.SetLabel(c.name);
    state.counters["polygons"] = c.polygons;
    return c;
}

HRGN ShapeRegion(const ShapeCase &c)
{
    return CreatePolyPolygonRgn(c.points.data(), c.counts.data(), c.polygons, WINDING);
}

// ---- The scan and its yardsticks --------------------------------------------

// Reading the image and no more: four SSE sums side by side.
float DepthSumSimd(const float *depth, size_t n)
{
    __m128 a = _mm_setzero_ps(), b = a, d = a, e = a;
    for (size_t i = 0; i + 16 <= n; i += 16)
    {
        a = _mm_add_ps(a, _mm_loadu_ps(depth + i));
        b = _mm_add_ps(b, _mm_loadu_ps(depth + i + 4));
        d = _mm_add_ps(d, _mm_loadu_ps(depth + i + 8));
        e = _mm_add_ps(e, _mm_loadu_ps(depth + i + 12));
    }
    float sum[4];
    _mm_storeu_ps(sum, _mm_add_ps(_mm_add_ps(a, b), _mm_add_ps(d, e)));
    return sum[0] + sum[1] + sum[2] + sum[3];
}

void BM_DepthSumSimd(benchmark::State &state)
{
    const ShapeCase &c = CaseOf(state);
    const float *depth = c.image.depth.data();
    size_t n = c.image.depth.size();
    for (auto _ : state)
    {
        float sum = DepthSumSimd(depth, n);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)(n * sizeof(float)));
}
BENCHMARK(BM_DepthSumSimd)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ScanLiteral(benchmark::State &state)
{
    const ShapeCase &c = CaseOf(state);
    for (auto _ : state)
    {
        LiteralShape shape = LiteralShapeScan(c.image.depth.data(), 640, 480, 1);
        benchmark::DoNotOptimize(shape.points.data());
    }
}
BENCHMARK(BM_ScanLiteral)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void ScanFast(const ShapeCase &c, std::vector<POINT> &points, std::vector<int> &counts)
{
    ShapePolygons out = {points.data(), counts.data(), points.size(), counts.size(), 0, 0};
    BuildShapePolygons(c.image.depth.data(), 640, 480, 1, &out);
    benchmark::DoNotOptimize(out.polygonCount);
    benchmark::ClobberMemory();
}

void BM_ScanFast(benchmark::State &state)
{
    ShapeCase &c = CaseOf(state);
    std::vector<POINT> points(c.points.size());
    std::vector<int> counts(c.counts.size());
    for (auto _ : state)
        ScanFast(c, points, counts);
}
BENCHMARK(BM_ScanFast)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// ---- The region and its yardstick -------------------------------------------

void BM_RegionOnePass(benchmark::State &state)
{
    ShapeCase &c = CaseOf(state);
    HRGN probe = ShapeRegion(c);
    state.counters["rectangles"] = (double)RegionRects(probe).size();
    DeleteObject(probe);
    for (auto _ : state)
    {
        HRGN region = ShapeRegion(c);
        benchmark::DoNotOptimize(region);
        DeleteObject(region);
    }
}
BENCHMARK(BM_RegionOnePass)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Tens of seconds on the worst cases: the shipped model only.
void BM_RegionUnionXlib(benchmark::State &state)
{
    ShapeCase &c = CaseOf(state);
    for (auto _ : state)
    {
        Region region = XUnitePolygons(c.points.data(), c.counts.data(), c.polygons);
        benchmark::DoNotOptimize(region);
        XDestroyRegion(region);
    }
}
BENCHMARK(BM_RegionUnionXlib)->Arg(0)->Unit(benchmark::kMicrosecond);

// ---- Each target and its yardstick side by side -----------------------------

// The targets are ratios, and the machine is shared: a load that comes and
// goes between two benchmarks skews their ratio. Here every iteration times
// both sides, one right after the other, on the same hot image or polygons.
template <typename Work> double Microseconds(Work work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

// Per-iteration times of both sides, and the second's time over the first's.
void ReportPair(benchmark::State &state, const char *first, double firstTime, const char *second,
                double secondTime, const char *ratio)
{
    double n = (double)state.iterations();
    state.counters[first] = firstTime / n;
    state.counters[second] = secondTime / n;
    state.counters[ratio] = secondTime / firstTime;
}

// The scan's target: within 2x of the sum.
void BM_ScanBesideSum(benchmark::State &state)
{
    ShapeCase &c = CaseOf(state);
    std::vector<POINT> points(c.points.size());
    std::vector<int> counts(c.counts.size());
    double sumTime = 0, scanTime = 0;
    for (auto _ : state)
    {
        sumTime += Microseconds(
            [&]
            {
                float sum = DepthSumSimd(c.image.depth.data(), c.image.depth.size());
                benchmark::DoNotOptimize(sum);
            });
        scanTime += Microseconds([&] { ScanFast(c, points, counts); });
    }
    ReportPair(state, "sum_us", sumTime, "scan_us", scanTime, "scan_per_sum");
}
BENCHMARK(BM_ScanBesideSum)->Arg(0)->Unit(benchmark::kMicrosecond);

// The fast scan must not lose to the plain one anywhere, and keep its lead on
// the shipped model: both scans of the same image in every iteration.
void BM_ScanBesideLiteral(benchmark::State &state)
{
    ShapeCase &c = CaseOf(state);
    std::vector<POINT> points(c.points.size());
    std::vector<int> counts(c.counts.size());
    double literalTime = 0, fastTime = 0;
    for (auto _ : state)
    {
        literalTime += Microseconds(
            [&]
            {
                LiteralShape shape = LiteralShapeScan(c.image.depth.data(), 640, 480, 1);
                benchmark::DoNotOptimize(shape.points.data());
            });
        fastTime += Microseconds([&] { ScanFast(c, points, counts); });
    }
    ReportPair(state, "literal_us", literalTime, "fast_us", fastTime, "fast_per_literal");
}
BENCHMARK(BM_ScanBesideLiteral)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The region build's target: at least 50x faster than the union.
void BM_RegionBesideUnion(benchmark::State &state)
{
    ShapeCase &c = CaseOf(state);
    double buildTime = 0, unionTime = 0;
    for (auto _ : state)
    {
        buildTime += Microseconds(
            [&]
            {
                HRGN region = ShapeRegion(c);
                benchmark::DoNotOptimize(region);
                DeleteObject(region);
            });
        unionTime += Microseconds(
            [&]
            {
                Region region = XUnitePolygons(c.points.data(), c.counts.data(), c.polygons);
                benchmark::DoNotOptimize(region);
                XDestroyRegion(region);
            });
    }
    ReportPair(state, "build_us", buildTime, "union_us", unionTime, "union_per_build");
}
BENCHMARK(BM_RegionBesideUnion)->Arg(0)->Unit(benchmark::kMicrosecond);

// ---- The window takes it ----------------------------------------------------

// SetWindowRgn on a mapped window, until the server has done its work (the
// call syncs). The checkerboard runs on an unmapped window: Xvfb takes about
// half a minute to expose a mapped one.
void BM_SetWindowRgn(benchmark::State &state)
{
    ShapeCase &c = CaseOf(state);
    int mapped = state.range(0) != 2;
    ShapeTestWindow window;
    if (!CreateShapeTestWindow(&window, 640, 480, mapped))
    {
        state.SkipWithError("needs an X server");
        return;
    }
    state.counters["mapped"] = mapped;
    for (auto _ : state)
    {
        state.PauseTiming();
        HRGN region = ShapeRegion(c);
        state.ResumeTiming();
        if (!SetWindowRgn(window.hwnd, region, TRUE))
            DeleteObject(region);
    }
    DestroyShapeTestWindow(&window);
}
BENCHMARK(BM_SetWindowRgn)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
