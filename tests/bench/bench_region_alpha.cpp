// What the region's alpha costs a frame at 640 x 480 (on XWayland, before
// each swap), on a real GL (llvmpipe through EGL, Mesa's own thread count),
// each iteration finished with glFinish so that the rasteriser's work counts:
// - BM_RegionAlpha: the layer's step (the complement's quads in transparent
//   black, then the region's quads in alpha, from one vertex array);
// - BM_RegionAlphaBlend: alpha cleared by a window-sized quad, the region's
//   quads in alpha, then a window-sized quad multiplying the colour by it;
// - BM_RegionAlphaScissoredClears: the same rectangles as one scissored
//   glClear each;
// - BM_RegionAlphaMaskPass: a mask pass: the region's quads into the depth
//   buffer, then two window-sized quads tested against it (the window's
//   stencil would cost the same fills);
// - BM_PresentQuad: the program's own window-sized textured quad, for scale.
// Today's path (a plain X server) draws none of it: its cost is 0.
// Silhouettes: bench_shape_cases.h (0 shipped, 1 stripes, 2 checkerboard).
#include "bench_shape_cases.h"
#include "platform/gl.h"
#include "platform/linux/shared/gl_region_alpha.h"
#include "support/gl_test_context.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

const int WIDTH = 640, HEIGHT = 480;

// The region of the case, with a GL context to draw it in; null when either
// is not to be had (then the benchmark says so).
HRGN Prepare(benchmark::State &state)
{
    ShapeCase &c = ShapeCaseOf(state);
    if (!CreateGLTestContext(WIDTH, HEIGHT))
    {
        state.SkipWithError("no GL context");
        return 0;
    }
    HRGN region = ShapeCaseRegion(c);
    state.counters["rects"] = region ? region->count : 0;
    return region;
}

void Finish(HRGN region)
{
    DeleteObject(region);
    DestroyGLTestContext();
}

void PixelSpace(void)
{
    glViewport(0, 0, WIDTH, HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, WIDTH, HEIGHT, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void BM_RegionAlpha(benchmark::State &state)
{
    HRGN region = Prepare(state);
    if (!region)
        return;
    for (auto _ : state)
    {
        GlApplyRegionAlpha(region, WIDTH, HEIGHT);
        glFinish();
    }
    Finish(region);
}
BENCHMARK(BM_RegionAlpha)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void WindowQuad2D(void)
{
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(0, HEIGHT);
    glVertex2i(WIDTH, HEIGHT);
    glVertex2i(WIDTH, 0);
    glEnd();
}

void BM_RegionAlphaBlend(benchmark::State &state)
{
    HRGN region = Prepare(state);
    if (!region)
        return;
    PixelSpace();
    glEnableClientState(GL_VERTEX_ARRAY);
    glBlendFunc(GL_ZERO, GL_DST_ALPHA);
    for (auto _ : state)
    {
        const float *quads;
        int outside, inside;
        GlRegionAlphaQuads(region, WIDTH, HEIGHT, &quads, &outside, &inside);
        glVertexPointer(2, GL_FLOAT, 0, quads);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glColor4f(0, 0, 0, 0);
        WindowQuad2D();
        glColor4f(0, 0, 0, 1);
        glDrawArrays(GL_QUADS, 4 * outside, 4 * inside);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glEnable(GL_BLEND);
        WindowQuad2D(); // the colour times the alpha
        glDisable(GL_BLEND);
        glFinish();
    }
    Finish(region);
}
BENCHMARK(BM_RegionAlphaBlend)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A GL scissor box counts rows from the bottom.
void ClearRect(const float *quad)
{
    int left = (int)quad[0], top = (int)quad[1], right = (int)quad[4], bottom = (int)quad[5];
    glScissor(left, HEIGHT - bottom, right - left, bottom - top);
    glClear(GL_COLOR_BUFFER_BIT);
}

void BM_RegionAlphaScissoredClears(benchmark::State &state)
{
    HRGN region = Prepare(state);
    if (!region)
        return;
    glEnable(GL_SCISSOR_TEST);
    for (auto _ : state)
    {
        const float *quads;
        int outside, inside;
        GlRegionAlphaQuads(region, WIDTH, HEIGHT, &quads, &outside, &inside);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        for (int i = 0; i < outside; i++)
            ClearRect(quads + 8 * i);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        for (int i = 0; i < inside; i++)
            ClearRect(quads + 8 * (outside + i));
        glFinish();
    }
    Finish(region);
}
BENCHMARK(BM_RegionAlphaScissoredClears)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void WindowQuad(float z)
{
    glBegin(GL_QUADS);
    glVertex3f(0, 0, z);
    glVertex3f(0, HEIGHT, z);
    glVertex3f(WIDTH, HEIGHT, z);
    glVertex3f(WIDTH, 0, z);
    glEnd();
}

void BM_RegionAlphaMaskPass(benchmark::State &state)
{
    HRGN region = Prepare(state);
    if (!region)
        return;
    PixelSpace();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_DEPTH_TEST);
    for (auto _ : state)
    {
        const float *quads;
        int outside, inside;
        GlRegionAlphaQuads(region, WIDTH, HEIGHT, &quads, &outside, &inside);
        // Depth 1 everywhere, 0.5 (z = 0) on the region; z = -0.5 is 0.75.
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthFunc(GL_ALWAYS);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glVertexPointer(2, GL_FLOAT, 0, quads + 8 * outside);
        glDrawArrays(GL_QUADS, 0, 4 * inside);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LESS); // depth 0.75 passes outside only (1 there)
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glColor4f(0, 0, 0, 0);
        WindowQuad(-0.5f);
        glDepthFunc(GL_EQUAL); // the region only
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glColor4f(0, 0, 0, 1);
        WindowQuad(0);
        glDepthMask(GL_TRUE);
        glFinish();
    }
    Finish(region);
}
BENCHMARK(BM_RegionAlphaMaskPass)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The program's presentation: a window-sized quad from a rectangle texture,
// linearly filtered, as render_frame.cpp draws it.
void BM_PresentQuad(benchmark::State &state)
{
    if (!CreateGLTestContext(WIDTH, HEIGHT))
    {
        state.SkipWithError("no GL context");
        return;
    }
    std::vector<unsigned char> image((size_t)WIDTH * HEIGHT * 4, 128);
    glEnable(GL_TEXTURE_RECTANGLE_NV);
    glBindTexture(GL_TEXTURE_RECTANGLE_NV, 1);
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_RECTANGLE_NV, 0, GL_RGBA, WIDTH, HEIGHT, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.data());
    PixelSpace();
    for (auto _ : state)
    {
        glBegin(GL_QUADS);
        glTexCoord2f(0, HEIGHT);
        glVertex2f(0, 0);
        glTexCoord2f(0, 0);
        glVertex2f(0, HEIGHT);
        glTexCoord2f(WIDTH, 0);
        glVertex2f(WIDTH, HEIGHT);
        glTexCoord2f(WIDTH, HEIGHT);
        glVertex2f(WIDTH, 0);
        glEnd();
        glFinish();
    }
    DestroyGLTestContext();
}
BENCHMARK(BM_PresentQuad)->Unit(benchmark::kMicrosecond);

} // namespace
