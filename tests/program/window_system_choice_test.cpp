// The Linux layer's choice of window system, seen from outside on an X
// display: a WAYLAND_DISPLAY that names no compositor (a stale variable, a
// compositor that went away) or one that never answers (hung at its start)
// leaves the toy on X11, where its shaped window appears and Esc ends the
// run as usual. (On sway, program_wayland_test shows the other side: no
// DISPLAY, and the toy runs natively.)
#include <gtest/gtest.h>
#include "support/temp_folder.h"
#include "toy_process.h"
#include "x_client.h"
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>

// A socket in `folder` that takes connections and never answers them.
static int ListenSilently(const TempFolder &folder, const char *name)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    snprintf(address.sun_path, sizeof address.sun_path, "%s", folder.File(name).c_str());
    if (fd < 0 || bind(fd, (sockaddr *)&address, sizeof address) != 0 || listen(fd, 16) != 0)
        return -1;
    return fd;
}

TEST(WindowSystemChoiceTest, NoCompositorBehindWaylandDisplayKeepsTheToyOnX11)
{
    // The runtime folder is a real one; the child inherits the variables.
    TempFolder runtime;
    int silent = ListenSilently(runtime, "qn-silent");
    ASSERT_GE(silent, 0);
    ASSERT_EQ(0, setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1));
    struct Case
    {
        const char *what;
        const char *waylandDisplay;
    } cases[] = {
        {"no socket of that name", "qn-no-such-compositor"},
        {"a compositor that never answers", "qn-silent"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, setenv("WAYLAND_DISPLAY", c.waylandDisplay, 1));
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
    close(silent);
}
