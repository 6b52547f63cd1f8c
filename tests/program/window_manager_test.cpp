// The real program under real window managers, as a user finds it there:
// what each manager offers to do with the window (_NET_WM_ALLOWED_ACTIONS),
// where it puts it, that a request to maximise it leaves its size alone, and
// that closing it from the manager ends the program with 0. The manager is
// chosen by the test's name; CTest runs one test per manager.
#include <gtest/gtest.h>

#include "toy_process.h"
#include "window_manager.h"
#include "x_client.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{

const char *const CLASS_NAME = "Quorblenimbol";

std::string AtomName(Atom atom)
{
    char *name = XGetAtomName(TestDisplay(), atom);
    std::string text = name ? name : "?";
    if (name)
        XFree(name);
    return text;
}

// The actions the manager offers, without their common prefix.
std::vector<std::string> AllowedActions(Window window)
{
    std::vector<std::string> actions;
    for (long atom : LongProperty(window, "_NET_WM_ALLOWED_ACTIONS"))
    {
        std::string name = AtomName((Atom)atom);
        const std::string prefix = "_NET_WM_ACTION_";
        actions.push_back(name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size())
                                                                      : name);
    }
    std::sort(actions.begin(), actions.end());
    return actions;
}

// What a taskbar or a keyboard shortcut sends to change a window's state.
void AskForStates(Window window, const char *first, const char *second)
{
    Display *d = TestDisplay();
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // add
    event.xclient.data.l[1] = (long)XInternAtom(d, first, False);
    event.xclient.data.l[2] = second ? (long)XInternAtom(d, second, False) : 0;
    event.xclient.data.l[3] = 1; // from an application
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(d, False);
}

class WindowManagerTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P(WindowManagerTest, OffersNeitherResizeNorMaximiseAndKeepsTheSize)
{
    ASSERT_NE(TestDisplay(), nullptr) << "no X server";
    WindowManager manager(GetParam());
    ASSERT_TRUE(manager.Ready()) << GetParam() << " did not start";
    ToyProcess toy;
    toy.Start();
    Window window = None;
    ASSERT_TRUE((window = WaitForWindowOfClass(CLASS_NAME, 10)) != None)
        << "no window of class " << CLASS_NAME;
    ASSERT_TRUE(WaitFor([&] { return !AllowedActions(window).empty(); }, 5))
        << GetParam() << " names no allowed actions";
    std::vector<std::string> actions = AllowedActions(window);
    std::string offered;
    for (const std::string &action : actions)
        offered += " " + action;
    for (const char *refused : {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"})
        EXPECT_EQ(std::count(actions.begin(), actions.end(), refused), 0)
            << GetParam() << " offers " << refused << ":" << offered;
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "CLOSE"), 1) << offered;

    WindowPlace place = PlaceOf(window);
    AskForStates(window, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    WindowPlace after = PlaceOf(window);
    EXPECT_EQ(after.width, 640) << "maximised by " << GetParam();
    EXPECT_EQ(after.height, 480) << "maximised by " << GetParam();
    // Full screen is the manager's own offer, beyond what the hints say; what
    // it does is reported, not required.
    AskForStates(window, "_NET_WM_STATE_FULLSCREEN", nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    WindowPlace full = PlaceOf(window);
    printf("%s offers:%s; places the window at (%d, %d); asked for full screen: %d x %d\n",
           GetParam(), offered.c_str(), place.x, place.y, full.width, full.height);
    RecordProperty("offered", offered);

    SendDeleteWindow(window);
    int code = -1;
    ASSERT_TRUE(toy.WaitExit(10, &code)) << "still running after the manager's close";
    EXPECT_EQ(code, 0);
}

INSTANTIATE_TEST_SUITE_P(Managers, WindowManagerTest,
                         ::testing::Values("icewm", "openbox", "xfwm4"),
                         [](const testing::TestParamInfo<const char *> &info)
                         { return std::string(info.param); });

} // namespace
