// soak_monitor: runs the program on the current X display for a set time with
// scripted input (soak_input), samples every second its resident memory and
// the X resources the server holds for it, and counts its window's shape
// changes. Then presses Esc and expects a clean exit that wrote the settings.
//
//   soak_monitor --folder DIR [--seconds N] [--warmup N] [--exit-only] -- PROGRAM [ARG...]
//
// Passes (exit 0) when, after the warm-up, the resident memory stays within
// --memory-slack-kib (1024) above the highest value of the first fifth of
// the time after it (10 s at least), every X resource count and
// the pixmap bytes stay as they were, and every second brings at least one
// shape change; and the program exits with 0 on Esc and has written the
// settings file in DIR. --exit-only (for a run under valgrind) keeps only the
// last two checks.
#include "soak_child.h"
#include "soak_input.h"
#include "soak_xclient.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <string>
#include <vector>

// ---- Options ----------------------------------------------------------------

struct SoakOptions
{
    double seconds = 600;
    double warmup = 10;
    long memorySlackKib = 1024;
    double startTimeout = 60;
    double exitTimeout = 20;
    int exitOnly = 0;
    std::string folder;
    std::string settingsName = "quorblenimbol.cfg";
    std::string title = "Quorble Nimbol";
    std::vector<char *> command;
};

static int ParseOptions(int argc, char **argv, SoakOptions *options)
{
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        auto value = [&](void) -> const char * { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--")
        {
            for (++i; i < argc; ++i)
                options->command.push_back(argv[i]);
        }
        else if (arg == "--seconds")
            options->seconds = atof(value());
        else if (arg == "--warmup")
            options->warmup = atof(value());
        else if (arg == "--memory-slack-kib")
            options->memorySlackKib = atol(value());
        else if (arg == "--start-timeout")
            options->startTimeout = atof(value());
        else if (arg == "--exit-timeout")
            options->exitTimeout = atof(value());
        else if (arg == "--exit-only")
            options->exitOnly = 1;
        else if (arg == "--folder")
            options->folder = value();
        else if (arg == "--settings")
            options->settingsName = value();
        else if (arg == "--title")
            options->title = value();
        else
        {
            fprintf(stderr, "soak: unknown option %s\n", arg.c_str());
            return 0;
        }
    }
    if (options->folder.empty() || options->command.empty())
    {
        fprintf(stderr, "usage: soak_monitor --folder DIR [--seconds N] [--warmup N] "
                        "[--exit-only] -- PROGRAM [ARG...]\n");
        return 0;
    }
    options->command.push_back(nullptr);
    return 1;
}

// ---- Time and X errors ------------------------------------------------------

