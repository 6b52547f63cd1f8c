// The keyboard and the owner's box as Windows gives them, with a window of
// the layer's own made and shown as the program makes and shows its own
// (ShowWindow, SetForegroundWindow, SetFocus), and another program beside
// it (qn-click-target, maximized): the window has the keys from its start
// until the other program is clicked, a click on the window takes them
// back, and once its message box closed they are the window's again. While
// the box is up it shows whole above the window, with no pixel of the
// window over it.
#include <gtest/gtest.h>

#include "platform/gl.h"
#include "platform/wgl.h"
#include "platform/win_region.h"
#include "platform/win_user.h"
#include "support/wayland/screen_capture.h"
#include "support/wayland/wayland_clients.h"
#include "support/window_descriptor.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace
{

const int WIDTH = 1280, HEIGHT = 1024; // the whole output: the box opens over it somewhere
const RECT FIGURE = {0, 0, 300, 200};  // the window's region, as the figure is the toy's
const unsigned COLOUR = 0xCC3366;
const unsigned BOX_FACE = 0xD4D4D4; // the box's grey
const unsigned TARGET = 0x20A040;   // the other program's window
const double DEADLINE = 60.0;

int keysHeard; // WM_KEYDOWN of 'A' the window had

LRESULT CALLBACK KeyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && wParam == 'A')
        keysHeard++;
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow(void)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = KeyProc;
    windowClass.hInstance = GetModuleHandleA(0);
    windowClass.lpszClassName = "WlFocusTest";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "WlFocusTest", "", WS_POPUP, 0, 0, WIDTH, HEIGHT, 0, 0,
                           GetModuleHandleA(0), 0);
}

bool Frame(ProgramGLWindow *w, const RECT &region)
{
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    glClearColor(0.8f, 0.2f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    HRGN r = CreateRectRgn(region.left, region.top, region.right, region.bottom);
    return SetWindowRgn(w->window, r, TRUE) && SwapBuffers(w->dc);
}

enum Owner
{
    NOBODY,
    THE_WINDOW,
    THE_OTHER
};

const char *OwnerName(Owner o)
{
    return o == THE_WINDOW ? "the window" : o == THE_OTHER ? "the other program" : "nobody";
}

// The keys are typed with wtype's virtual keyboard; KWin offers none, and
// there its fake input (the pointer client's) types them.
WaylandClient *fakeKeys; // null where wtype types

bool Type(const char *wtypeKey, int evdevKey)
{
    if (!fakeKeys)
        return system((std::string("wtype -k ") + wtypeKey).c_str()) == 0;
    return VirtualPointerCommand(fakeKeys, "key " + std::to_string(evdevKey));
}

// Types 'a' as a person does and tells who had it: the compositor gives a
// key to one client, and the window or the other program says so.
Owner WhoHasTheKeys(ProgramGLWindow *w, WaylandClient *other)
{
    int before = keysHeard;
    if (!Type("a", 30))
        return NOBODY;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(10.0);
    std::string line;
    while (std::chrono::steady_clock::now() < end)
    {
        if (!Frame(w, FIGURE))
            return NOBODY;
        if (keysHeard > before)
            return THE_WINDOW;
        // wtype's keyboard has a keymap of its own: any key is the one typed.
        if (other->WaitForLine("key ", 0.05, &line))
            return THE_OTHER;
    }
    return NOBODY;
}

bool ClickAt(WaylandClient *pointer, int x, int y)
{
    return VirtualPointerCommand(pointer, "to " + std::to_string(x) + " " + std::to_string(y) +
                                              " 1280 1024") &&
           VirtualPointerCommand(pointer, "press") && VirtualPointerCommand(pointer, "release");
}

// What a capture shows of the box: its grey's bounding box, the window's
// colour inside it, and the box's ink (text and button) there.
struct BoxLook
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long face = 0, ink = 0, colour = 0;
};

BoxLook LookAtBox(const ScreenCapture &c)
{
    BoxLook b;
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++)
            if (CapturePixel(c, x, y) == BOX_FACE)
            {
                b.face++;
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    for (int y = b.top; y < b.bottom; y++)
        for (int x = b.left; x < b.right; x++)
        {
            unsigned p = CapturePixel(c, x, y);
            b.ink += p == 0x000000;
            b.colour += p == COLOUR;
        }
    return b;
}

