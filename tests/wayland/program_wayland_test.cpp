// The real program natively on a headless Wayland desktop of its own (no
// DISPLAY: there is no X server to fall back on), CTest's one test a desktop
// (QN_DESKTOP: sway, labwc): what a person sees in the compositor's own
// captures, where clicks go, a drag of mouse-sized device steps, and the end
// of the run. Pointer and keys are devices of the seat (a virtual pointer,
// wtype's keyboard), as a person's are. The behaviours every desktop gives
// (the figure alone, the row span's keys, 'P' and its box) are in the
// table of tests/program/program_desktop_test.cpp.
#include "program/toy_process.h"
#include "support/chunk_writer.h"
#include "support/cursor_theme.h"
#include "support/wayland/screen_capture.h"
#include "support/wayland/sway_tree.h"
#include "support/wayland/wayland_clients.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <stddef.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

enum
{
    WINDOW_WIDTH = 640, // the toy's window, at the output's top-left corner
    WINDOW_HEIGHT = 480,
    LEFT_BUTTON = 272,
    SETTINGS_SIZE = 1348,
    // The figure covers a few per cent of its window; a whole window of
    // anything would be far more.
    FIGURE_PIXELS_LEAST = 500
};

// The desktop scripts' background, as grim captures it.
const unsigned BACKGROUND = 0x305070;
// The window's clear colour: never seen where the region is the figure.
const unsigned CLEAR_RED = 0xFF0000;

const double DEADLINE = 60.0;

static void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ---- What a capture shows ---------------------------------------------------

struct Seen
{
    long figure = 0;       // pixels inside the window's box that differ from what lies beneath
    long outside = 0;      // pixels outside the box that differ from it
    long red = 0;          // pure clear-colour pixels
    int left = 0, top = 0; // the bounding box of the figure's pixels
    int right = 0, bottom = 0;
    int innerX = -1, innerY = -1;    // the deepest pixel of the figure, at least 10 from its edge
    double centreX = 0, centreY = 0; // the mean of the figure's pixels
};

static bool IsFigure(const ScreenCapture &c, int x, int y, unsigned beneath)
{
    return CapturePixel(c, x, y) != beneath;
}

// Whether the square ring of radius r around (x, y), sampled every 5
// pixels, is all figure.
static bool RingIsFigure(const ScreenCapture &c, int x, int y, int r, unsigned beneath)
{
    if (x - r < 0 || y - r < 0 || x + r >= c.width || y + r >= c.height)
        return false;
    for (int d = -r; d <= r; d += 5)
        if (!IsFigure(c, x + d, y - r, beneath) || !IsFigure(c, x + d, y + r, beneath) ||
            !IsFigure(c, x - r, y + d, beneath) || !IsFigure(c, x + r, y + d, beneath))
            return false;
    return true;
}

// How far the figure reaches around (x, y) every way, in steps of 5 pixels
// up to 60.
static int Clearance(const ScreenCapture &c, int x, int y, unsigned beneath)
{
    if (!IsFigure(c, x, y, beneath))
        return -1;
    int r = 0;
    while (r < 60 && RingIsFigure(c, x, y, r + 5, beneath))
        r += 5;
    return r;
}

static Seen Look(const ScreenCapture &c, unsigned beneath, int boxLeft = 0, int boxTop = 0)
{
    Seen s;
    s.left = c.width;
    s.top = c.height;
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++)
        {
            if (!IsFigure(c, x, y, beneath))
                continue;
            bool inBox = x >= boxLeft && x < boxLeft + WINDOW_WIDTH && y >= boxTop &&
                         y < boxTop + WINDOW_HEIGHT;
            (inBox ? s.figure : s.outside)++;
            s.centreX += x;
            s.centreY += y;
            s.red += CapturePixel(c, x, y) == CLEAR_RED;
            s.left = std::min(s.left, x);
            s.top = std::min(s.top, y);
            s.right = std::max(s.right, x + 1);
            s.bottom = std::max(s.bottom, y + 1);
        }
    long all = s.figure + s.outside;
    s.centreX /= all ? all : 1;
    s.centreY /= all ? all : 1;
    // The deepest point: the figure tumbles, and the pointer put there a
    // frame later is still on it.
    int deepest = 9;
    for (int y = s.top; y < s.bottom; y += 4)
        for (int x = s.left; x < s.right; x += 4)
        {
            int clearance = Clearance(c, x, y, beneath);
            if (clearance > deepest)
            {
                deepest = clearance;
                s.innerX = x;
                s.innerY = y;
            }
        }
    return s;
}