static double Now(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static void SleepUntil(double when)
{
    double wait = when - Now();
    if (wait <= 0)
        return;
    struct timespec pause = {(time_t)wait, (long)((wait - (double)(time_t)wait) * 1e9)};
    nanosleep(&pause, 0);
}

// The program's window may go while a request names it; that must not end
// the watch (Xlib's default handler exits).
static int g_xErrors;
static int CountXError(Display *, XErrorEvent *)
{
    ++g_xErrors;
    return 0;
}

// ---- The verdict ------------------------------------------------------------

struct SoakVerdict
{
    std::vector<std::string> failures;

    void Fail(const std::string &why)
    {
        if (failures.size() < 20)
            fprintf(stderr, "soak: FAIL: %s\n", why.c_str());
        failures.push_back(why);
    }
};

struct FileState
{
    int exists;
    long size;
    struct timespec modified;
};

static FileState StatFile(const std::string &path)
{
    FileState state = {};
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
    {
        state.exists = 1;
        state.size = (long)info.st_size;
        state.modified = info.st_mtim;
    }
    return state;
}

// ---- The watch --------------------------------------------------------------

struct SoakWatch
{
    long baselineKib = -1;
    long maxKib = -1;
    long minKib = -1;
    XResourceSample baseline;
    int haveBaseline = 0;
    int resourceChanges = 0;
    int secondsWithoutShape = 0;
    long shapeChanges = 0;
    long secondsWatched = 0;
};

// Waits for the program's X client and its window; None when it never shows.
static Window WaitForWindow(Display *display, SoakChild *child, const SoakOptions *options,
                            XResClient *client, SoakVerdict *verdict)
{
    double deadline = Now() + options->startTimeout;
    while (Now() < deadline)
    {
        if (PollChild(child))
        {
            verdict->Fail(std::string("the program ended before its window showed: ") +
                          DescribeExit(child->status));
            return None;
        }
        if (FindClientOfPid(display, child->pid, client))
        {
            Window window = FindClientWindow(display, client, options->title.c_str());
            if (window != None)
                return window;
        }
        SleepUntil(Now() + 0.1);
    }
    verdict->Fail("no window titled '" + options->title + "' within the start time");
    return None;
}

static void SampleSecond(Display *display, SoakChild *child, const XResClient *client, long second,
                         long shapes, const SoakOptions *options, SoakWatch *watch,
                         SoakVerdict *verdict)
{
    long kib = ResidentKib(child->pid);
    XResourceSample sample;
    int sampled = SampleXResources(display, client, &sample);
    printf("t=%lds rss_kib=%ld shape_changes=%ld %s\n", second, kib, shapes,
           sampled ? DescribeXResources(&sample).c_str() : "xres=?");
    fflush(stdout);
    if (options->exitOnly || second <= (long)options->warmup)
        return;

    ++watch->secondsWatched;
    watch->shapeChanges += shapes;
    if (shapes == 0)
    {
        ++watch->secondsWithoutShape;
        verdict->Fail("no shape change in second " + std::to_string(second));
    }
    // The memory level to hold is the highest of the first fifth of the run
    // after the warm-up (10 s at least): the GL driver's own blocks come and
    // go from frame to frame (over 1 MiB with llvmpipe), so a single sample
    // may fall on a low, and the driver's high-water mark settles only as
    // the slowly tumbling figure has shown it most of its poses. A leak
    // shows as growth over the four fifths that follow.
    double window = (options->seconds - options->warmup) / 5;
    if (window < 10)
        window = 10;
    if (second <= (long)(options->warmup + window))
    {
        if (kib > watch->baselineKib)
            watch->baselineKib = kib;
        watch->maxKib = watch->baselineKib;
        watch->minKib = watch->minKib < 0 || kib < watch->minKib ? kib : watch->minKib;
    }
    else
    {
        if (kib > watch->maxKib)
            watch->maxKib = kib;
        if (kib < watch->minKib)
            watch->minKib = kib;
        if (kib - watch->baselineKib > options->memorySlackKib)
            verdict->Fail("resident memory " + std::to_string(kib) + " KiB at " +
                          std::to_string(second) + " s, at most " +
                          std::to_string(watch->baselineKib) + " KiB after the warm-up");
    }
    if (!watch->haveBaseline)
    {
        watch->baseline = sample;
        watch->haveBaseline = sampled;
        return;
    }
    if (!sampled)
        verdict->Fail("X resources could not be sampled at " + std::to_string(second) + " s");
    else if (sample.counts != watch->baseline.counts ||
             sample.pixmapBytes != watch->baseline.pixmapBytes)
    {
        ++watch->resourceChanges;
        verdict->Fail("X resources at " + std::to_string(second) +
                      " s: " + DescribeXResources(&sample) +
                      "; after the warm-up: " + DescribeXResources(&watch->baseline));
        watch->baseline = sample; // report each further change once
    }
}

static void RunInput(Display *display, Window window, SoakChild *child, const XResClient *client,
                     const SoakOptions *options, SoakWatch *watch, SoakInput *input,
                     SoakVerdict *verdict)
{
    int shapeEvent, shapeError;
    XShapeQueryExtension(display, &shapeEvent, &shapeError);
    XShapeSelectInput(display, window, ShapeNotifyMask);
    XSync(display, False);

    StartInput(input, display, window);
    long totalTicks = (long)(options->seconds * SOAK_TICKS_PER_SECOND);
    long shapes = 0;
    double start = Now();
    for (long tick = 0; tick < totalTicks; ++tick)
    {
        if (PollChild(child))
        {
            verdict->Fail(std::string("the program ended during the run: ") +
                          DescribeExit(child->status));
            return;
        }
        StepInput(input, tick);
        while (XPending(display))
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == shapeEvent + ShapeNotify)
                ++shapes;
        }
        if ((tick + 1) % SOAK_TICKS_PER_SECOND == 0)
        {
            SampleSecond(display, child, client, (tick + 1) / SOAK_TICKS_PER_SECOND, shapes,
                         options, watch, verdict);
            shapes = 0;
        }
        SleepUntil(start + (double)(tick + 1) * SOAK_TICK_MS / 1000.0);
    }
}

