// The Wayland half's window calls inside the test's own process, on sway
// (the sanitizers watch): moves of a hidden window answered after it is
// gone, the region a window takes, and regions larger than the compositor's
// coordinates or than the socket holds as requests.
#include <gtest/gtest.h>

#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/gdi_region.h"
#include "platform/linux/wayland/wl_display.h"
#include "platform/linux/wayland/wl_entry_points.h"
#include "platform/linux/wayland/wl_window.h"
#include "platform/gl.h"
#include "platform/wgl.h"
#include "platform/win_region.h"
#include "platform/win_user.h"
#include "support/window_descriptor.h"

#include <stdio.h>

#include <chrono>
#include <vector>

namespace
{

const int WIDTH = 640, HEIGHT = 480;

HWND MakeWindow(DWORD style)
{
    static ATOM atom;
    if (!atom)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(0);
        windowClass.lpszClassName = "WlWindowCallsTest";
        atom = RegisterClassA(&windowClass);
    }
    return CreateWindowExA(0, "WlWindowCallsTest", "", WS_POPUP | style, 0, 0, WIDTH, HEIGHT, 0, 0,
                           GetModuleHandleA(0), 0);
}

void PumpMessages(void)
{
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// The compositor answers every move's sync after the window is gone: only
// the answers of a live window may be taken.
TEST(WlWindowCallsTest, MovesAnsweredAfterTheWindowWentAreDropped)
{
    HWND window = MakeWindow(0); // hidden: nothing is drawn
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(SetWindowPos(window, 0, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    ASSERT_TRUE(SetWindowPos(window, 0, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    ASSERT_TRUE(DestroyWindow(window));
    ASSERT_TRUE(WlRoundTrip()); // every answer is in
    PumpMessages();
    EXPECT_FALSE(WlDisplayLost());
}

// The window takes the region on success (the handle is dead to the caller,
// as on Win32); a refused region stays the caller's. The window frees what
// it took: its next region, and its last when it goes.
TEST(WlWindowCallsTest, TheWindowTakesTheRegionItWasGiven)
{
    int before = GdiLiveRegionCount();
    HWND window = MakeWindow(WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    HRGN first = CreateRectRgn(10, 10, 100, 100);
    ASSERT_TRUE(SetWindowRgn(window, first, TRUE));
    EXPECT_FALSE(GdiIsRegion(first)) << "the window's region is still the caller's";
    EXPECT_FALSE(DeleteObject(first));
    HRGN second = CreateRectRgn(20, 20, 200, 200);
    PlatformSetFault("SetWindowRgn", 1);
    EXPECT_FALSE(SetWindowRgn(window, second, TRUE));
    PlatformClearFaults();
    EXPECT_TRUE(GdiIsRegion(second)) << "a refused region must stay the caller's";
    ASSERT_TRUE(SetWindowRgn(window, second, TRUE));
    EXPECT_EQ(before + 1, GdiLiveRegionCount()) << "the region replaced was not freed";
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_EQ(before, GdiLiveRegionCount()) << "the window's last region was not freed";
}

// Regions that the layer must bring into the compositor's terms: one that
// spans more than an int (+-2e9: its width does not fit 32 bits), and a
// checkerboard of 1-pixel squares (20,000 rectangles, none joins another:
// 480 KB of requests), far more than the socket takes at once. Each goes
// whole to the compositor within the frames that follow, and the compositor
// keeps the connection.
TEST(WlWindowCallsTest, RegionsOfAnyExtentAndSizeKeepTheConnection)
{
    HWND window = MakeWindow(WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.cColorBits = 32;
    int format = ChoosePixelFormat(dc, &descriptor);
    ASSERT_TRUE(format && SetPixelFormat(dc, format, &descriptor));
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(context && wglMakeCurrent(dc, context));

    std::vector<POINT> points;
    std::vector<int> counts;
    for (int y = 0; y < 200; y++)
        for (int x = y % 2; x < 200; x += 2)
        {
            points.insert(points.end(), {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}});
            counts.push_back(4);
        }
    struct Case
    {
        const char *what;
        HRGN region;
    } cases[] = {
        {"+-2e9", CreateRectRgn(-2000000000, -2000000000, 2000000000, 2000000000)},
        {"a checkerboard",
         CreatePolyPolygonRgn(points.data(), counts.data(), (int)counts.size(), WINDING)},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.region, nullptr);
        ASSERT_TRUE(SetWindowRgn(window, c.region, TRUE));
        // Frames until nothing of the region is left to send.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        LinuxWindowSurface *s = WlSurfaceOf(window);
        while ((s->inputOwed || s->inputSent) && !WlDisplayLost() &&
               std::chrono::steady_clock::now() < end)
        {
            glClear(GL_COLOR_BUFFER_BIT);
            SwapBuffers(dc);
            PumpMessages();
        }
        EXPECT_FALSE(s->inputOwed || s->inputSent) << "the region never went whole";
        EXPECT_TRUE(WlRoundTrip());
        EXPECT_FALSE(WlDisplayLost()) << "the compositor ended the connection";
    }
    wglMakeCurrent(0, 0);
    wglDeleteContext(context);
    ReleaseDC(window, dc);
    DestroyWindow(window);
}

// A compositor that stops reading (its socket full, no frame callbacks, no
// buffer released) holds no swap longer than the layer's one wait (100 ms;
// a loaded machine may add to it, never a wait for ever). It ends the
// connection for the rest of this process, so it comes last.
TEST(WlWindowCallsTest, ACompositorThatStopsReadingHoldsNoSwapForLong)
{
    HWND window = MakeWindow(WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    PIXELFORMATDESCRIPTOR descriptor = ProgramWindowDescriptor();
    int format = ChoosePixelFormat(dc, &descriptor);
    ASSERT_TRUE(format && SetPixelFormat(dc, format, &descriptor));
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(context && wglMakeCurrent(dc, context));
    HRGN region = CreateRectRgn(10, 10, 300, 200);
    ASSERT_TRUE(SetWindowRgn(window, region, TRUE));
    PlatformSetFault("CompositorStopsReading", 1);
    double longest = 0;
    for (int frame = 0; frame < 30 && !WlDisplayLost(); frame++)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        auto start = std::chrono::steady_clock::now();
        SwapBuffers(dc);
        PumpMessages();
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        longest = seconds > longest ? seconds : longest;
    }
    PlatformClearFaults();
    printf("the longest swap took %.0f ms\n", longest * 1000);
    EXPECT_LT(longest, 1.0);
    wglMakeCurrent(0, 0);
    wglDeleteContext(context);
    ReleaseDC(window, dc);
    DestroyWindow(window);
}

} // namespace