// Captures until the figure shows and moves: the toy is in its main loop
// (a picture of its start-up can stand for a while before).
static bool WaitForFigure(unsigned beneath, Seen *seen)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    long before = -1;
    while (std::chrono::steady_clock::now() < end)
    {
        ScreenCapture capture;
        if (CaptureScreen(&capture))
        {
            *seen = Look(capture, beneath);
            bool shows = seen->figure >= FIGURE_PIXELS_LEAST && seen->innerX >= 0;
            if (shows && before >= 0 && seen->figure != before)
                return true;
            before = shows ? seen->figure : -1;
        }
        Pause(100);
    }
    return false;
}

static bool RunCommand(const std::string &command)
{
    return system(command.c_str()) == 0;
}

static long FileSize(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (long)info.st_size : -1;
}

// The seat's pointer to (x, y) of the output, as a device moves it: the
// compositor sends the motion to the surface there.
static bool PointerTo(WaylandClient *pointer, int x, int y)
{
    char to[64];
    snprintf(to, sizeof to, "to %d %d 1280 1024", x, y);
    return VirtualPointerCommand(pointer, to);
}

// The left button pressed and released at (x, y).
static bool ClickAt(WaylandClient *pointer, int x, int y)
{
    return PointerTo(pointer, x, y) && VirtualPointerCommand(pointer, "press") &&
           VirtualPointerCommand(pointer, "release");
}

// ---- The fixture: the toy on the desktop, Esc at the end --------------------

class ProgramWaylandTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(getenv("DISPLAY"), nullptr) << "the desktop must offer no X server";
        ASSERT_TRUE(StartHeldKeyboard(&keyboard));
    }

    void StartToy(unsigned beneath, Seen *seen)
    {
        toy.Start();
        ASSERT_TRUE(WaitForFigure(beneath, seen)) << "the figure never showed";
    }

    // Esc ends the run: exit 0, the settings written. With `pointer` each
    // press comes with the pointer put on the figure as it is then (over
    // `beneath`), and with `clickFirst` a click there first: after a click on
    // another window the keys are that window's until the figure is clicked,
    // as on Windows. A press that ended nothing (the figure tumbled away from
    // the pointer first) is made again, as a person would; the log tells how
    // many it took.
    void QuitWithEsc(WaylandClient *pointer = nullptr, unsigned beneath = BACKGROUND,
                     bool clickFirst = false)
    {
        int code = -1, presses = 0;
        bool ended = false;
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
        while (!ended && std::chrono::steady_clock::now() < end)
        {
            Seen seen;
            if (pointer)
            {
                ASSERT_TRUE(WaitForFigure(beneath, &seen));
                ASSERT_TRUE(clickFirst ? ClickAt(pointer, seen.innerX, seen.innerY)
                                       : PointerTo(pointer, seen.innerX, seen.innerY));
            }
            ASSERT_TRUE(RunCommand("wtype -s 100 -k Escape"));
            presses++;
            ended = toy.WaitExit(pointer ? 5 : DEADLINE, &code);
        }
        ASSERT_TRUE(ended) << "Esc did not end the run";
        if (presses > 1)
            printf("Esc ended the run at press %d\n", presses);
        EXPECT_EQ(0, code);
        EXPECT_EQ(SETTINGS_SIZE, FileSize(toy.Folder().Path() + "/quorblenimbol.cfg"));
    }

    WaylandClient keyboard;
    ToyProcess toy;
};