int main(int argc, char **argv)
{
    SoakOptions options;
    if (!ParseOptions(argc, argv, &options))
        return 2;
    Display *display = XOpenDisplay(0);
    if (!display)
    {
        fprintf(stderr, "soak: no X display\n");
        return 2;
    }
    XSetErrorHandler(CountXError);
    if (!CheckExtensions(display))
        return 2;

    std::string settingsPath = options.folder + "/" + options.settingsName;
    FileState settingsBefore = StatFile(settingsPath);

    SoakVerdict verdict;
    SoakChild child;
    if (!StartChild(options.command.data(), options.folder.c_str(), &child))
    {
        fprintf(stderr, "soak: could not start %s\n", options.command[0]);
        return 2;
    }

    XResClient client = {};
    SoakWatch watch;
    SoakInput input = {};
    Window window = WaitForWindow(display, &child, &options, &client, &verdict);
    if (window != None)
    {
        RunInput(display, window, &child, &client, &options, &watch, &input, &verdict);
        if (!child.exited)
        {
            SendEscape(&input);
            if (!WaitChild(&child, options.exitTimeout))
            {
                verdict.Fail("the program did not exit within " +
                             std::to_string((int)options.exitTimeout) + " s of Esc");
                KillChild(&child);
            }
            else if (!WIFEXITED(child.status) || WEXITSTATUS(child.status) != 0)
                verdict.Fail(std::string("the program ended with ") + DescribeExit(child.status));
        }
        FileState settingsAfter = StatFile(settingsPath);
        int rewritten = settingsAfter.exists &&
                        (!settingsBefore.exists ||
                         settingsAfter.modified.tv_sec != settingsBefore.modified.tv_sec ||
                         settingsAfter.modified.tv_nsec != settingsBefore.modified.tv_nsec);
        if (verdict.failures.empty() && (!rewritten || settingsAfter.size < 1348))
            verdict.Fail("the settings file " + settingsPath + " was not written at exit");
    }
    KillChild(&child);

    if (!options.exitOnly && watch.haveBaseline)
        printf("soak: resident memory at most %ld KiB in the first fifth after the warm-up, "
               "%ld..%ld KiB in all\n"
               "soak: X resources after the warm-up: %s (%d changes)\n"
               "soak: %ld shape changes in %ld s watched, %d seconds without one\n",
               watch.baselineKib, watch.minKib, watch.maxKib,
               DescribeXResources(&watch.baseline).c_str(), watch.resourceChanges,
               watch.shapeChanges, watch.secondsWatched, watch.secondsWithoutShape);
    printf("soak: %d drags, %d moved the window, %d found no point on the shape\n",
           input.dragsTried, input.dragsMoved, input.dragsMissed);
    printf("soak: %s (%zu failures)\n", verdict.failures.empty() ? "PASS" : "FAIL",
           verdict.failures.size());
    XCloseDisplay(display);
    return verdict.failures.empty() ? 0 : 1;
}
