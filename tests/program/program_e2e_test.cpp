// The real program on X11, end to end, in what only the X server can tell:
// the window's own properties, its shape, its place step by step, the frame
// rate and the missing model's box. Started as a child process in a
// temporary folder and driven only from outside, as a user would, with XTest
// for keys and the pointer and X queries for its windows, shapes and pixels;
// a plain green window lies under the program's. What a person is given on
// every desktop is the table of program_desktop_test.cpp.
#include <gtest/gtest.h>

#include "toy_process.h"
#include "x_client.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace
{

const unsigned GREEN = 0x00FF00;
const unsigned RED = 0xFF0000;
const char *const CLASS_NAME = "Quorblenimbol";

void Pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool FileExists(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// One capture of the window against its shape.
struct ShapeCheck
{
    int width = 0;
    long inside = 0, red = 0, strayOutside = 0, figure = 0;
    bool Fills() const
    {
        return inside > 2000 && red < inside / 20 && figure > inside * 9 / 10;
    }
};

// The toy has taken what was queued: it draws a frame only when its queue is
// empty, and the second new shape after now is from a frame that began after
// anything sent before now had arrived.
static bool WaitForTwoFrames(Window window)
{
    for (int frame = 0; frame < 2; frame++)
    {
        ShapeRects before = BoundingShape(window);
        if (!WaitFor([&] { return !(BoundingShape(window) == before); }, 60))
            return false;
    }
    return true;
}

class ProgramTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(TestDisplay(), nullptr) << "no X server";
        under = CreatePlainWindow(0, 0, 640, 480, GREEN);
    }
    void TearDown() override
    {
        XDestroyWindow(TestDisplay(), under);
        XSync(TestDisplay(), False);
    }

    // Starts the program and waits for its window with a shape.
    void StartAndWaitForShape(ToyProcess &toy)
    {
        toy.Start();
        ASSERT_TRUE((window = WaitForWindowOfClass(CLASS_NAME, 60)) != None)
            << "no window of class " << CLASS_NAME;
        // Until its first region the window's shape is its whole rectangle.
        ASSERT_TRUE(WaitForOwnShape(window, 60)) << "the window got no shape after showing";
        // The first region can come before the first picture reaches the
        // screen (under Wine the swap shows it later): wait for the figure.
        ASSERT_TRUE(WaitFor([&] { return FigureShows(); }, 60)) << "no figure shows in the shape";
        // The window takes the keyboard once the server has mapped it, which
        // can come after the first frames: keys sent before are lost.
        ASSERT_TRUE(WaitFor([&] { return FocusedWindow() == window; }, 60)) << "no keyboard focus";
    }

    // Starts the program and presses the left button on its figure, at (x, y).
    void StartAndPressOnTheFigure(ToyProcess &toy, int *x, int *y)
    {
        StartAndWaitForShape(toy);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(FigurePoint(x, y));
        FakePointerTo(*x, *y);
        FakeButton(1, true);
    }

    // Esc, then the exit; the program must end with 0.
    void QuitWithEscape(ToyProcess &toy)
    {
        FakeKeyTap(XK_Escape);
        int code = -1;
        ASSERT_TRUE(toy.WaitExit(60, &code)) << "still running after Esc";
        EXPECT_EQ(code, 0);
    }

    // A point well inside the figure: the middle of the widest shape band
    // near the shape's vertical centre.
    bool FigurePoint(int *x, int *y)
    {
        ShapeRects shape = BoundingShape(window);
        if (shape.rects.empty())
            return false;
        const XRectangle *best = &shape.rects[0];
        for (const XRectangle &r : shape.rects)
            if (r.width > best->width)
                best = &r;
        *x = best->x + best->width / 2;
        *y = best->y + best->height / 2;
        return true;
    }

    // Whether a pixel inside the shape shows the figure: neither the green
    // window under it nor the red clear colour.
    bool FigureShows()
    {
        ShapeRects shape;
        ScreenPixels pixels;
        Capture(&shape, &pixels);
        for (int y = 0; y < pixels.height; y++)
            for (int x = 0; x < pixels.width; x++)
                if (shape.Contains(x, y) && pixels.At(x, y) != GREEN && pixels.At(x, y) != RED)
                    return true;
        return false;
    }

    // The shape and the pixels of one moment, with the server held.
    void Capture(ShapeRects *shape, ScreenPixels *pixels)
    {
        WithServerGrabbed(
            [&]
            {
                *shape = BoundingShape(window);
                WindowPlace place = PlaceOf(window);
                *pixels = GrabScreen(place.x, place.y, place.width, place.height);
            });
    }

    // A capture, pixel by pixel: inside the shape the figure, the red clear
    // colour or the green window under it; outside it anything not green.
    ShapeCheck CheckShape()
    {
        ShapeRects shape;
        ScreenPixels pixels;
        Capture(&shape, &pixels);
        ShapeCheck c;
        c.width = pixels.width;
        for (int y = 0; y < pixels.height; y++)
            for (int x = 0; x < pixels.width; x++)
            {
                unsigned p = pixels.At(x, y);
                if (!shape.Contains(x, y))
                {
                    c.strayOutside += p != GREEN;
                    continue;
                }
                c.inside++;
                c.red += p == RED;
                c.figure += p != GREEN && p != RED;
            }
        return c;
    }

    Window under = None;
    Window window = None;
};

