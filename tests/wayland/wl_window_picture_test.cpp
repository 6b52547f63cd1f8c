// A GL window of the layer's own on sway, drawn as the program draws one
// (the whole buffer in a colour with alpha one half, a region, the swap):
// the compositor's capture shows the colour, opaque, exactly inside the
// region and what lies beneath everywhere else, for both ways the layer
// presents a picture: buffers of its own (the renderer here is software)
// and, with fault "ShmFrames", the GL pass with EGL's own swap (a GPU's).
#include <gtest/gtest.h>

#include "platform/gl.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/wgl.h"
#include "platform/win_region.h"
#include "platform/win_user.h"
#include "support/wayland/screen_capture.h"
#include "support/window_descriptor.h"

#include <chrono>
#include <string>
#include <vector>

namespace
{

const int WIDTH = 640, HEIGHT = 480;
const unsigned BACKGROUND = 0x305070; // with-sway.sh's
const unsigned COLOUR = 0xCC3366;     // (0.8, 0.2, 0.4) in bytes

// Two squares side by side: a band with a gap, and rows of one square only.
const RECT SQUARES[] = {{100, 50, 300, 200}, {400, 100, 500, 300}};

HRGN Squares(void)
{
    std::vector<POINT> points;
    std::vector<int> counts;
    for (const RECT &r : SQUARES)
    {
        points.insert(points.end(),
                      {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
        counts.push_back(4);
    }
    return CreatePolyPolygonRgn(points.data(), counts.data(), (int)counts.size(), WINDING);
}

bool InSquares(int x, int y)
{
    for (const RECT &r : SQUARES)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

typedef ProgramGLWindow GLWindow;

bool MakeGLWindow(GLWindow *w)
{
    static ATOM atom;
    if (!atom)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(0);
        windowClass.lpszClassName = "WlWindowPictureTest";
        atom = RegisterClassA(&windowClass);
    }
    HWND window = CreateWindowExA(0, "WlWindowPictureTest", "", WS_POPUP, 0, 0, WIDTH, HEIGHT, 0, 0,
                                  GetModuleHandleA(0), 0);
    if (window)
        ShowWindow(window, SW_SHOW);
    return MakeProgramGLWindow(window, w);
}

void FreeGLWindow(GLWindow *w)
{
    FreeProgramGLWindow(w);
}

bool DrawFrame(GLWindow *w)
{
    glClearColor(0.8f, 0.2f, 0.4f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    return SetWindowRgn(w->window, Squares(), TRUE) && SwapBuffers(w->dc);
}

// "" when the capture shows the colour exactly in the squares and the
// background elsewhere in and around the window; else the first pixel
// that does not.
std::string PictureFault(const ScreenCapture &c)
{
    for (int y = 0; y < HEIGHT + 20; y++)
        for (int x = 0; x < WIDTH + 20; x++)
        {
            unsigned want = InSquares(x, y) ? COLOUR : BACKGROUND;
            unsigned got = CapturePixel(c, x, y);
            if (got != want)
            {
                char text[96];
                snprintf(text, sizeof text, "(%d, %d) is %06x, not %06x", x, y, got, want);
                return text;
            }
        }
    return "";
}

struct Way
{
    const char *name;
    int glPass; // the fault that turns the layer's own buffers off
};

const Way WAYS[] = {{"the layer's own buffers", 0}, {"the GL pass and EGL's swap", 1}};

TEST(WlWindowPictureTest, TheRegionShowsOpaqueAndNothingElseOfTheWindow)
{
    for (const Way &way : WAYS)
    {
        SCOPED_TRACE(way.name);
        PlatformSetFault("ShmFrames", way.glPass);
        GLWindow w;
        ASSERT_TRUE(MakeGLWindow(&w));
        // Pixel state of the program's that would change what the layer
        // reads back or draws, if it took it.
        glPixelTransferf(GL_RED_BIAS, 0.5f);
        glPixelStorei(GL_PACK_ROW_LENGTH, 7);
        glPixelStorei(GL_PACK_ALIGNMENT, 8);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
        // The compositor shows a picture a frame or two after it came.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::string fault = "no capture";
        while (!fault.empty() && std::chrono::steady_clock::now() < end)
        {
            ASSERT_TRUE(DrawFrame(&w));
            ScreenCapture capture;
            if (CaptureScreen(&capture))
                fault = PictureFault(capture);
        }
        EXPECT_EQ("", fault);
        FreeGLWindow(&w);
    }
    PlatformClearFaults();
}

// Hidden and shown again after it moved (labwc answers a move with a
// configure, and another as the surface unmaps): the window shows its
// picture again, and the connection stands.
TEST(WlWindowPictureTest, AWindowHiddenAndShownAgainShowsItsPicture)
{
    GLWindow w;
    ASSERT_TRUE(MakeGLWindow(&w));
    ASSERT_TRUE(DrawFrame(&w) && DrawFrame(&w));
    SetWindowPos(w.window, NULL, 5, 5, -1, -1, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(w.window, NULL, 0, 0, -1, -1, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(DrawFrame(&w));
    ShowWindow(w.window, SW_HIDE);
    ShowWindow(w.window, SW_SHOW);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string fault = "no capture";
    while (!fault.empty() && std::chrono::steady_clock::now() < end)
    {
        ASSERT_TRUE(DrawFrame(&w)) << "the connection ended";
        ScreenCapture capture;
        if (CaptureScreen(&capture))
            fault = PictureFault(capture);
    }
    EXPECT_EQ("", fault);
    FreeGLWindow(&w);
}

} // namespace
