// How many rasteriser threads Mesa's llvmpipe starts under the layer: at most
// two on a display of up to 80 Hz (60 Hz where the mode gives no rate), four
// on a faster one, never more than the processors the process may run on,
// none on one processor; a user's own LP_NUM_THREADS wins; the fault leaves Mesa's own
// count. Each case is a child process of its own, since Mesa reads the count
// once, when the layer first opens the display: the child pins itself to some
// processors, opens the program's GL window and counts its threads by name.
#include <gtest/gtest.h>

#include "display/gl_window.h"
#include "platform/gl.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/rasteriser_threads.h"
#include "platform/linux/x11/x11_refresh_rate.h"

#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace
{

struct ThreadCase
{
    const char *name;
    int processors;       // pinned to this many of the usable ones
    const char *ownValue; // the user's LP_NUM_THREADS, or null for none
    int fault;            // "RasteriserThreads" set
    int hertz;            // the display's mode, set before the layer opens its
                          // connection; 0: one that gives no rate (60 Hz)
    int threads;          // llvmpipe threads expected; -1: Mesa's own count
};

const ThreadCase CASES[] = {
    {"one processor: rasterised on the program's thread", 1, nullptr, 0, 144, 0},
    {"no rate known, two processors: two threads", 2, nullptr, 0, 0, 2},
    {"60 Hz, six processors: two threads", 6, nullptr, 0, 60, 2},
    {"75 Hz, six processors: two threads", 6, nullptr, 0, 75, 2},
    {"144 Hz, three processors: three threads", 3, nullptr, 0, 144, 3},
    {"144 Hz, six processors: four threads", 6, nullptr, 0, 144, 4},
    {"the user's count wins over the processors", 2, "6", 0, 60, 6},
    {"the user's count wins over the most", 6, "5", 0, 144, 5},
    // Mesa's own count: one thread per processor the process may run on.
    {"the fault leaves Mesa's own count", 6, nullptr, 1, 60, 6},
};

// What a child saw, sent back through a pipe.
struct ChildReport
{
    int window;        // the GL window opened
    int llvmpipe;      // the renderer is llvmpipe
    int threads;       // distinct threads named llvmpipe-N
    char variable[16]; // LP_NUM_THREADS as the child had it after opening, "-" for none
};

int PinToProcessors(int count)
{
    cpu_set_t usable, pinned;
    if (sched_getaffinity(0, sizeof usable, &usable) != 0)
        return 0;
    CPU_ZERO(&pinned);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; cpu++)
        if (CPU_ISSET(cpu, &usable))
        {
            CPU_SET(cpu, &pinned);
            taken++;
        }
    return sched_setaffinity(0, sizeof pinned, &pinned) == 0;
}

ChildReport RunChild(const ThreadCase &c)
{
    ChildReport report = {};
    if (c.ownValue)
        setenv("LP_NUM_THREADS", c.ownValue, 1);
    else
        unsetenv("LP_NUM_THREADS");
    PlatformSetFault("RasteriserThreads", c.fault);
    if (!X11UseRefreshMode(c.hertz) || !PinToProcessors(c.processors) ||
        !CreateGLWindow(64, 48, 32))
        return report;
    report.window = 1;
    const char *renderer = (const char *)glGetString(GL_RENDERER);
    report.llvmpipe = renderer && strstr(renderer, "llvmpipe") != nullptr;
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    report.threads = LinuxRunningRasteriserThreads();
    const char *variable = getenv("LP_NUM_THREADS");
    snprintf(report.variable, sizeof report.variable, "%s", variable ? variable : "-");
    KillGLWindow();
    return report;
}

int ReportOf(const ThreadCase &c, ChildReport *report)
{
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    pid_t pid = fork();
    if (pid == 0)
    {
        close(fds[0]);
        ChildReport r = RunChild(c);
        ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == (ssize_t)sizeof r ? 0 : 1);
    }
    close(fds[1]);
    ssize_t got = read(fds[0], report, sizeof *report);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return got == (ssize_t)sizeof *report && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int UsableProcessors(void)
{
    cpu_set_t usable;
    return sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 1;
}

TEST(RasteriserThreadsTest, TheLayerAsksForFewThreadsAndLeavesTheUsersOwnCount)
{
    int usable = UsableProcessors();
    for (const ThreadCase &c : CASES)
    {
        SCOPED_TRACE(c.name);
        if (c.processors > usable)
        {
            printf("skipped on %d usable processors: %s\n", usable, c.name);
            continue;
        }
        ChildReport report = {};
        ASSERT_TRUE(ReportOf(c, &report));
        ASSERT_TRUE(report.window) << "no GL window";
        if (!report.llvmpipe)
            GTEST_SKIP() << "the renderer is not llvmpipe";
        EXPECT_EQ(report.threads, c.threads);
        // The layer's own choice is Mesa's variable, set where the user set none.
        std::string variable = c.ownValue ? c.ownValue : c.fault ? "-" : std::to_string(c.threads);
        EXPECT_EQ(report.variable, variable);
    }
}

} // namespace
