// What the region's alpha costs a frame at 640 x 480 (on XWayland and on
// Wayland, before each swap), on a real GL (llvmpipe through EGL, Mesa's own
// thread count unless LP_NUM_THREADS says), each iteration finished with
// glFinish so that the rasteriser's work counts, in CPU time of the whole
// process (the rasteriser's threads too):
// - BM_RegionAlpha: the layer's step (a mask of the region's bounding box
//   drawn as alpha and blended, flat quads around the box);
// - BM_RegionAlphaQuads: the complement's quads in transparent black, then
//   the region's quads in alpha, from one vertex array;
// - BM_RegionAlphaBlend: alpha cleared by a window-sized quad, the region's
//   quads in alpha, then a window-sized quad multiplying the colour by it;
// - BM_RegionAlphaScissoredClears: the same rectangles as one scissored
//   glClear each;
// - BM_RegionAlphaMaskPass: a mask pass: the region's quads into the depth
//   buffer, then two window-sized quads tested against it (the window's
//   stencil would cost the same fills);
// - BM_RegionAlphaTextureMask: the whole window's mask uploaded into a
//   texture of the context's own and blended by one window-sized quad;
// - BM_PresentQuad: the program's own window-sized textured quad, for scale.
// A plain X server's path draws none of it: its cost is 0.
// Silhouettes: bench_shape_cases.h (0 shipped, 1 stripes, 2 checkerboard).
#include "bench_region_quads.h"
#include "bench_shape_cases.h"
#include "platform/gl.h"
#include "platform/linux/shared/gl_region_alpha.h"
#include "support/gl_test_context.h"

#include <benchmark/benchmark.h>

#include <string.h>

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
BENCHMARK(BM_RegionAlpha)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

void BM_RegionAlphaQuads(benchmark::State &state)
{
    HRGN region = Prepare(state);
    if (!region)
        return;
    PixelSpace();
    glEnableClientState(GL_VERTEX_ARRAY);
    RegionQuads quads;
    for (auto _ : state)
    {
        BuildRegionQuads(region, WIDTH, HEIGHT, &quads);
        glVertexPointer(2, GL_FLOAT, 0, quads.vertices.data());
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glColor4f(0, 0, 0, 0);
        glDrawArrays(GL_QUADS, 0, 4 * quads.outside);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glColor4f(0, 0, 0, 1);
        glDrawArrays(GL_QUADS, 4 * quads.outside, 4 * quads.inside);
        glFinish();
    }
    Finish(region);
}
BENCHMARK(BM_RegionAlphaQuads)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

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
    RegionQuads quads;
    for (auto _ : state)
    {
        BuildRegionQuads(region, WIDTH, HEIGHT, &quads);
        glVertexPointer(2, GL_FLOAT, 0, quads.vertices.data());
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glColor4f(0, 0, 0, 0);
        WindowQuad2D();
        glColor4f(0, 0, 0, 1);
        glDrawArrays(GL_QUADS, 4 * quads.outside, 4 * quads.inside);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glEnable(GL_BLEND);
        WindowQuad2D(); // the colour times the alpha
        glDisable(GL_BLEND);
        glFinish();
    }
    Finish(region);
}
BENCHMARK(BM_RegionAlphaBlend)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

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
    RegionQuads quads;
    for (auto _ : state)
    {
        BuildRegionQuads(region, WIDTH, HEIGHT, &quads);
        const float *v = quads.vertices.data();
        int outside = quads.outside, inside = quads.inside;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        for (int i = 0; i < outside; i++)
            ClearRect(v + 8 * i);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        for (int i = 0; i < inside; i++)
            ClearRect(v + 8 * (outside + i));
        glFinish();
    }
    Finish(region);
}
BENCHMARK(BM_RegionAlphaScissoredClears)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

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
    RegionQuads quads;
    for (auto _ : state)
    {
        BuildRegionQuads(region, WIDTH, HEIGHT, &quads);
        const float *v = quads.vertices.data();
        int outside = quads.outside, inside = quads.inside;
        // Depth 1 everywhere, 0.5 (z = 0) on the region; z = -0.5 is 0.75.
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthFunc(GL_ALWAYS);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glVertexPointer(2, GL_FLOAT, 0, v + 8 * outside);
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
BENCHMARK(BM_RegionAlphaMaskPass)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

// The region as an alpha mask, bottom row first (GL's order).
void BuildWindowMask(HRGN region, std::vector<unsigned char> *mask)
{
    mask->assign((size_t)WIDTH * HEIGHT, 0);
    for (int i = 0; i < region->count; i++)
    {
        const RECT &r = region->rects[i];
        for (long y = r.top; y < r.bottom && y < HEIGHT; y++)
            memset(mask->data() + (size_t)(HEIGHT - 1 - y) * WIDTH + r.left, 255,
                   (size_t)(r.right - r.left));
    }
}

void BM_RegionAlphaTextureMask(benchmark::State &state)
{
    HRGN region = Prepare(state);
    if (!region)
        return;
    PixelSpace();
    std::vector<unsigned char> mask;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 1024, 512, 0, GL_ALPHA, GL_UNSIGNED_BYTE, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA); // as the step blends
    for (auto _ : state)
    {
        BuildWindowMask(region, &mask);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, WIDTH, HEIGHT, GL_ALPHA, GL_UNSIGNED_BYTE,
                        mask.data());
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        float s = WIDTH / 1024.0f, t = HEIGHT / 512.0f;
        glBegin(GL_QUADS);
        glTexCoord2f(0, t);
        glVertex2f(0, 0);
        glTexCoord2f(0, 0);
        glVertex2f(0, HEIGHT);
        glTexCoord2f(s, 0);
        glVertex2f(WIDTH, HEIGHT);
        glTexCoord2f(s, t);
        glVertex2f(WIDTH, 0);
        glEnd();
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glFinish();
    }
    glDeleteTextures(1, &texture);
    Finish(region);
}
BENCHMARK(BM_RegionAlphaTextureMask)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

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
BENCHMARK(BM_PresentQuad)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