// Clicks through the window's empty parts reach the client beneath, where
// they were made; a click on the figure does not (the next button the
// client hears is the click made after it).
TEST_F(ProgramWaylandTest, ClicksBesideTheFigureReachTheClientBeneath)
{
    WaylandClient pointer, target;
    ASSERT_TRUE(StartVirtualPointer(&pointer));
    ASSERT_TRUE(StartClickTarget(&target, CLICK_TARGET_COLOUR, nullptr, nullptr));
    Seen seen;
    StartToy(CLICK_TARGET_COLOUR, &seen);

    // The window's bottom-right corner: inside its box, never the figure's.
    const int besideX = WINDOW_WIDTH - 3, besideY = WINDOW_HEIGHT - 3;
    const int farX = 1000, farY = 800;
    PointerButtonReport report;
    ASSERT_TRUE(ClickAt(&pointer, besideX, besideY));
    ASSERT_TRUE(target.NextButton(DEADLINE, &report));
    EXPECT_EQ(1, report.pressed);
    EXPECT_EQ(besideX, report.x);
    EXPECT_EQ(besideY, report.y);
    ASSERT_TRUE(target.NextButton(DEADLINE, &report));
    EXPECT_EQ(0, report.pressed);

    ASSERT_TRUE(WaitForFigure(CLICK_TARGET_COLOUR, &seen));
    ASSERT_TRUE(ClickAt(&pointer, seen.innerX, seen.innerY));
    ASSERT_TRUE(ClickAt(&pointer, farX, farY));
    ASSERT_TRUE(target.NextButton(DEADLINE, &report));
    EXPECT_EQ(farX, report.x) << "the click on the figure at " << seen.innerX << ", " << seen.innerY
                              << " went through";
    EXPECT_EQ(farY, report.y);
    // The click target was clicked last: a click on the figure takes the
    // keys back.
    QuitWithEsc(&pointer, CLICK_TARGET_COLOUR, true);
}

// Waits until the toy has begun and finished a frame since now: the
// captures change twice (the first change may be a frame begun before).
// Input that reached the toy before the first capture has then been taken
// (the main loop empties the queue before each frame).
static bool WaitForNextFrame(unsigned beneath)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    long previous = -1;
    int changes = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        ScreenCapture capture;
        if (!CaptureScreen(&capture))
            return false;
        long figure = Look(capture, beneath).figure;
        if (previous >= 0 && figure != previous && ++changes == 2)
            return true;
        previous = figure;
    }
    return false;
}

// The mean of the figure's pixels over several frames: it tumbles, and the
// mean over poses stays nearer its place in the window than one pose's.
static bool MeanCentre(double *x, double *y)
{
    const int LOOKS = 8;
    *x = *y = 0;
    for (int i = 0; i < LOOKS; i++)
    {
        ScreenCapture capture;
        if (!WaitForNextFrame(BACKGROUND) || !CaptureScreen(&capture))
            return false;
        Seen s = Look(capture, BACKGROUND);
        *x += s.centreX / LOOKS;
        *y += s.centreY / LOOKS;
    }
    return true;
}

// For a failure's message: where the screen shows the figure now (a drag
// that runs away takes it off the screen, and no frame shows any more).
static std::string WhereTheFigureIs(void)
{
    ScreenCapture capture;
    if (!CaptureScreen(&capture))
        return "no capture";
    Seen s = Look(capture, BACKGROUND);
    if (s.figure + s.outside == 0)
        return "the figure is off the screen";
    char where[96];
    snprintf(where, sizeof where, "the figure shows within (%d, %d)-(%d, %d)", s.left, s.top,
             s.right, s.bottom);
    return where;
}

// A drag on the figure in mouse-sized device steps, each taken by the toy
// before the next (as a hand moves a mouse, slower than the frames): the
// first step anchors, every later one moves the window by its own 1.5-times
// step, truncated ((4, 4) -> (6, 6); window_input_test has the truncation of
// odd steps). The figure moves by that, near enough that neither the
// pointer's own way nor twice it would pass. The toy is
// running, at the top-left; *after* gets the figure where the drag left it.
static void DragByTheRule(WaylandClient *pointer, Seen *after)
{
    double beforeX, beforeY;
    ASSERT_TRUE(MeanCentre(&beforeX, &beforeY));
    Seen before;
    ASSERT_TRUE(WaitForFigure(BACKGROUND, &before));
    char to[64];
    snprintf(to, sizeof to, "to %d %d 1280 1024", before.innerX, before.innerY);
    ASSERT_TRUE(VirtualPointerCommand(pointer, to));
    ASSERT_TRUE(WaitForNextFrame(BACKGROUND));
    // On the figure as it is now (it tumbles).
    ASSERT_TRUE(WaitForFigure(BACKGROUND, &before));
    snprintf(to, sizeof to, "to %d %d 1280 1024", before.innerX, before.innerY);
    ASSERT_TRUE(VirtualPointerCommand(pointer, to));
    ASSERT_TRUE(VirtualPointerCommand(pointer, "press"));
    const int STEPS = 30;
    for (int i = 0; i < STEPS; i++)
    {
        ASSERT_TRUE(VirtualPointerCommand(pointer, "move 4 4"));
        ASSERT_TRUE(WaitForNextFrame(BACKGROUND)) << "step " << i << ": " << WhereTheFigureIs();
    }
    ASSERT_TRUE(VirtualPointerCommand(pointer, "release"));

    const double expectX = (STEPS - 1) * 6, expectY = (STEPS - 1) * 6;
    ScreenCapture capture;
    ASSERT_TRUE(CaptureScreen(&capture));
    *after = Look(capture, BACKGROUND, (int)expectX, (int)expectY);
    double afterX, afterY;
    ASSERT_TRUE(MeanCentre(&afterX, &afterY));
    double movedX = afterX - beforeX, movedY = afterY - beforeY;
    // The pointer's own way after the anchor is (116, 116), twice the rule's
    // (348, 348); the figure's mean wanders by up to about 20 pixels.
    EXPECT_LT(std::abs(movedX - expectX), 0.25 * expectX) << "moved " << movedX;
    EXPECT_LT(std::abs(movedY - expectY), 0.25 * expectY) << "moved " << movedY;
    EXPECT_EQ(0, after->outside) << "the figure is outside the window's new box";
}

