// A window of the layer's own, dragged by the design's rule (each WM_MOUSEMOVE
// with the left button after an anchoring one moves the window by 1.5 times
// the distance, truncated; the next one anchors again) in mouse-sized device
// steps of (4, 2), through a pointer device of the seat's own: a mouse
// (relative motion) and a tablet or a virtual machine's pointer (absolute
// positions), each slow (every step taken before the next) and fast (a step
// each frame, whether the window's last move has reached the compositor or
// not). Compositors count a held button's positions from different places
// (the surface's place at the press, or its place now); whichever it is,
// every move is the rule's (6, 3) for a step, and the compositor shows the
// window where the layer says it is.
#include <gtest/gtest.h>

#include "platform/gl.h"
#include "platform/wgl.h"
#include "platform/win_region.h"
#include "platform/win_user.h"
#include "support/wayland/screen_capture.h"
#include "support/wayland/wayland_clients.h"
#include "support/window_descriptor.h"

#include <chrono>
#include <string>

namespace
{

const int WIDTH = 200, HEIGHT = 150;
const int START_X = 100, START_Y = 100;
const int STEP_X = 4, STEP_Y = 2; // a mouse-sized step; the rule makes (6, 3) of it
const int STEPS = 24;
const unsigned COLOUR = 0xCC3366; // (0.8, 0.2, 0.4) in bytes
// The layout the absolute positions are of: the test desktops' one output.
const char LAYOUT[] = "1280 1024";
const double DEADLINE = 60.0;

struct DragRecord
{
    int anchorX = -1, anchorY = -1;
    int hovers = 0; // WM_MOUSEMOVE without a button
    int held = 0;   // with the left button
    int moves = 0;
    int wrongSteps = 0; // moves other than the rule's for one or more whole steps
} drag;

// The design's drag, as the program's window procedure does it. A move of
// k whole steps is (6k, 3k); anything else is a position counted from the
// wrong place.
LRESULT CALLBACK DragProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_MOUSEMOVE)
        return DefWindowProcA(window, message, wParam, lParam);
    if (!(wParam & MK_LBUTTON))
    {
        drag.hovers++;
        drag.anchorX = drag.anchorY = -1;
        return 0;
    }
    drag.held++;
    int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);
    if (drag.anchorX == -1 || drag.anchorY == -1)
    {
        drag.anchorX = x;
        drag.anchorY = y;
        return 0;
    }
    int dx = (int)((x - drag.anchorX) * 1.5), dy = (int)((y - drag.anchorY) * 1.5);
    drag.wrongSteps += dx != 2 * dy || dx % 6 != 0;
    RECT r;
    GetWindowRect(window, &r);
    SetWindowPos(window, NULL, r.left + dx, r.top + dy, -1, -1, SWP_NOSIZE | SWP_NOZORDER);
    drag.anchorX = drag.anchorY = -1;
    drag.moves++;
    return 0;
}

bool MakeDragWindow(ProgramGLWindow *w)
{
    static ATOM atom;
    if (!atom)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DragProc;
        windowClass.hInstance = GetModuleHandleA(0);
        windowClass.lpszClassName = "WlDragTest";
        atom = RegisterClassA(&windowClass);
    }
    HWND window = CreateWindowExA(0, "WlDragTest", "", WS_POPUP, START_X, START_Y, WIDTH, HEIGHT, 0,
                                  0, GetModuleHandleA(0), 0);
    if (window)
        ShowWindow(window, SW_SHOW);
    return MakeProgramGLWindow(window, w);
}

// The messages that are in, then a picture of the whole window in the colour.
bool Frame(ProgramGLWindow *w)
{
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    glClearColor(0.8f, 0.2f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return SetWindowRgn(w->window, CreateRectRgn(0, 0, WIDTH, HEIGHT), TRUE) && SwapBuffers(w->dc);
}

// Frames until `done` or the deadline.
template <typename Done> bool FramesUntil(ProgramGLWindow *w, Done done)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    while (!done())
        if (!Frame(w) || std::chrono::steady_clock::now() > end)
            return false;
    return true;
}

