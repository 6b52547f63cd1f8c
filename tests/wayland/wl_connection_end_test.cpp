// The connection to the compositor ends in the middle of a run, natively on
// sway: the program (its WinMain, in a child of the test) ends its run as
// after a close request, the settings written, with exit 0, whatever ended
// it. The layer's fault switch ends it once the figure shows (the test's
// signal sets the fault between two frames): the compositor closing the
// socket; the compositor ending it for a protocol error; and, where
// libwayland's buffer has a fixed size (up to 1.22), libwayland's own end
// when the buffer overflows, with regions of over ten thousand rectangles
// sent without the layer's flow control (the errno of that end is EAGAIN,
// and every later flush fails with it). From 1.23 libwayland grows its
// buffer instead and that end does not come.
#include <gtest/gtest.h>

#include "platform/linux/shared/fault_switch.h"
#include "platform/win_entry.h"
#include "support/chunk_writer.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "support/wayland/screen_capture.h"

#include <signal.h>
#include <wayland-version.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{

const unsigned BACKGROUND = 0x305070; // with-sway.sh's
const long FIGURE_PIXELS_LEAST = 500;
const long SETTINGS_SIZE = 1348;
const double DEADLINE = 60.0;

const char *faultOnSignal;

void SetFaultOnSignal(int)
{
    PlatformSetFault(faultOnSignal, 1);
}

// The program's run in a child, in `folder`; the fault is set on SIGUSR1.
pid_t StartRun(const TempFolder &folder, const char *fault)
{
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (chdir(folder.Path().c_str()) != 0)
        _exit(127);
    faultOnSignal = fault;
    signal(SIGUSR1, SetFaultOnSignal);
    exit(WinMain(GetModuleHandleA(0), 0, (LPSTR) "", 0));
}

long FigurePixels(void)
{
    ScreenCapture capture;
    if (!CaptureScreen(&capture))
        return -1;
    long count = 0;
    for (int y = 0; y < capture.height; y++)
        for (int x = 0; x < capture.width; x++)
            count += CapturePixel(capture, x, y) != BACKGROUND;
    return count;
}

bool WaitForFigure(void)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    while (std::chrono::steady_clock::now() < end)
    {
        if (FigurePixels() >= FIGURE_PIXELS_LEAST)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The child's exit status within the deadline; -1 when it is still running
// (it is then killed).
int WaitForExit(pid_t pid)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    int status = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

long FileSize(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (long)info.st_size : -1;
}

TEST(WlConnectionEndTest, AConnectionThatEndsMidRunEndsTheRunWithTheSettingsWritten)
{
    struct Case
    {
        const char *fault;
        bool cubes; // the model of thousands of small cubes, else the shipped one
    } cases[] = {
        {"CompositorEndsConnection", false},
        {"CompositorProtocolError", false},
        {"UnpacedInputRegion", true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.fault);
        if (c.cubes && WAYLAND_VERSION_MAJOR == 1 && WAYLAND_VERSION_MINOR >= 23)
            continue; // the buffer grows: no overflow to end the connection
        TempFolder folder;
        ASSERT_TRUE(WriteBytesFile(folder.File("nimbol.3ds"), c.cubes
                                                                  ? CubeLatticeFile(16, 1.0f, 0.2f)
                                                                  : ReadBytesFile("nimbol.3ds")));
        pid_t pid = StartRun(folder, c.fault);
        ASSERT_GT(pid, 0);
        bool shown = WaitForFigure();
        kill(pid, SIGUSR1);
        int code = WaitForExit(pid);
        ASSERT_TRUE(shown) << "the figure never showed";
        EXPECT_EQ(0, code) << "-1: the run went on without its compositor";
        EXPECT_EQ(SETTINGS_SIZE, FileSize(folder.File("quorblenimbol.cfg")));
    }
}

} // namespace