// Shows the window's box, covering the whole output with the window first;
// while it is up a capture must show it whole, then Return closes it.
void ShowBoxOverTheWindow(ProgramGLWindow *w)
{
    const RECT whole = {0, 0, WIDTH, HEIGHT};
    ASSERT_TRUE(Frame(w, whole) && Frame(w, whole) && Frame(w, whole));
    std::atomic<bool> closed(false);
    BoxLook seen;
    bool shown = false;
    // KWin gives grim no capture: there the box is only closed.
    ScreenCapture probe;
    bool canLook = CaptureScreen(&probe);
    // Looks until a capture shows the box whole (or the deadline passed:
    // the test fails, and the box is closed all the same), then types
    // Return until it has closed.
    std::thread closer(
        [&]
        {
            auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
            auto giveUp = end + std::chrono::duration<double>(DEADLINE);
            while (!closed && std::chrono::steady_clock::now() < giveUp)
            {
                bool looking = canLook && !shown && std::chrono::steady_clock::now() < end;
                ScreenCapture capture;
                if (looking && CaptureScreen(&capture))
                {
                    seen = LookAtBox(capture);
                    // The smallest box is 150 wide and 70 high.
                    shown = seen.face > 150 * 40 && seen.colour == 0;
                }
                if (!looking && !Type("Return", 28))
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    EXPECT_EQ(IDOK, MessageBoxA(w->window, "The depth image was written.", "Error", MB_OK));
    closed = true;
    closer.join();
    if (!canLook)
    {
        printf("no screen capture on this desktop: the box is not looked at\n");
        return;
    }
    EXPECT_TRUE(shown) << "no capture showed the box whole above the window: " << seen.face
                       << " grey pixels, " << seen.colour << " of the window's colour among them";
    EXPECT_GT(seen.ink, 50) << "the box's text did not show";
    // And once it closed the window shows again, whole.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    long missing = -1;
    while (missing != 0 && std::chrono::steady_clock::now() < end)
    {
        ASSERT_TRUE(Frame(w, whole));
        ScreenCapture capture;
        if (!CaptureScreen(&capture))
            continue;
        missing = 0;
        // The window is at (1, 1) by now; the pointer's image is left out.
        for (int y = 8; y < HEIGHT; y += 8)
            for (int x = 8; x < WIDTH; x += 8)
            {
                bool pointer = x >= 140 && x < 220 && y >= 90 && y < 170;
                missing += !pointer && CapturePixel(capture, x, y) != COLOUR;
            }
    }
    EXPECT_EQ(0, missing) << "the window did not show whole again after its box";
}

TEST(WlFocusTest, KeysGoWhereWindowsGivesThemAndTheBoxShowsAboveItsOwner)
{
    if (!DesktopOffers("zwlr_layer_shell_v1", 4))
        GTEST_SKIP() << "the layer shell is older than 4 here: the layer speaks X11";
    WaylandClient keyboard, pointer, other;
    ASSERT_TRUE(StartVirtualPointer(&pointer));
    if (DesktopOffers("zwp_virtual_keyboard_manager_v1"))
        ASSERT_TRUE(StartHeldKeyboard(&keyboard));
    else
        fakeKeys = &pointer;
    ASSERT_TRUE(StartClickTarget(&other, TARGET, nullptr, nullptr));
    // The pointer rests on the other program, away from the window.
    ASSERT_TRUE(VirtualPointerCommand(&pointer, "to 1000 900 1280 1024"));

    ProgramGLWindow w;
    HWND window = MakeWindow();
    ASSERT_TRUE(window);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
    ASSERT_TRUE(MakeProgramGLWindow(window, &w));
    ASSERT_TRUE(Frame(&w, FIGURE) && Frame(&w, FIGURE));

    struct Stage
    {
        const char *name;
        Owner expected;
        Owner got;
    } stages[] = {{"at its start", THE_WINDOW, NOBODY},
                  {"after a click on the other program", THE_OTHER, NOBODY},
                  {"after the window moved", THE_OTHER, NOBODY},
                  {"after a click on the window", THE_WINDOW, NOBODY},
                  {"after its box closed", THE_WINDOW, NOBODY}};
    // Each stage is told as it is measured: a later one may not end.
    int next = 0;
    auto measure = [&]
    {
        // A person types a while after: the window has had what the
        // compositor told it, and the compositor its answer.
        for (int i = 0; i < 3; i++)
            ASSERT_TRUE(Frame(&w, FIGURE));
        stages[next].got = WhoHasTheKeys(&w, &other);
        printf("keys %s: %s\n", stages[next].name, OwnerName(stages[next].got));
        fflush(stdout);
        next++;
    };
    measure();
    ASSERT_TRUE(ClickAt(&pointer, 1000, 900));
    measure();
    // sway 1.7 gives an on-demand layer surface the keys at a commit of its
    // layer state: a move must not take them from the program clicked.
    SetWindowPos(window, NULL, 1, 1, -1, -1, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(Frame(&w, FIGURE) && Frame(&w, FIGURE));
    measure();
    ASSERT_TRUE(ClickAt(&pointer, 150, 100));
    measure();
    ASSERT_NO_FATAL_FAILURE(ShowBoxOverTheWindow(&w));
    measure();
    for (const Stage &s : stages)
        EXPECT_EQ(OwnerName(s.expected), std::string(OwnerName(s.got))) << s.name;
    FreeProgramGLWindow(&w);
}

} // namespace
