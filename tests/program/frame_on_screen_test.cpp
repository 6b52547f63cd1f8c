// The program's frames as a person sees them, in the test's own process:
// after each of some hundreds of frames of the main loop, the screen inside
// the window's shape holds the offscreen target's colour image of that same
// frame, and between the frame's new shape and its swap nothing shows but the
// last picture and what lies under the window. A window that the server
// paints itself (a background colour where a new shape exposes it) fails.
#include <gtest/gtest.h>

#include "x_client.h"

#include "app/main_loop.h"
#include "display/gl_window.h"
#include "display/offscreen_target.h"
#include "platform/gl.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_window.h"
#include "render/draw_entity.h"
#include "render/entity_list.h"
#include "render/render_frame.h"
#include "scene/scene.h"
#include "support/model_release.h"

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace
{

const int WIDTH = 640;
const int HEIGHT = 480;
const int FRAMES = 300;

// The target's colour image as 0xRRGGBB, top row first as the window shows
// it. Read with the target context current; the window context after.
std::vector<unsigned> TargetImage(void)
{
    std::vector<unsigned char> rgba((size_t)WIDTH * HEIGHT * 4);
    wglMakeCurrent(g_offscreenTarget.dc, g_offscreenTarget.context);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    wglMakeCurrent(g_glWindow.dc, g_glWindow.context);
    std::vector<unsigned> rgb((size_t)WIDTH * HEIGHT);
    for (int y = 0; y < HEIGHT; y++)
        for (int x = 0; x < WIDTH; x++)
        {
            const unsigned char *p = &rgba[((size_t)(HEIGHT - 1 - y) * WIDTH + x) * 4];
            rgb[(size_t)y * WIDTH + x] = (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
        }
    return rgb;
}

// How far a channel may differ: nothing on a 24-bit screen; one step of its
// 5 or 6 bits on a 16-bit one, where the window holds fewer bits than the
// target.
int ChannelTolerance(void)
{
    Display *d = TestDisplay();
    return DefaultDepth(d, DefaultScreen(d)) >= 24 ? 0 : 255 / 31 + 1;
}

bool Near(unsigned a, unsigned b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        int difference = (int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF);
        if (abs(difference) > tolerance)
            return false;
    }
    return true;
}

// A plain window under the program's: what shows where the figure is not.
const unsigned UNDER = 0x00FF00;

struct Frame
{
    ShapeRects shape;
    std::vector<unsigned> target;
};

// What a frame's check found inside the window's shape.
struct FrameCheck
{
    long inside = 0; // shape pixels
    long wrong = 0;  // of which the screen shows something it should not
    long black = 0;  // of which pure black
    int firstX = -1; // the first wrong pixel, what it showed and should have
    int firstY = -1;
    unsigned seen = 0;
    unsigned wanted = 0;

    void Note(int x, int y, unsigned got, unsigned expected)
    {
        black += got == 0;
        if (wrong++ == 0)
        {
            firstX = x;
            firstY = y;
            seen = got;
            wanted = expected;
        }
    }
    std::string Describe(const char *when) const
    {
        char text[256];
        snprintf(text, sizeof text,
                 "%s: %ld of %ld shape pixels wrong (%ld pure black); first at (%d, %d): %06x "
                 "for %06x",
                 when, wrong, inside, black, firstX, firstY, seen, wanted);
        return text;
    }
};

// What the screen shows inside the frame's shape. After the swap (no `last`):
// this frame's target, pixel for pixel. Between the new shape and the swap:
// where the last shape was, the last picture stays; where the shape grew,
// what was there before (the window under it) until the picture comes. Never
// a colour of the window's own.
FrameCheck CheckScreen(const Frame &frame, const Frame *last, const ScreenPixels &screen,
                       int tolerance)
{
    FrameCheck check;
    for (int y = 0; y < HEIGHT; y++)
        for (int x = 0; x < WIDTH; x++)
        {
            if (!frame.shape.Contains(x, y))
                continue;
            check.inside++;
            size_t at = (size_t)y * WIDTH + x;
            unsigned wanted = frame.target[at];
            if (last)
                wanted = last->shape.Contains(x, y) ? last->target[at] : UNDER;
            if (!Near(screen.At(x, y), wanted, tolerance))
                check.Note(x, y, screen.At(x, y), wanted);
        }
    return check;
}

ScreenPixels ScreenNow(void)
{
    XSync(X11Display(), False);
    return GrabScreen(0, 0, WIDTH, HEIGHT);
}

class FrameOnScreenTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(TestDisplay(), nullptr) << "no X server";
        under = CreatePlainWindow(0, 0, WIDTH, HEIGHT, UNDER);
    }
    void TearDown() override
    {
        DestroyOffscreenTarget();
        KillGLWindow();
        DrawEntityList();
        FreeLightList();
        ReleaseModel(&g_model);
        XDestroyWindow(TestDisplay(), under);
        XSync(TestDisplay(), False);
    }
    Window under = None;
};

// Reports the first few bad frames in full and counts them all.
void Tally(const FrameCheck &check, int frame, const char *when, int *badFrames)
{
    if (check.wrong == 0)
        return;
    if ((*badFrames)++ < 5)
        ADD_FAILURE() << "frame " << frame << " " << check.Describe(when);
}

TEST_F(FrameOnScreenTest, EveryFrameReachesTheScreenAsTheTargetHoldsItAndNothingElseShows)
{
    ASSERT_EQ(CreateGLWindow(WIDTH, HEIGHT, 32), 1);
    ASSERT_EQ(LoadModel(QN_MODEL_PATH, &g_model), 1);
    Window window = X11Part(g_glWindow.window)->xid;
    int tolerance = ChannelTolerance();
    // The main loop's frame (RunFrame) in its steps, the screen looked at
    // between the render, which gives the window its new shape, and the
    // swap, which brings the picture.
    RunFrame();
    Frame last = {BoundingShape(window), TargetImage()};
    int badFrames = 0;
    long smallestShape = WIDTH * HEIGHT;
    for (int frame = 1; frame < FRAMES; frame++)
    {
        UpdateScene();
        RenderFrame();
        Frame now = {BoundingShape(window), TargetImage()};
        Tally(CheckScreen(now, &last, ScreenNow(), tolerance), frame, "before the swap",
              &badFrames);
        SwapBuffers(g_glWindow.dc);
        FrameCheck shown = CheckScreen(now, nullptr, ScreenNow(), tolerance);
        Tally(shown, frame, "after the swap", &badFrames);
        smallestShape = shown.inside < smallestShape ? shown.inside : smallestShape;
        last = now;
    }
    EXPECT_EQ(badFrames, 0) << "frames whose screen shows what it should not";
    EXPECT_GT(smallestShape, 2000) << "every frame shows a figure of some size";
}

} // namespace
