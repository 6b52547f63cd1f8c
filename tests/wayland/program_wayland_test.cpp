// The real program natively on a headless Wayland desktop of its own
// (QN_DESKTOP: sway, labwc), where DISPLAY names an X display: what only a
// native run can show, that it opens nothing of X11. Every behaviour a person
// is given runs on every desktop in the table of
// tests/program/program_desktop_test.cpp.
#include "program/toy_process.h"
#include "support/wayland/screen_capture.h"
#include "support/wayland/wayland_clients.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <stddef.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

enum
{
    SETTINGS_SIZE = 1348,
    // The figure covers a few per cent of its window; a whole window of
    // anything would be far more.
    FIGURE_PIXELS_LEAST = 500
};

// The desktop scripts' background, as grim captures it.
const unsigned BACKGROUND = 0x305070;

const double DEADLINE = 60.0;

// How many pixels of a capture differ from the background.
static long FigurePixels(const ScreenCapture &c)
{
    long figure = 0;
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++)
            figure += CapturePixel(c, x, y) != BACKGROUND;
    return figure;
}

// Captures until the figure shows and moves: the toy is in its main loop.
static bool WaitForMovingFigure(void)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    long before = -1;
    while (std::chrono::steady_clock::now() < end)
    {
        ScreenCapture capture;
        if (CaptureScreen(&capture))
        {
            long figure = FigurePixels(capture);
            bool shows = figure >= FIGURE_PIXELS_LEAST;
            if (shows && before >= 0 && figure != before)
                return true;
            before = shows ? figure : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

static long FileSize(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (long)info.st_size : -1;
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
TEST(ProgramWaylandTest, ANativeRunOpensNoXDisplay)
{
    ASSERT_EQ(getenv("DISPLAY"), nullptr) << "the desktop must offer no X server";
    WaylandClient keyboard;
    ASSERT_TRUE(StartHeldKeyboard(&keyboard));
    UnstartedXDisplay x;
    ASSERT_TRUE(x.Listen());
    setenv("DISPLAY", x.display.c_str(), 1);
    ToyProcess toy;
    toy.Start();
    unsetenv("DISPLAY");
    ASSERT_TRUE(WaitForMovingFigure()) << "the figure never showed";
    ASSERT_EQ(0, system("wtype -s 100 -k Escape"));
    int code = -1;
    ASSERT_TRUE(toy.WaitExit(DEADLINE, &code)) << "Esc did not end the run";
    EXPECT_EQ(0, code);
    EXPECT_EQ(SETTINGS_SIZE, FileSize(toy.Folder().Path() + "/quorblenimbol.cfg"));
    EXPECT_FALSE(x.Connected()) << "the toy connected to " << x.display;
}
