// The window's shape does not depend on how the layer backs the offscreen
// target: the shipped model through the program's own frame at many frame
// times, each frame drawn twice, once with the pbuffer behind a framebuffer
// (float depth, no copy) and once as a GLX pbuffer whose colour is copied
// (fault "PbufferFramebuffer", 24-bit depth). Frame by frame the window's
// region, as the X server holds it, and its picture must be the same, but for
// the edge pixels described below.
#include <gtest/gtest.h> // before Xlib, whose None and Bool are macros

#include "display/gl_window.h"
#include "display/offscreen_target.h"
#include "display/window_shape.h"
#include "platform/gl.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/x11/glx_pbuffer.h"
#include "platform/linux/x11/x11_window.h"
#include "render/render_frame.h"
#include "scene/scene.h"
#include "support/model_release.h"
#include "support/region_rects.h"
#include "support/shape_window.h"

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

namespace
{

const int W = 640;
const int H = 480;
const int FRAMES = 120;

uint32_t FrameTime(int frame)
{
    return 20000u + 113u * (uint32_t)frame; // 13.5 s of the animation, off the beat of its swings
}

struct Frame
{
    bool framebuffer; // the target was backed by a framebuffer
    std::vector<RECT> shape;
    std::vector<unsigned char> picture;
    std::vector<float> depth;
};

// The program's window as the shape helpers see a window.
std::vector<RECT> ServerShape(void)
{
    ShapeTestWindow view = {};
    view.part.display = X11Part(g_glWindow.window)->display;
    view.part.xid = X11Part(g_glWindow.window)->xid;
    view.record.systemPart = &view.part;
    return WindowShapeRects(&view);
}

// The frame at `time` on a target made anew with `fault` set or not.
Frame DrawFrame(uint32_t time, const char *fault)
{
    PlatformSetFault(fault, 1);
    int made = CreateOffscreenTarget();
    PlatformClearFaults();
    EXPECT_EQ(made, 1);
    Frame frame;
    frame.framebuffer = made && GlxPbufferOf(g_offscreenTarget.pbuffer)->framebuffer != nullptr;
    UpdateSceneAt(time);
    RenderFrame();
    frame.shape = ServerShape();
    frame.picture.resize(W * H * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, frame.picture.data());
    frame.depth.assign(g_windowShape.depth, g_windowShape.depth + W * H);
    return frame;
}

int StrayDepths(const std::vector<float> &depth)
{
    int stray = 0;
    for (float d : depth)
    {
        uint32_t bits;
        memcpy(&bits, &d, sizeof bits);
        stray += d >= 1.0f && bits != 0x3F800000u;
    }
    return stray;
}

int DifferingPixels(const Frame &a, const Frame &b)
{
    int differing = 0;
    for (size_t p = 0; p < a.picture.size(); p += 4)
        differing += memcmp(&a.picture[p], &b.picture[p], 4) != 0;
    return differing;
}

bool Empty(const Frame &frame, int x, int y)
{
    return frame.depth[(size_t)y * W + x] >= 1.0f;
}

// On the silhouette's edge: a neighbour of the other class.
bool OnEdge(const Frame &frame, int x, int y)
{
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
        {
            int nx = x + dx, ny = y + dy;
            if (nx >= 0 && nx < W && ny >= 0 && ny < H &&
                Empty(frame, nx, ny) != Empty(frame, x, y))
                return true;
        }
    return false;
}

struct ClassDifference
{
    int pixels = 0;  // drawn on one path, empty on the other
    int offEdge = 0; // of which not on the silhouette's edge on both paths
};

ClassDifference CompareClasses(const Frame &a, const Frame &b)
{
    ClassDifference d;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            if (Empty(a, x, y) != Empty(b, x, y))
            {
                d.pixels++;
                d.offEdge += !OnEdge(a, x, y) || !OnEdge(b, x, y);
            }
    return d;
}

} // namespace

// The two paths rasterise the same triangles, but a framebuffer's rows run
// bottom-up and a GLX drawable's top-down, so a pixel whose centre falls
// exactly on a triangle's edge may go either way (GL allows both): on the
// shipped model a handful of edge pixels in a few frames. Anything else, a
// stale or misplaced image, a depth that reads other than as drawn, shows as
// far more.
TEST(FrameShapePathsTest, RegionIsTheSameFrameByFrameOnBothPaths)
{
    ASSERT_TRUE(LoadModel("nimbol.3ds", &g_model));
    ResetWindowShape();
    ASSERT_EQ(CreateGLWindow(W, H, 32), 1);
    int shaped = 0, framesWithTies = 0;
    for (int i = 0; i < FRAMES; i++)
    {
        SCOPED_TRACE("frame time " + std::to_string(FrameTime(i)));
        Frame now = DrawFrame(FrameTime(i), "none");
        Frame before = DrawFrame(FrameTime(i), "PbufferFramebuffer");
        ASSERT_TRUE(now.framebuffer);
        ASSERT_FALSE(before.framebuffer);
        EXPECT_EQ(StrayDepths(now.depth), 0) << "empty pixels read exactly 1.0f";
        EXPECT_EQ(StrayDepths(before.depth), 0);
        ClassDifference ties = CompareClasses(now, before);
        EXPECT_EQ(ties.offEdge, 0);
        EXPECT_LE(ties.pixels, 4);
        if (ties.pixels == 0)
        {
            EXPECT_EQ(DescribeRects(now.shape), DescribeRects(before.shape));
        }
        framesWithTies += ties.pixels > 0;
        EXPECT_LE(DifferingPixels(now, before), 16) << "window pixels";
        shaped += now.shape.size() > 10;
    }
    DestroyOffscreenTarget();
    KillGLWindow();
    ResetWindowShape();
    ReleaseModel(&g_model);
    EXPECT_LE(framesWithTies, FRAMES / 20);
    EXPECT_GT(shaped, FRAMES / 2) << "the figure was in view";
}
