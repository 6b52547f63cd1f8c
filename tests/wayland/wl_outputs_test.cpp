// Two outputs side by side on sway (the second made by the test, 1280 x 1024
// at (1280, 0) of the layout): a GL window of the layer's own, drawn as the
// program draws one, shows whole on the output its place moves onto, as on
// a second monitor on Windows; one that straddles the two is on the output
// that holds its top-left corner (a layer surface belongs to one output),
// shown there, and beyond that output's edge either cut off or shown on the
// next, as the compositor has it. grim captures the whole layout.
#include <gtest/gtest.h>

#include "platform/gl.h"
#include "platform/wgl.h"
#include "platform/win_region.h"
#include "platform/win_user.h"
#include "support/command_output.h"
#include "support/wayland/screen_capture.h"
#include "support/window_descriptor.h"

#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{

const int WIDTH = 640, HEIGHT = 480;
const int OUTPUT_WIDTH = 1280;        // each output's
const unsigned BACKGROUND = 0x305070; // with-sway.sh's
const unsigned COLOUR = 0xCC3366;     // (0.8, 0.2, 0.4) in bytes

// Two squares side by side, in window coordinates.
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

// The second output, beside the first; true once sway lists it there.
bool AddSecondOutput(void)
{
    int status = -1;
    RunCommandOutput("swaymsg create_output", &status);
    if (status != 0)
        return false;
    std::string name = RunCommandOutput(
        "swaymsg -r -t get_outputs | jq -r '.[] | select(.name != \"HEADLESS-1\") | .name'",
        &status);
    while (!name.empty() && name.back() == '\n')
        name.pop_back();
    if (status != 0 || name.empty())
        return false;
    RunCommandOutput("swaymsg output " + name +
                         " mode 1280x1024 position 1280 0 bg '#305070' solid_color",
                     &status);
    std::string x = RunCommandOutput("swaymsg -r -t get_outputs | jq -r '.[] | select(.name == \"" +
                                         name + "\") | .rect.x'",
                                     &status);
    return status == 0 && x == "1280\n";
}

// What the capture must show at (x, y) of the layout with the window at
// (left, top) on the output that starts at outputLeft; `clipped`: nothing of
// it beyond that output's edges.
unsigned Expected(int x, int y, int left, int top, int outputLeft, bool clipped)
{
    if (clipped && (x < outputLeft || x >= outputLeft + OUTPUT_WIDTH))
        return BACKGROUND;
    for (const RECT &r : SQUARES)
        if (x >= left + r.left && x < left + r.right && y >= top + r.top && y < top + r.bottom)
            return COLOUR;
    return BACKGROUND;
}

std::string PictureFault(const ScreenCapture &c, int left, int top, int outputLeft, bool clipped)
{
    if (c.width < 2 * OUTPUT_WIDTH)
        return "the capture is " + std::to_string(c.width) + " wide: one output only";
    for (int y = 0; y < top + HEIGHT + 20 && y < c.height; y++)
        for (int x = 0; x < c.width; x++)
        {
            unsigned want = Expected(x, y, left, top, outputLeft, clipped);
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

TEST(WlOutputsTest, AWindowShowsOnTheOutputItsPlaceMovesOnto)
{
    ASSERT_TRUE(AddSecondOutput());
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "WlOutputsTest";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = CreateWindowExA(0, "WlOutputsTest", "", WS_POPUP | WS_VISIBLE, 0, 0, WIDTH,
                                  HEIGHT, 0, 0, 0, 0);
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    PIXELFORMATDESCRIPTOR descriptor = ProgramWindowDescriptor();
    int format = ChoosePixelFormat(dc, &descriptor);
    ASSERT_TRUE(format && SetPixelFormat(dc, format, &descriptor));
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(context && wglMakeCurrent(dc, context));

    struct Case
    {
        const char *what;
        int left, top;  // the window's place on the desktop
        int outputLeft; // the output that must show it
    } cases[] = {
        {"at the start, on the first output", 0, 0, 0},
        {"moved onto the second output", 1400, 100, OUTPUT_WIDTH},
        {"straddling, its top-left on the first", 1000, 100, 0},
        {"its top-left just past the edge", 1300, 50, OUTPUT_WIDTH},
        {"back on the first", 100, 200, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SetWindowPos(window, 0, c.left, c.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
        RECT rect;
        ASSERT_TRUE(GetWindowRect(window, &rect));
        EXPECT_EQ(c.left, rect.left);
        // The compositor shows a picture a frame or two after it came.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::string fault = "no capture";
        while (!fault.empty() && std::chrono::steady_clock::now() < end)
        {
            glClearColor(0.8f, 0.2f, 0.4f, 0.5f);
            glClear(GL_COLOR_BUFFER_BIT);
            ASSERT_TRUE(SetWindowRgn(window, Squares(), TRUE));
            SwapBuffers(dc);
            MSG msg;
            while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            ScreenCapture capture;
            if (!CaptureScreen(&capture))
                continue;
            // The part beyond the output's edge: cut off (sway 1.7) or
            // shown whole on the next output (wlroots' scene graph, sway
            // 1.10), never anything between.
            std::string clipped = PictureFault(capture, c.left, c.top, c.outputLeft, true);
            std::string whole = PictureFault(capture, c.left, c.top, c.outputLeft, false);
            fault = clipped.empty() || whole.empty() ? "" : clipped + "; whole: " + whole;
        }
        EXPECT_EQ("", fault);
    }
    wglMakeCurrent(0, 0);
    wglDeleteContext(context);
    DestroyWindow(window);
}

} // namespace
