// The Linux layer's choice of window system, seen from outside on an X
// display: a WAYLAND_DISPLAY that names no compositor (a stale variable, a
// compositor that went away) leaves the toy on X11, where its shaped window
// appears and Esc ends the run as usual. (On sway, program_wayland_test shows
// the other side: no DISPLAY, and the toy runs natively.)
#include <gtest/gtest.h>
#include "toy_process.h"
#include "x_client.h"
#include <X11/keysym.h>
#include <stdlib.h>

TEST(WindowSystemChoiceTest, NoCompositorBehindWaylandDisplayKeepsTheToyOnX11)
{
    // The child inherits the variable; the runtime folder is a real one
    // without the socket, so the connection fails as it would on a desktop.
    ASSERT_EQ(0, setenv("WAYLAND_DISPLAY", "qn-no-such-compositor", 1));
    ASSERT_EQ(0, setenv("XDG_RUNTIME_DIR", "/tmp", 0));
    ToyProcess toy;
    toy.Start();
    Window window = WaitForWindowOfClass("Quorblenimbol", 60.0);
    ASSERT_NE(0u, window) << "no X window: the toy did not fall back to X11";
    EXPECT_TRUE(WaitForOwnShape(window, 60.0)) << "the window never took the figure's shape";
    FakeKeyTap(XK_Escape);
    int code = -1;
    ASSERT_TRUE(toy.WaitExit(60.0, &code));
    EXPECT_EQ(0, code);
}
