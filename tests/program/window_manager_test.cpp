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
    ASSERT_TRUE((window = WaitForWindowOfClass(CLASS_NAME, 60)) != None)
        << "no window of class " << CLASS_NAME;
    ASSERT_TRUE(WaitFor([&] { return !AllowedActions(window).empty(); }, 60))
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
    // A manager may maximise all the same (fluxbox does); the toy then gives
    // itself its own size back, which a loaded machine takes longer to do.
    WindowPlace after = PlaceOf(window);
    EXPECT_TRUE(WaitFor(
        [&]
        {
            after = PlaceOf(window);
            return after.width == 640 && after.height == 480;
        },
        60))
        << "maximised by " << GetParam() << ": " << after.width << " x " << after.height;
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
    ASSERT_TRUE(toy.WaitExit(60, &code)) << "still running after the manager's close";
    EXPECT_EQ(code, 0);
}

const unsigned UNDER = 0x2E6B8F; // neither the figure's colours nor black

// What the test asks of the manager, as a user or another client would.
enum Imposition
{
    FULL_SCREEN, // the full-screen key (_NET_WM_STATE add)
    MAXIMISE,    // a taskbar's maximise (_NET_WM_STATE add, both directions)
    RESIZE       // another client's resize request (as `xdotool windowsize`)
};

void Impose(Window window, Imposition imposition)
{
    if (imposition == FULL_SCREEN)
        AskForStates(window, "_NET_WM_STATE_FULLSCREEN", nullptr);
    else if (imposition == MAXIMISE)
        AskForStates(window, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    else
    {
        XResizeWindow(TestDisplay(), window, 900, 700);
        XSync(TestDisplay(), False);
    }
}

// The sizes the window was given since the last call (its configures as the
// test's connection hears them), as "W x H" once each in order.
std::string SizesSeen(Window window)
{
    Display *d = TestDisplay();
    XSync(d, False);
    std::string sizes;
    std::string last;
    XEvent event;
    while (XCheckTypedWindowEvent(d, window, ConfigureNotify, &event))
    {
        std::string size = std::to_string(event.xconfigure.width) + " x " +
                           std::to_string(event.xconfigure.height);
        if (size != last)
            sizes += (sizes.empty() ? "" : ", ") + size;
        last = size;
    }
    return sizes.empty() ? "none" : sizes;
}

// What one capture found wrong.
struct CaptureCheck
{
    long pixelsShown = 0;    // outside the figure, not what lies beneath
    long shapeArea = 0;      // the window's shape
    bool shapeInside = true; // within the window's own 640 x 480
};

// With the server held: where the screen showed what lies beneath before the
// request, it must show it still wherever the toy's window does not cover the
// pixel with its shape (the manager's own panels are left out, as they did not
// show it before). A manager's frame follows a new shape a moment late (icewm
// shows its frame's black there for a moment, with or without any request):
// what the frame's own shape covers is the manager's.
Window FrameOf(Window window)
{
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(TestDisplay(), window, &root, &parent, &children, &count))
        return None;
    if (children)
        XFree(children);
    return parent == root ? None : parent;
}

bool CoveredBy(Window window, int x, int y, const WindowPlace &place, const ShapeRects &shape)
{
    int wx = x - place.x, wy = y - place.y;
    return window != None && wx >= 0 && wy >= 0 && wx < place.width && wy < place.height &&
           shape.Contains(wx, wy);
}

CaptureCheck CheckCapture(Window window, const ScreenPixels &beneath)
{
    CaptureCheck check;
    WithServerGrabbed(
        [&]
        {
            WindowPlace place = PlaceOf(window);
            ShapeRects shape = BoundingShape(window);
            Window frame = FrameOf(window);
            WindowPlace framePlace = frame ? PlaceOf(frame) : WindowPlace{0, 0, 0, 0};
            ShapeRects frameShape = frame ? BoundingShape(frame) : ShapeRects();
            check.shapeArea = shape.Area();
            for (const XRectangle &r : shape.rects)
                if (r.x < 0 || r.y < 0 || r.x + r.width > 640 || r.y + r.height > 480)
                    check.shapeInside = false;
            ScreenPixels now = GrabScreen(0, 0, beneath.width, beneath.height);
            for (int y = 0; y < now.height; y++)
                for (int x = 0; x < now.width; x++)
                {
                    if (beneath.At(x, y) != UNDER || now.At(x, y) == UNDER)
                        continue;
                    if (!CoveredBy(window, x, y, place, shape) &&
                        !CoveredBy(frame, x, y, framePlace, frameShape))
                        check.pixelsShown++;
                }
        });
    return check;
}