// ---- The window and its shape -----------------------------------------------

TEST_F(ProgramTest, WindowIsTheUndecoratedPopupShapedToTheMovingFigure)
{
    ToyProcess toy;
    StartAndWaitForShape(toy);
    EXPECT_EQ(TitleOf(window), "Quorble Nimbol");
    WindowPlace place = PlaceOf(window);
    EXPECT_EQ(place.x, 0);
    EXPECT_EQ(place.y, 0);
    EXPECT_EQ(place.width, 640);
    EXPECT_EQ(place.height, 480);
    // _MOTIF_WM_HINTS: flags with the decorations bit, and no decorations.
    std::vector<long> hints = LongProperty(window, "_MOTIF_WM_HINTS");
    ASSERT_GE(hints.size(), 3u);
    EXPECT_TRUE(hints[0] & 2);
    EXPECT_EQ(hints[2], 0);

    ShapeRects first = BoundingShape(window);
    EXPECT_TRUE(WaitFor([&] { return !(BoundingShape(window) == first); }, 60))
        << "the shape does not follow the figure";

    // What shows is the figure, through the shape and only there: outside
    // the shape the green window under it, in every capture; inside little
    // of the red clear and of the window under it. A capture that falls
    // between a frame's new shape and its picture shows some of both where
    // the shape changed, and a slow machine spends longer there: so the
    // figure is to fill the shape in one of a few captures.
    ShapeCheck best;
    for (int i = 0; i < 10 && !best.Fills(); i++)
    {
        ShapeCheck check = CheckShape();
        ASSERT_EQ(check.width, 640);
        EXPECT_EQ(check.strayOutside, 0) << "figure pixels outside the shape";
        if (check.figure * best.inside >= best.figure * check.inside)
            best = check;
        Pause(0.05);
    }
    EXPECT_GT(best.inside, 2000) << "a figure of some size";
    EXPECT_LT(best.red, best.inside / 20) << "the shape shows the red clear colour";
    EXPECT_GT(best.figure, best.inside * 9 / 10);
    QuitWithEscape(toy);
}

// ---- Pointer ----------------------------------------------------------------

TEST_F(ProgramTest, DragFromTheFigureMovesTheWindowByOneAndAHalfTimesThePointer)
{
    ToyProcess toy;
    int x, y;
    StartAndPressOnTheFigure(toy, &x, &y);
    ASSERT_FALSE(HasFatalFailure());
    // The first move with the button anchors; the second moves the window by
    // 1.5 times its distance from the anchor, truncated: (21, -7) -> (31, -10).
    const int steps[][2] = {{1, 0}, {21, -7}};
    for (const auto &step : steps)
    {
        x += step[0];
        y += step[1];
        ASSERT_TRUE(WaitForTwoFrames(window));
        FakePointerTo(x, y);
    }
    ASSERT_TRUE(WaitForTwoFrames(window));
    FakeButton(1, false);
    EXPECT_TRUE(WaitFor(
        [&]
        {
            WindowPlace place = PlaceOf(window);
            return place.x == 31 && place.y == -10;
        },
        60))
        << "window at " << PlaceOf(window).x << ", " << PlaceOf(window).y;
    EXPECT_EQ(TakeButtonPresses(under), 0) << "the press on the figure fell through";
    QuitWithEscape(toy);
}

