// The README's run command, `bash scripts/run.sh`, as a person on a Wayland
// desktop without any X server types it (a headless sway without XWayland:
// no DISPLAY). The script says how to quit before the figure shows, the
// figure stands on the compositor's screen (grim's capture, kept as
// run_script_screenshot.png beside this test), an Esc pressed as a person
// presses it ends the run, and the script exits 0. A script that took this
// desktop for none started a virtual display of its own, said nothing of
// Esc, sent its Esc there and waited for the person.
#include "support/wayland/screen_capture.h"
#include "support/wayland/wayland_clients.h"
#include "png_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace
{

enum
{
    WINDOW_WIDTH = 640, // the toy's window, at the output's top-left corner
    WINDOW_HEIGHT = 480,
    // The figure covers a few per cent of its window.
    FIGURE_PIXELS_LEAST = 2000
};

// with-sway.sh's background, as grim captures it.
const unsigned BACKGROUND = 0x305070;

using Clock = std::chrono::steady_clock;

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The figure's colours: its lit surface is a greyish red (green and blue
// about two thirds of red), its unlit side near black. Neither the
// background nor the toy's clear colour (pure red) is one of them.
bool IsLitFigureColour(unsigned pixel)
{
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r > g && r > b && 2 * g >= r && 2 * b >= r && abs(g - b) < 40;
}

bool IsNearBlack(unsigned pixel)
{
    return ((pixel >> 16) & 0xFF) <= 48 && ((pixel >> 8) & 0xFF) <= 48 && (pixel & 0xFF) <= 48;
}

struct Seen
{
    long lit = 0;     // lit figure-coloured pixels inside the window's box
    long other = 0;   // pixels there of neither of the figure's colours
    long changed = 0; // pixels inside the box that differ from the background
    long outside = 0; // pixels outside the box that differ from it
};

Seen Look(const ScreenCapture &c)
{
    Seen s;
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++)
        {
            unsigned pixel = CapturePixel(c, x, y);
            if (pixel == BACKGROUND)
                continue;
            if (x >= WINDOW_WIDTH || y >= WINDOW_HEIGHT)
            {
                s.outside++;
                continue;
            }
            s.changed++;
            if (IsLitFigureColour(pixel))
                s.lit++;
            else if (!IsNearBlack(pixel))
                s.other++;
        }
    return s;
}

// The figure shows: a figure's size of its lit colour, hardly a pixel of
// any other colour (a clear-coloured or white window would be all other),
// far less than the window's whole rectangle (a window shown whole, black
// round the figure, would be all of it), and nothing outside the window.
bool ShowsTheFigure(const Seen &s)
{
    return s.lit >= FIGURE_PIXELS_LEAST && s.other * 100 <= s.changed &&
           s.changed * 2 < WINDOW_WIDTH * WINDOW_HEIGHT && s.outside == 0;
}

std::string ReadText(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `bash scripts/run.sh` in its own process group, its output and messages
// in `log`.
pid_t StartRunScript(const std::string &log)
{
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    setpgid(0, 0);
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        _exit(126);
    dup2(out, 1);
    dup2(out, 2);
    int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, 0);
    execlp("bash", "bash", QN_RUN_SCRIPT, (char *)nullptr);
    _exit(127);
}

// Waits up to `seconds` for the script's exit; true with its status.
bool WaitExit(pid_t pid, double seconds, int *code)
{
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
            *code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        }
        Pause(100);
    }
    return false;
}

class RunScript : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        int code = 0;
        if (pid > 0 && !WaitExit(pid, 0, &code))
        {
            kill(-pid, SIGTERM);
            WaitExit(pid, 30, &code);
        }
    }

    pid_t pid = -1;
};

TEST_F(RunScript, OnWaylandWithoutXTheFigureShowsAndEscEndsTheRun)
{
    ASSERT_EQ(getenv("DISPLAY"), nullptr) << "the desktop must offer no X server";
    WaylandClient keyboard;
    ASSERT_TRUE(StartHeldKeyboard(&keyboard));
    std::string log = "run_script.log";
    pid = StartRunScript(log);
    ASSERT_GT(pid, 0);

    // The build comes first: the release tree may be built from nothing.
    // Whatever the script says must be said before the figure shows.
    auto end = Clock::now() + std::chrono::minutes(20);
    auto nextLook = Clock::now();
    std::string said;
    while (said.find("Esc quits") == std::string::npos)
    {
        int code = 0;
        ASSERT_LT(Clock::now(), end) << "run.sh said nothing of Esc:\n" << said;
        ASSERT_FALSE(WaitExit(pid, 0, &code)) << "run.sh ended with " << code << ":\n" << said;
        ScreenCapture early;
        if (Clock::now() >= nextLook && CaptureScreen(&early))
        {
            ASSERT_FALSE(ShowsTheFigure(Look(early)))
                << "the figure shows, and nothing said how to quit:\n"
                << ReadText(log);
            nextLook = Clock::now() + std::chrono::seconds(2);
        }
        Pause(200);
        said = ReadText(log);
    }

    ScreenCapture capture;
    Seen seen;
    end = Clock::now() + std::chrono::minutes(1);
    while (Clock::now() < end && !ShowsTheFigure(seen))
    {
        ASSERT_TRUE(CaptureScreen(&capture));
        seen = Look(capture);
        if (!ShowsTheFigure(seen))
            Pause(100);
    }
    EXPECT_TRUE(WritePng("run_script_screenshot.png", capture.rgb, capture.width, capture.height));
    ASSERT_TRUE(ShowsTheFigure(seen))
        << seen.lit << " lit figure-coloured and " << seen.other << " of other colours of "
        << seen.changed << " changed pixels in its box, " << seen.outside
        << " outside (run_script_screenshot.png)";
    printf("the figure: %ld lit, %ld of other colours, of %ld changed pixels in its box\n",
           seen.lit, seen.other, seen.changed);

    // A person presses Esc and, when nothing happens, presses it again.
    int code = -1;
    bool ended = false;
    for (int press = 0; press < 5 && !ended; press++)
    {
        ASSERT_EQ(system("wtype -s 100 -k Escape"), 0);
        ended = WaitExit(pid, 10, &code);
    }
    ASSERT_TRUE(ended) << "Esc did not end the run:\n" << ReadText(log);
    pid = -1;
    EXPECT_EQ(code, 0) << ReadText(log);
    EXPECT_EQ(ReadText(log).find("virtual display"), std::string::npos)
        << "the script took the desktop for none:\n"
        << ReadText(log);
}

} // namespace
