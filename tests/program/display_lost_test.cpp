// The X server goes away under the running program: the program ends its run
// as after a close request (the settings written) and exits with 0. The test
// starts an X server of its own for this, and kills only that one.
#include "own_server.h"
#include "toy_process.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{

bool HasProgramWindow(Display *display)
{
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; i++)
    {
        XClassHint hint = {};
        XWindowAttributes attributes;
        if (XGetClassHint(display, children[i], &hint))
        {
            found = hint.res_class && strcmp(hint.res_class, "Quorblenimbol") == 0 &&
                    XGetWindowAttributes(display, children[i], &attributes) &&
                    attributes.map_state == IsViewable;
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
    }
    if (children)
        XFree(children);
    return found;
}

TEST(DisplayLostTest, ProgramEndsItsRunWhenTheServerGoesAway)
{
    OwnServer server;
    ASSERT_TRUE(server.Start());
    setenv("DISPLAY", server.display.c_str(), 1);
    ToyProcess toy;
    toy.Start();

    // The test's own connection goes before the server does.
    Display *display = XOpenDisplay(server.display.c_str());
    ASSERT_NE(display, nullptr);
    bool shown = false;
    for (int i = 0; i < 1000 && !shown; i++)
    {
        shown = HasProgramWindow(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
    ASSERT_TRUE(shown) << "the program's window did not show";
    // A few frames, so that the loop runs as it always does.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    server.Kill();
    int code = -1;
    ASSERT_TRUE(toy.WaitExit(30, &code)) << "the program went on without its server";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFileBytes(toy.Folder().File("quorblenimbol.cfg")), DefaultSettingsBytes());
}

} // namespace