TEST_F(ProgramTest, ADragOfMouseSizedStepsKeepsOneAndAHalfTimesThePointersWay)
{
    // Windows tells a window that moved under the pointer with a WM_MOUSEMOVE;
    // Wine does not, so there every other step only anchors.
    if (UnderWine())
        GTEST_SKIP() << "Wine posts no WM_MOUSEMOVE when a window moves under the pointer";
    ToyProcess toy;
    int x, y;
    StartAndPressOnTheFigure(toy, &x, &y);
    ASSERT_FALSE(HasFatalFailure());
    // Mouse-sized steps, each sent once the toy has taken the one before
    // (moves that wait together are one message, as on Windows). Each after
    // the first moves the window by 1.5 times, truncated; a 2-pixel step by
    // exactly 3.
    const int steps[][2] = {{2, 2}, {1, 2}, {3, 2}, {2, 1}, {2, 3}};
    int expectX = 0, expectY = 0;
    for (int i = 0; i < 30; i++)
    {
        const int *step = steps[i % 5];
        x += step[0];
        y += step[1];
        FakePointerTo(x, y);
        expectX += i ? (int)(step[0] * 1.5) : 0;
        expectY += i ? (int)(step[1] * 1.5) : 0;
        ASSERT_TRUE(WaitFor(
            [&]
            {
                WindowPlace place = PlaceOf(window);
                return place.x == expectX && place.y == expectY;
            },
            60))
            << "step " << i << ": window at " << PlaceOf(window).x << ", " << PlaceOf(window).y
            << " for " << expectX << ", " << expectY;
        ASSERT_TRUE(WaitForTwoFrames(window)) << "the toy stopped drawing";
    }
    FakeButton(1, false);
    QuitWithEscape(toy);
}

// ---- The depth picture ------------------------------------------------------

// The table (program_desktop_test.cpp) has the box, the file and the frames
// after it on every desktop; the shape the server holds shows further that
// the picture's red lies where the figure was, the right way up.
TEST_F(ProgramTest, TheDepthPicturesRedLiesWhereTheShapeWas)
{
    ToyProcess toy;
    StartAndWaitForShape(toy);
    // Held until the box shows, as a person would on a slow machine.
    FakeKey(XK_p, true);
    bool boxed = WaitFor([&] { return FindMessageBox(nullptr) != None; }, 60);
    FakeKey(XK_p, false);
    ASSERT_TRUE(boxed) << "no message box";

    // The top scan line comes first; red where the figure is.
    std::vector<unsigned char> bmp = ReadFileBytes(toy.Folder().File("depth_test.bmp"));
    ASSERT_EQ(bmp.size(), 921654u);
    std::vector<bool> red(640 * 480);
    long redPixels = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
        {
            const unsigned char *p = &bmp[54 + (size_t)y * 1920 + (size_t)x * 3];
            bool isRed = p[0] == 0 && p[1] == 0 && p[2] == 255;
            redPixels += isRed;
            red[(size_t)y * 640 + x] = isRed;
        }
    ASSERT_GT(redPixels, 2000);

    // While the box is open no frame runs. The shape shown then is at most
    // one frame's step from the picture; the frames after the box are posed
    // after the whole time the box was up, and a poll may catch the
    // picture's own frame or already one of those. So the picture is held
    // against the better of the shape during the box and the first after.
    ShapeRects during = BoundingShape(window);
    FakeKeyTap(XK_Return);
    EXPECT_TRUE(WaitFor([&] { return FindMessageBox(nullptr) == None; }, 60)) << "box stays";
    ShapeRects after = during;
    EXPECT_TRUE(WaitFor(
        [&]
        {
            after = BoundingShape(window);
            return !(after == during);
        },
        60))
        << "no frames after the box";
    // Held by the share of red and shape together that both cover: the
    // picture upside down still has most of its red inside the shape, but
    // shares under two thirds of the two.
    auto sharedPart = [&](const ShapeRects &shape)
    {
        long both = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                both += red[(size_t)y * 640 + x] && shape.Contains(x, y);
        return (double)both / (double)(redPixels + shape.Area() - both);
    };
    double shareDuring = sharedPart(during), shareAfter = sharedPart(after);
    printf("red and shape share %.3f during the box, %.3f after it\n", shareDuring, shareAfter);
    EXPECT_GT(std::max(shareDuring, shareAfter), 0.75) << "red where the figure was";
    QuitWithEscape(toy);
}

// ---- Ends of the run --------------------------------------------------------