RECT WindowPlace(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

// "" when the capture shows the colour over the window's whole place and
// something else in the ring of 10 pixels around it; else what it shows.
// The pointer's image (a compositor may draw one over the window, from
// (px, py)) is left out.
std::string PlaceFault(const ScreenCapture &c, const RECT &r, int px, int py)
{
    for (int y = r.top - 10; y < r.bottom + 10; y++)
        for (int x = r.left - 10; x < r.right + 10; x++)
        {
            bool pointer = x >= px - 4 && x < px + 64 && y >= py - 4 && y < py + 64;
            if (x < 0 || y < 0 || x >= c.width || y >= c.height || pointer)
                continue;
            bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            if ((CapturePixel(c, x, y) == COLOUR) != inside)
            {
                char text[96];
                snprintf(text, sizeof text, "(%d, %d) is %06x, the window at (%ld, %ld)", x, y,
                         CapturePixel(c, x, y), (long)r.left, (long)r.top);
                return text;
            }
        }
    return "";
}

std::string To(int x, int y)
{
    return "to " + std::to_string(x) + " " + std::to_string(y) + " " + LAYOUT;
}

struct DragCase
{
    const char *name;
    bool absolute; // each step a new position, as a tablet or a VM's pointer gives them
    bool slow;     // each step taken, and the window's move shown, before the next
};

// Absolute devices first: the layer learns the compositor's way from the
// first held motion after a move, and a run's first drag is where it does.
const DragCase CASES[] = {
    {"absolute positions, slow", true, true},
    {"absolute positions, fast", true, false},
    {"relative motion (a mouse), slow", false, true},
    {"relative motion (a mouse), fast", false, false},
};

void DragOnce(WaylandClient *pointer, const DragCase &c)
{
    drag = DragRecord();
    ProgramGLWindow w;
    ASSERT_TRUE(MakeDragWindow(&w));
    int x = START_X + 50, y = START_Y + 50;
    // The pointer comes onto the window once it is on the screen: put there
    // again every few frames until it has.
    int frames = 0;
    ASSERT_TRUE(FramesUntil(&w,
                            [&]
                            {
                                if (frames++ % 10 == 0 && !VirtualPointerCommand(pointer, To(x, y)))
                                    return true;
                                return drag.hovers > 0;
                            }));
    ASSERT_GT(drag.hovers, 0) << "the pointer never came";
    ASSERT_TRUE(VirtualPointerCommand(pointer, "press"));
    for (int i = 0; i < STEPS; i++)
    {
        x += STEP_X;
        y += STEP_Y;
        std::string step =
            c.absolute ? To(x, y) : "move " + std::to_string(STEP_X) + " " + std::to_string(STEP_Y);
        int heldBefore = drag.held;
        ASSERT_TRUE(VirtualPointerCommand(pointer, step));
        if (!c.slow)
        {
            ASSERT_TRUE(Frame(&w));
            continue;
        }
        ASSERT_TRUE(FramesUntil(&w, [&] { return drag.held > heldBefore; })) << "step " << i;
        // Two pictures after a move: the compositor has taken it.
        ASSERT_TRUE(Frame(&w) && Frame(&w));
    }
    ASSERT_TRUE(VirtualPointerCommand(pointer, "release"));
    ASSERT_TRUE(Frame(&w) && Frame(&w));

    RECT r = WindowPlace(w.window);
    int movedX = r.left - START_X, movedY = r.top - START_Y;
    printf("%s: moved (%d, %d) in %d moves\n", c.name, movedX, movedY, drag.moves);
    EXPECT_EQ(0, drag.wrongSteps) << "moves other than (6, 3) a step";
    if (c.slow)
    {
        // The first step anchors; each later one is the rule's (6, 3).
        EXPECT_EQ(6 * (STEPS - 1), movedX);
        EXPECT_EQ(3 * (STEPS - 1), movedY);
    }
    else
    {
        // Steps that came together are one move, and a step that came with
        // the anchor after a move moves nothing: between one step's way and
        // all but the first one's, a whole number of (6, 3).
        EXPECT_EQ(0, movedX % 6) << movedX;
        EXPECT_EQ(movedX, 2 * movedY);
        EXPECT_GE(movedX, 6);
        EXPECT_LE(movedX, 6 * (STEPS - 1));
    }
    // What the compositor shows: the window where the layer put it (KWin
    // gives grim no capture: there the layer's own place stands).
    ScreenCapture probe;
    if (!CaptureScreen(&probe))
    {
        printf("no screen capture on this desktop: the picture is not looked at\n");
        FreeProgramGLWindow(&w);
        return;
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    std::string fault = "no capture";
    while (!fault.empty() && std::chrono::steady_clock::now() < end)
    {
        ASSERT_TRUE(Frame(&w));
        ScreenCapture capture;
        if (CaptureScreen(&capture))
            fault = PlaceFault(capture, r, x, y);
    }
    EXPECT_EQ("", fault);
    FreeProgramGLWindow(&w);
}

TEST(WlDragTest, EveryStepMovesByTheRuleFromAnyDevice)
{
    if (!DesktopOffers("zwlr_layer_shell_v1", 4))
        GTEST_SKIP() << "the layer shell is older than 4 here: the layer speaks X11";
    WaylandClient pointer;
    ASSERT_TRUE(StartVirtualPointer(&pointer));
    for (const DragCase &c : CASES)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(DragOnce(&pointer, c));
    }
}

} // namespace