TEST_F(ProgramWaylandTest, DragMovesTheFigureByOneAndAHalfTimesThePointer)
{
    WaylandClient pointer;
    ASSERT_TRUE(StartVirtualPointer(&pointer));
    Seen after;
    StartToy(BACKGROUND, &after);
    ASSERT_NO_FATAL_FAILURE(DragByTheRule(&pointer, &after));
    QuitWithEsc(&pointer);
}

// The seat's only pointing device goes while the pointer is over the figure
// (a mouse unplugged) and another comes (one plugged in): the new one drags
// the figure as the first would have.
TEST_F(ProgramWaylandTest, APointerPluggedInAfterTheLastWentAwayDragsTheFigure)
{
    Seen seen;
    {
        WaylandClient first;
        ASSERT_TRUE(StartVirtualPointer(&first));
        StartToy(BACKGROUND, &seen);
        char to[64];
        snprintf(to, sizeof to, "to %d %d 1280 1024", seen.innerX, seen.innerY);
        ASSERT_TRUE(VirtualPointerCommand(&first, to));
        ASSERT_TRUE(WaitForNextFrame(BACKGROUND));
        first.Stop();
    }
    ASSERT_TRUE(WaitForNextFrame(BACKGROUND));
    WaylandClient second;
    ASSERT_TRUE(StartVirtualPointer(&second));
    ASSERT_NO_FATAL_FAILURE(DragByTheRule(&second, &seen));
    QuitWithEsc(&second);
}

// The pixels of `colour` in the cursor-sized square at (x, y).
static int ColourAt(const ScreenCapture &c, int x, int y, int size, unsigned colour)
{
    int count = 0;
    for (int dy = 0; dy < size && y + dy < c.height; dy++)
        for (int dx = 0; dx < size && x + dx < c.width; dx++)
            count += CapturePixel(c, x + dx, y + dy) == colour;
    return count;
}

// Windows shows the class's arrow while the mouse is over the window. The
// desktop's cursor theme here is the test's own, a green square: over the
// figure the screen shows it at the pointer; over the desktop, the compositor's own.
TEST_F(ProgramWaylandTest, TheThemesArrowShowsOverTheFigure)
{
    const unsigned GREEN = 0x00FF00;
    const int SIZE = 16;
    std::string icons = toy.Folder().Path() + "/icons";
    ASSERT_TRUE(WriteSquareCursorTheme(icons, "qn-square", 0xFF000000u | GREEN, SIZE));
    setenv("XCURSOR_PATH", icons.c_str(), 1);
    setenv("XCURSOR_THEME", "qn-square", 1);
    WaylandClient pointer;
    ASSERT_TRUE(StartVirtualPointer(&pointer));
    Seen seen;
    StartToy(BACKGROUND, &seen);
    unsetenv("XCURSOR_PATH");
    unsetenv("XCURSOR_THEME");

    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    int green = 0;
    while (green < SIZE * SIZE / 2 && std::chrono::steady_clock::now() < end)
    {
        // On the figure as it is now: it tumbles away from the pointer.
        ASSERT_TRUE(WaitForFigure(BACKGROUND, &seen));
        char to[64];
        snprintf(to, sizeof to, "to %d %d 1280 1024", seen.innerX, seen.innerY);
        ASSERT_TRUE(VirtualPointerCommand(&pointer, to));
        ScreenCapture capture;
        ASSERT_TRUE(CaptureScreenWithCursor(&capture));
        green = ColourAt(capture, seen.innerX, seen.innerY, SIZE, GREEN);
    }
    EXPECT_GE(green, SIZE * SIZE / 2) << "no arrow of the theme's over the figure";

    ASSERT_TRUE(VirtualPointerCommand(&pointer, "to 1000 900 1280 1024"));
    ScreenCapture desktop;
    ASSERT_TRUE(CaptureScreenWithCursor(&desktop));
    EXPECT_EQ(0, ColourAt(desktop, 1000, 900, SIZE, GREEN)) << "the desktop's own arrow is gone";
    QuitWithEsc(&pointer);
}