TEST_F(ProgramTest, MissingModelShowsItsMessageAndExitsWithZeroWritingNothing)
{
    ToyProcess toy(false);
    toy.Start();
    std::string text;
    ASSERT_TRUE(WaitFor([&] { return FindMessageBox(&text) != None; }, 60));
    EXPECT_EQ(text, "Model load failed.");
    FakeKeyTap(XK_Return);
    int code = -1;
    ASSERT_TRUE(toy.WaitExit(60, &code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(FileExists(toy.Folder().File("quorblenimbol.cfg")));
}

// Frames per second, counted as the window's shape changes (one per frame).
double ShapeChangesPerSecond(Window window, double seconds)
{
    Display *d = TestDisplay();
    XShapeSelectInput(d, window, ShapeNotifyMask);
    int eventBase, errorBase;
    XShapeQueryExtension(d, &eventBase, &errorBase);
    XSync(d, False);
    XEvent event;
    while (XCheckTypedWindowEvent(d, window, eventBase + ShapeNotify, &event))
    {
    }
    Pause(seconds);
    XSync(d, False);
    int changes = 0;
    while (XCheckTypedWindowEvent(d, window, eventBase + ShapeNotify, &event))
        changes++;
    return changes / seconds;
}

// The relative 10 ms sleeps a traced run asked for (glibc's nanosleep is
// clock_nanosleep on CLOCK_REALTIME without TIMER_ABSTIME; the layer's paced
// swaps sleep to absolute times and do not count).
int TenMillisecondSleeps(const std::string &tracePath)
{
    std::ifstream trace(tracePath);
    int count = 0;
    for (std::string line; std::getline(trace, line);)
        if (line.find("{tv_sec=0, tv_nsec=10000000}") != std::string::npos &&
            line.find("TIMER_ABSTIME") == std::string::npos)
            count++;
    return count;
}

// LeakSanitizer cannot work under ptrace: the traced run keeps the other
// sanitizer settings and leaves leaks to the untraced runs.
std::string LeakCheckOff(void)
{
    const char *options = getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options ? options : "") + ":detect_leaks=0";
}

// What the setting asks of the program is a 10 ms sleep after every frame;
// what it gives is a rate that no speed of the machine can push past 100
// frames a second. Both are checked without timing the machine: the sleeps
// in a trace of the system calls (the Linux build; under Wine the program's
// calls are Wine's), and the cap as an upper bound.
TEST_F(ProgramTest, LimitFrameRateSettingSleepsAfterEveryFrameAndCapsTheRate)
{
    const char *other = getenv("QN_E2E_PROGRAM");
    bool traced = !other || !*other;
    double rate[2];
    int sleeps[2] = {0, 0};
    for (int limit = 0; limit < 2; limit++)
    {
        ToyProcess toy;
        std::string trace = toy.Folder().File("sleeps.trace");
        if (traced)
            toy.RunUnder({"env", LeakCheckOff(), "strace", "-f", "-qq", "-e",
                          "trace=nanosleep,clock_nanosleep", "-o", trace});
        std::vector<unsigned char> settings = DefaultSettingsBytes();
        settings[1304] = (unsigned char)limit;
        WriteFileBytes(toy.Folder().File("quorblenimbol.cfg"), settings);
        StartAndWaitForShape(toy);
        rate[limit] = ShapeChangesPerSecond(window, 3.0);
        QuitWithEscape(toy);
        EXPECT_EQ(ReadFileBytes(toy.Folder().File("quorblenimbol.cfg")), settings)
            << "carried back unchanged";
        if (traced)
            sleeps[limit] = TenMillisecondSleeps(trace);
    }
    RecordProperty("unlimited_fps", std::to_string(rate[0]));
    RecordProperty("limited_fps", std::to_string(rate[1]));
    printf("frames per second: %.1f unlimited, %.1f limited; 10 ms sleeps: %d and %d\n", rate[0],
           rate[1], sleeps[0], sleeps[1]);
    ASSERT_GT(rate[1], 0.0) << "frames still run";
    EXPECT_LE(rate[1], 100.0) << "a 10 ms pause after every frame";
    if (!traced)
        return;
    EXPECT_EQ(sleeps[0], 0) << "no pause without the setting";
    // Every frame of the run sleeps, the three seconds counted among them.
    EXPECT_GE(sleeps[1], (int)(rate[1] * 3.0)) << "a pause after every frame";
}

} // namespace