// The recent shapes over the window's 640 x 480, each grown by `slack` pixels
// each way: a compositing manager shows the frame it last composed, a frame
// or so behind the shape the server holds.
std::vector<unsigned char> RecentSilhouette(const std::vector<ShapeRects> &shapes, int slack)
{
    const int w = 640, h = 480;
    std::vector<unsigned char> mask((size_t)w * h), grown((size_t)w * h);
    for (const ShapeRects &shape : shapes)
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                mask[(size_t)y * w + x] |= shape.Contains(x, y);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            for (int d = -slack; d <= slack && !grown[(size_t)y * w + x]; d++)
                grown[(size_t)y * w + x] = x + d >= 0 && x + d < w && mask[(size_t)y * w + x + d];
    for (int x = 0; x < w; x++)
        for (int y = 0; y < h; y++)
        {
            bool any = false;
            for (int d = -slack; d <= slack && !any; d++)
                any = y + d >= 0 && y + d < h && grown[(size_t)(y + d) * w + x];
            mask[(size_t)y * w + x] = any;
        }
    return mask;
}

// Two pixels within a level or two in every channel: mutter's background is
// drawn again each time with a step of rounding here and there; a shadow
// darkens by tens of levels.
bool NearlyTheSame(unsigned a, unsigned b)
{
    for (int shift : {16, 8, 0})
        if (abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF)) > 2)
            return false;
    return true;
}

// With the server held, the share of the shape's pixels on which the screen
// differs from the desktop beneath.
double FigureCovered(Window window, const ScreenPixels &beneath)
{
    long inside = 0, shown = 0;
    WithServerGrabbed(
        [&]
        {
            WindowPlace place = PlaceOf(window);
            ShapeRects shape = BoundingShape(window);
            ScreenPixels now = GrabScreen(0, 0, beneath.width, beneath.height);
            for (int y = std::max(0, place.y); y < std::min(now.height, place.y + 480); y++)
                for (int x = std::max(0, place.x); x < std::min(now.width, place.x + 640); x++)
                    if (shape.Contains(x - place.x, y - place.y))
                    {
                        inside++;
                        shown += !NearlyTheSame(now.At(x, y), beneath.At(x, y));
                    }
        });
    return inside ? (double)shown / inside : 0;
}

// Windows draws no shadow round a popup whose class has no CS_DROPSHADOW; a
// compositing manager may draw one of its own. Over the desktop, every pixel
// outside the figure's recent silhouette (a few pixels of slack) is as it was
// before the toy started, capture after capture, and the figure shows. Only
// a compositing manager draws anything outside a window's shape, so only
// those run it (the others' panels change under it: a taskbar button, a
// clock).
class CompositingManagerTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P(CompositingManagerTest, NothingButTheFigureOverTheDesktop)
{
    ASSERT_NE(TestDisplay(), nullptr) << "no X server";
    // The desktop as the manager shows it (mutter draws a background of its
    // own, and shows an override-redirect window above every other).
    Display *d = TestDisplay();
    WindowManager manager(GetParam());
    ASSERT_TRUE(manager.Ready()) << GetParam() << " did not start";
    // Settled: the same in two captures half a second apart (a manager
    // may paint its background a moment after it announced itself).
    ScreenPixels beneath = GrabScreen(0, 0, DisplayWidth(d, 0), DisplayHeight(d, 0));
    ASSERT_TRUE(WaitFor(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ScreenPixels now = GrabScreen(0, 0, beneath.width, beneath.height);
            bool same = now.rgb == beneath.rgb;
            beneath = now;
            return same;
        },
        60));
    ToyProcess toy;
    toy.Start();
    Window window = None;
    ASSERT_TRUE((window = WaitForWindowOfClass(CLASS_NAME, 60)) != None);
    ASSERT_TRUE(WaitForOwnShape(window, 60)) << "the toy never shaped its window";
    // On the screen: the manager shows the figure where its shape is (not yet
    // in the first composites of a new window).
    ASSERT_TRUE(WaitFor([&] { return FigureCovered(window, beneath) > 0.9; }, 60))
        << "the figure never showed over the desktop";
    std::vector<ShapeRects> recent;
    long differing = 0, figure = 0, figureShown = 0;
    testing::Message first;
    for (int i = 0; i < 20; i++)
    {
        // The shapes of the frames before the capture, each once, as the
        // compositor may still show one of them.
        for (int poll = 0; poll < 10; poll++)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ShapeRects shape = BoundingShape(window);
            if (recent.empty() || !(shape == recent.back()))
                recent.push_back(shape);
            if (recent.size() > 4)
                recent.erase(recent.begin());
        }
        WithServerGrabbed(
            [&]
            {
                WindowPlace place = PlaceOf(window);
                recent.push_back(BoundingShape(window));
                std::vector<unsigned char> silhouette = RecentSilhouette(recent, 4);
                ScreenPixels now = GrabScreen(0, 0, beneath.width, beneath.height);
                for (int y = 0; y < now.height; y++)
                    for (int x = 0; x < now.width; x++)
                    {
                        int wx = x - place.x, wy = y - place.y;
                        bool inside = wx >= 0 && wy >= 0 && wx < 640 && wy < 480 &&
                                      silhouette[(size_t)wy * 640 + wx];
                        bool onFigure = wx >= 0 && wy >= 0 && wx < 640 && wy < 480 &&
                                        recent.back().Contains(wx, wy);
                        if (onFigure)
                        {
                            figure++;
                            figureShown += !NearlyTheSame(now.At(x, y), beneath.At(x, y));
                        }
                        if (inside || NearlyTheSame(now.At(x, y), beneath.At(x, y)))
                            continue;
                        if (!differing++)
                            first << "capture " << i << ": (" << x << ", " << y << ") = #"
                                  << std::hex << now.At(x, y) << ", was #" << beneath.At(x, y)
                                  << std::dec << ", " << wx << ", " << wy << " in the window";
                    }
            });
    }
    EXPECT_EQ(differing, 0) << "pixels outside the figure that are not the desktop's: " << first;
    // The figure itself is over the desktop, not under it.
    EXPECT_GT(figureShown, figure * 9 / 10) << figureShown << " of " << figure;
    printf("%s: %ld pixels outside the figure differ from the desktop in 20 captures\n", GetParam(),
           differing);
    SendDeleteWindow(window);
    int code = -1;
    ASSERT_TRUE(toy.WaitExit(60, &code)) << "still running after the manager's close";
    EXPECT_EQ(code, 0);
}