// A model of 16 x 16 x 16 small cubes: each frame's region has thousands of
// rectangles (over ten thousand in the layer's own form), far more than the
// socket to the compositor holds as one request each. The figure shows and
// keeps moving (the connection stays), and Esc ends the run as usual.
TEST_F(ProgramWaylandTest, AFigureOfThousandsOfSmallCubesShowsAndEscEndsTheRun)
{
    WriteFileBytes(toy.Folder().File("nimbol.3ds"), CubeLatticeFile(16, 1.0f, 0.2f));
    Seen seen;
    StartToy(BACKGROUND, &seen);
    for (int i = 0; i < 5; i++)
        ASSERT_TRUE(WaitForNextFrame(BACKGROUND)) << "the figure stopped at look " << i;
    ScreenCapture capture;
    ASSERT_TRUE(CaptureScreen(&capture));
    Seen last = Look(capture, BACKGROUND);
    EXPECT_GE(last.figure, FIGURE_PIXELS_LEAST) << "the figure went missing";
    EXPECT_EQ(0, last.outside) << "pixels outside the window's box changed";
    QuitWithEsc();
}

// An X display that records connections and never answers: a desktop whose
// XWayland starts when a client first connects (GNOME's).
class UnstartedXDisplay
{
  public:
    bool Listen()
    {
        mkdir("/tmp/.X11-unix", 01777);
        for (int n = 600; n < 700 && !display.size(); n++)
        {
            std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
            int named = Bound(path, false), hidden = Bound(path, true);
            if (named >= 0 && hidden >= 0)
            {
                fds[0] = named;
                fds[1] = hidden;
                socketPath = path;
                display = ":" + std::to_string(n);
                return true;
            }
            if (named >= 0)
            {
                close(named);
                unlink(path.c_str());
            }
            if (hidden >= 0)
                close(hidden);
        }
        return false;
    }
    ~UnstartedXDisplay()
    {
        for (int fd : fds)
            if (fd >= 0)
                close(fd);
        if (!socketPath.empty())
            unlink(socketPath.c_str());
    }
    // Whether any client has connected since Listen.
    bool Connected()
    {
        for (int fd : fds)
        {
            int client = accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (client >= 0)
            {
                close(client);
                return true;
            }
        }
        return false;
    }
    std::string display;

  private:
    // Xlib tries the abstract name first, then the file.
    static int Bound(const std::string &path, bool abstract)
    {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        snprintf(address.sun_path + (abstract ? 1 : 0), sizeof address.sun_path - 1, "%s",
                 path.c_str());
        socklen_t size = (socklen_t)(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) +
                                     path.size() + (abstract ? 0 : 1));
        if (fd < 0 || bind(fd, (sockaddr *)&address, size) != 0 || listen(fd, 16) != 0)
        {
            if (fd >= 0)
                close(fd);
            return -1;
        }
        return fd;
    }
    int fds[2] = {-1, -1};
    std::string socketPath;
};

// A native run opens nothing of X11, though DISPLAY names a display: the
// figure shows, Esc ends the run, and no client ever connected to it.
TEST_F(ProgramWaylandTest, ANativeRunOpensNoXDisplay)
{
    UnstartedXDisplay x;
    ASSERT_TRUE(x.Listen());
    setenv("DISPLAY", x.display.c_str(), 1);
    Seen seen;
    toy.Start();
    unsetenv("DISPLAY");
    ASSERT_TRUE(WaitForFigure(BACKGROUND, &seen)) << "the figure never showed";
    QuitWithEsc();
    EXPECT_FALSE(x.Connected()) << "the toy connected to " << x.display;
}