// On Windows no shell action resizes, maximises or makes full-screen a popup
// without a sizing frame. Whatever the manager does with the request, the
// window is back at its own size and place, its states gone, and no capture
// while it happens shows anything but the figure and what lies beneath.
TEST_P(WindowManagerTest, FullScreenMaximiseAndResizeAreUndoneShowingNothingButTheFigure)
{
    ASSERT_NE(TestDisplay(), nullptr) << "no X server";
    Display *d = TestDisplay();
    Window under = CreatePlainWindow(0, 0, DisplayWidth(d, 0), DisplayHeight(d, 0), UNDER);
    WindowManager manager(GetParam());
    ASSERT_TRUE(manager.Ready()) << GetParam() << " did not start";
    ToyProcess toy;
    toy.Start();
    Window window = None;
    ASSERT_TRUE((window = WaitForWindowOfClass(CLASS_NAME, 60)) != None);
    ASSERT_TRUE(WaitForOwnShape(window, 60)) << "the toy never shaped its window";
    XSelectInput(d, window, StructureNotifyMask);
    WindowPlace own = PlaceOf(window);
    SizesSeen(window);
    const struct
    {
        Imposition imposition;
        const char *name;
    } cases[] = {
        {FULL_SCREEN, "full screen"}, {MAXIMISE, "maximise"}, {RESIZE, "resize to 900 x 700"}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        ScreenPixels beneath;
        WithServerGrabbed([&]
                          { beneath = GrabScreen(0, 0, DisplayWidth(d, 0), DisplayHeight(d, 0)); });
        // The figure's largest shape over a few frames, for the shapes after.
        long largest = 0;
        for (int i = 0; i < 5; i++)
            largest = std::max(largest, CheckCapture(window, beneath).shapeArea);
        auto start = std::chrono::steady_clock::now();
        Impose(window, c.imposition);
        long shown = 0, largestAfter = 0;
        bool inside = true;
        int capturesHome = 0;
        bool back = WaitFor(
            [&]
            {
                CaptureCheck check = CheckCapture(window, beneath);
                shown += check.pixelsShown;
                largestAfter = std::max(largestAfter, check.shapeArea);
                inside = inside && check.shapeInside;
                WindowPlace place = PlaceOf(window);
                bool home = place.x == own.x && place.y == own.y && place.width == 640 &&
                            place.height == 480;
                // A few captures more once it is home: the frames after it.
                capturesHome = home ? capturesHome + 1 : 0;
                return capturesHome >= 5;
            },
            60);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(back) << "window at " << PlaceOf(window).x << ", " << PlaceOf(window).y << ", "
                          << PlaceOf(window).width << " x " << PlaceOf(window).height;
        EXPECT_EQ(shown, 0) << "pixels outside the figure that are not what lies beneath";
        // A region made for another size is no figure's: larger, or beyond
        // the window's own rectangle.
        EXPECT_LE(largestAfter, 2 * largest) << "a shape far larger than the figure's";
        EXPECT_TRUE(inside) << "a shape beyond 640 x 480";
        for (const char *state : {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT",
                                  "_NET_WM_STATE_MAXIMIZED_HORZ"})
            EXPECT_TRUE(WaitFor([&] { return !HasState(window, state); }, 60)) << state;
        printf("%s, %s: sizes given %s; home and settled after %.2f s\n", GetParam(), c.name,
               SizesSeen(window).c_str(), seconds);
    }
    SendDeleteWindow(window);
    int code = -1;
    ASSERT_TRUE(toy.WaitExit(60, &code)) << "still running after the manager's close";
    EXPECT_EQ(code, 0);
    XDestroyWindow(d, under);
}

INSTANTIATE_TEST_SUITE_P(Managers, WindowManagerTest,
                         ::testing::Values("icewm", "openbox", "xfwm4", "fluxbox", "kwin_x11",
                                           "mutter"),
                         [](const testing::TestParamInfo<const char *> &info)
                         { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Managers, CompositingManagerTest, ::testing::Values("mutter"),
                         [](const testing::TestParamInfo<const char *> &info)
                         { return std::string(info.param); });

} // namespace
