// Times the program's frames on a real X server and GL: first the real main
// loop (messages, scene, frame render, swap) for the frame rate and the CPU
// time the whole process spends on a frame (all threads, the software
// rasteriser's included), then the same frames taken apart stage by stage,
// each stage finished (glFinish, XSync) before the clock is read, so that its
// time is its own. Every way the platform can back and draw the offscreen
// target is timed in the same run, in interleaved rounds, one column each
// (target_paths.h; on Linux "copy", "framebuffer" and "shipped", each round a
// process of its own); a path name as second argument times that one alone.
//
//   cd build/release/tools/frame_timer && ../../../../scripts/with-xvfb.sh 24 ./frame_timer 600
#include "app/main_loop.h"
#include "app/message_pump.h"
#include "display/gl_window.h"
#include "display/offscreen_target.h"
#include "display/shape_polygons.h"
#include "display/viewport_size.h"
#include "platform/gl.h"
#include "platform/win_region.h"
#include "render/draw_entity.h"
#include "render/entity_list.h"
#include "render/render_frame.h"
#include "process_cpu_time.h"
#include "round_process.h"
#include "scene/scene.h"
#include "target_paths.h"
#include "window_system_finish.h"

#include <algorithm>
#include <chrono>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

namespace
{

// The program's window size.
const int WIDTH = 640;
const int HEIGHT = 480;

enum Stage
{
    SCENE_UPDATE,
    DRAW_SUBMIT,
    DRAW_RASTER,
    DEPTH_READ_BACK,
    SCAN,
    REGION_BUILD,
    SET_WINDOW_RGN,
    PRESENTATION,
    SWAP,
    STAGE_COUNT
};

// Not a stage of its own frame: the draw's own work alone, transforms and
// lighting, timed with no context current so that its GL calls do nothing.
const char *const OWN_DRAW_NAME = "  of which transforms and lighting (GL calls idle)";

const char *const STAGE_NAMES[STAGE_COUNT] = {
    "scene update",
    "draw into target: CPU (transforms, lighting, submit)",
    "draw into target: rasterising (glFinish)",
    "depth read-back",
    "scan (silhouette polygons)",
    "region build (CreatePolyPolygonRgn)",
    "SetWindowRgn with the window system's work",
    "presentation (textured quad, glFinish)",
    "swap (glFinish)",
};

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

void DrainMessages(void)
{
    while (HandleOneMessage())
    {
    }
}

// The real loop: each frame's wall time, and the process's CPU time over all.
struct LoopFrames
{
    std::vector<double> wall;
    double cpu = 0;
    double totalWall = 0;
};

void TimeMainLoop(int frames, LoopFrames *out)
{
    DrainMessages();
    double cpuStart = ProcessCpuMicroseconds();
    Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; i++)
    {
        Clock::time_point frameStart = Clock::now();
        DrainMessages();
        RunFrame();
        out->wall.push_back(Microseconds(frameStart, Clock::now()));
    }
    glFinish();
    out->totalWall += Microseconds(start, Clock::now());
    out->cpu += ProcessCpuMicroseconds() - cpuStart;
}

struct StagedFrames
{
    std::vector<double> times[STAGE_COUNT];
    std::vector<double> ownDraw;
    std::vector<double> polygons;
    double cpu = 0; // the process's CPU time over the staged frames
};

void TimeOwnDraw(StagedFrames *out)
{
    wglMakeCurrent(0, 0);
    UpdateScene();
    Clock::time_point start = Clock::now();
    DrawEntityList();
    FreeLightList();
    out->ownDraw.push_back(Microseconds(start, Clock::now()));
    wglMakeCurrent(g_glWindow.dc, g_glWindow.context);
}

// One frame as RenderFrame and UpdateWindowShape make it, with a clock
// between the stages.
void TimeOneFrame(StagedFrames *out, float *depth, ShapePolygons *shape)
{
    const int w = g_viewportSize.width;
    const int h = g_viewportSize.height;
    Clock::time_point t[STAGE_COUNT + 1];
    t[0] = Clock::now();
    UpdateScene();
    t[1] = Clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    wglMakeCurrent(g_offscreenTarget.dc, g_offscreenTarget.context);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    g_brightness = 1.0f;
    glColor4f(1, 1, 1, 1);
    DrawEntityList();
    FreeLightList();
    t[2] = Clock::now();
    glFinish();
    t[3] = Clock::now();
    glReadPixels(0, 0, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, depth);
    t[4] = Clock::now();
    shape->polygonCount = 0;
    shape->pointCount = 0;
    BuildShapePolygons(depth, w, h, 1, shape);
    t[5] = Clock::now();
    HRGN region = shape->polygonCount ? CreatePolyPolygonRgn(shape->points, shape->counts,
                                                             shape->polygonCount, WINDING)
                                      : CreateRectRgn(0, 0, 0, 0);
    t[6] = Clock::now();
    if (!SetWindowRgn(g_glWindow.window, region, TRUE))
        DeleteObject(region);
    FinishWindowSystemWork();
    t[7] = Clock::now();
    wglMakeCurrent(g_glWindow.dc, g_glWindow.context);
    PresentOffscreenTarget();
    glFinish();
    t[8] = Clock::now();
    SwapBuffers(g_glWindow.dc);
    glFinish();
    t[9] = Clock::now();
    for (int s = 0; s < STAGE_COUNT; s++)
        out->times[s].push_back(Microseconds(t[s], t[s + 1]));
    out->polygons.push_back(shape->polygonCount);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct PathFigures
{
    LoopFrames loop;
    StagedFrames staged;
};

void TimeStagedFrames(int frames, StagedFrames *staged, float *depth, ShapePolygons *shape)
{
    double cpuStart = ProcessCpuMicroseconds();
    for (int i = 0; i < frames; i++)
    {
        DrainMessages();
        TimeOneFrame(staged, depth, shape);
        TimeOwnDraw(staged);
    }
    staged->cpu += ProcessCpuMicroseconds() - cpuStart;
}

// ============================================================================
// A round: the window and target made on one path, its frames timed
// ============================================================================

struct RoundRequest
{
    int path;
    int frames;
    int first; // the path's first round: it names the renderer
};

// A round's figures cross to the parent as numbers: each series as its
// length and its values, each total as one value.
void PutSeries(std::vector<double> *out, const std::vector<double> &series)
{
    out->push_back((double)series.size());
    out->insert(out->end(), series.begin(), series.end());
}

void PutFigures(std::vector<double> *out, const PathFigures &f)
{
    PutSeries(out, f.loop.wall);
    out->push_back(f.loop.cpu);
    out->push_back(f.loop.totalWall);
    for (const std::vector<double> &series : f.staged.times)
        PutSeries(out, series);
    PutSeries(out, f.staged.ownDraw);
    PutSeries(out, f.staged.polygons);
    out->push_back(f.staged.cpu);
}

// Appends what PutFigures wrote from `*at` on; 0 when the numbers run out.
int TakeSeries(const std::vector<double> &in, size_t *at, std::vector<double> *series)
{
    if (*at >= in.size() || in.size() - *at - 1 < (size_t)in[*at])
        return 0;
    size_t count = (size_t)in[(*at)++];
    series->insert(series->end(), in.begin() + *at, in.begin() + *at + count);
    *at += count;
    return 1;
}

int TakeTotal(const std::vector<double> &in, size_t *at, double *total)
{
    if (*at >= in.size())
        return 0;
    *total += in[(*at)++];
    return 1;
}

int TakeFigures(const std::vector<double> &in, PathFigures *f)
{
    size_t at = 0;
    int taken = TakeSeries(in, &at, &f->loop.wall) && TakeTotal(in, &at, &f->loop.cpu) &&
                TakeTotal(in, &at, &f->loop.totalWall);
    for (std::vector<double> &series : f->staged.times)
        taken = taken && TakeSeries(in, &at, &series);
    return taken && TakeSeries(in, &at, &f->staged.ownDraw) &&
           TakeSeries(in, &at, &f->staged.polygons) && TakeTotal(in, &at, &f->staged.cpu) &&
           at == in.size();
}

int TimeRound(void *request, std::vector<double> *figures)
{
    const RoundRequest *r = (const RoundRequest *)request;
    SelectTargetPath(r->path);
    if (!CreateGLWindow(WIDTH, HEIGHT, 32))
    {
        fprintf(stderr,
                "frame_timer: no window and target on path %s (is DISPLAY an X server "
                "with GLX?)\n",
                TargetPathName(r->path));
        return 0;
    }
    if (r->first)
    {
        const char *threads = TargetPathThreads();
        printf("path %s: renderer %s%s%s\n", TargetPathName(r->path),
               (const char *)glGetString(GL_RENDERER), *threads ? ", " : "", threads);
    }
    fflush(stdout);
    const int w = g_viewportSize.width;
    const int h = g_viewportSize.height;
    std::vector<float> depth((size_t)w * h);
    std::vector<POINT> points(MaxShapePoints(w, h));
    std::vector<int> counts((size_t)w * h);
    ShapePolygons shape = {points.data(), counts.data(), points.size(), counts.size(), 0, 0};
    PathFigures round;
    LoopFrames warmUp; // the first frames compile shaders and fill caches
    TimeMainLoop(20, &warmUp);
    TimeMainLoop(r->frames, &round.loop);
    TimeStagedFrames(r->frames, &round.staged, depth.data(), &shape);
    PutFigures(figures, round);
    DestroyOffscreenTarget();
    KillGLWindow();
    return 1;
}

void PrintRow(const char *name, const std::vector<double> &values)
{
    printf("%-56s", name);
    for (double v : values)
        printf(" %12.1f", v);
    printf("\n");
}

void PrintFigures(const std::vector<int> &paths, const std::vector<PathFigures> &figures)
{
    printf("%-56s", "(medians in us unless said)");
    for (int path : paths)
        printf(" %12s", TargetPathName(path));
    printf("\n");
    std::vector<double> row;
    auto each = [&](const char *name, double (*value)(const PathFigures &))
    {
        row.clear();
        for (const PathFigures &f : figures)
            row.push_back(value(f));
        PrintRow(name, row);
    };
    each("main loop, unthrottled: frames per second",
         [](const PathFigures &f) { return f.loop.wall.size() / (f.loop.totalWall / 1e6); });
    each("main loop: wall time per frame",
         [](const PathFigures &f) { return Median(f.loop.wall); });
    each("main loop: process CPU time per frame (mean)",
         [](const PathFigures &f) { return f.loop.cpu / f.loop.wall.size(); });
    each("main loop: cores busy (CPU time / wall time)",
         [](const PathFigures &f) { return f.loop.cpu / f.loop.totalWall; });
    each("silhouette polygons per frame",
         [](const PathFigures &f) { return Median(f.staged.polygons); });
    std::vector<double> sums(figures.size(), 0), own(figures.size(), 0);
    for (int s = 0; s < STAGE_COUNT; s++)
    {
        row.clear();
        for (size_t i = 0; i < figures.size(); i++)
        {
            double median = Median(figures[i].staged.times[s]);
            row.push_back(median);
            sums[i] += median;
            if (s == SCENE_UPDATE || s == SCAN || s == REGION_BUILD)
                own[i] += median;
        }
        PrintRow(STAGE_NAMES[s], row);
        if (s == DRAW_SUBMIT)
            each(OWN_DRAW_NAME, [](const PathFigures &f) { return Median(f.staged.ownDraw); });
    }
    for (size_t i = 0; i < figures.size(); i++)
        own[i] += Median(figures[i].staged.ownDraw);
    PrintRow("own CPU work (scene, transforms, lighting, scan, region)", own);
    PrintRow("sum of the stages", sums);
    each("staged frames: process CPU time per frame (mean)",
         [](const PathFigures &f) { return f.staged.cpu / f.staged.times[0].size(); });
}

} // namespace

int main(int argc, char **argv)
{
    int frames = argc > 1 ? atoi(argv[1]) : 600;
    if (frames < 1)
        frames = 600;
    std::vector<int> paths;
    for (int p = 0; p < TargetPathCount(); p++)
        if (argc <= 2 || strcmp(argv[2], TargetPathName(p)) == 0)
            paths.push_back(p);
    if (paths.empty())
    {
        fprintf(stderr, "frame_timer: no target path named %s\n", argv[2]);
        return 1;
    }
    if (!LoadModel("nimbol.3ds", &g_model))
    {
        fprintf(stderr, "frame_timer: nimbol.3ds not found in the working folder\n");
        return 1;
    }

    HoldDisplayAcrossRounds();
    // Rounds of every path in turn, so that what else runs on the machine
    // weighs on each alike.
    const int ROUNDS = 6;
    const int perRound = (frames + ROUNDS - 1) / ROUNDS;
    std::vector<PathFigures> figures(paths.size());
    for (int round = 0; round < ROUNDS; round++)
        for (size_t i = 0; i < paths.size(); i++)
        {
            RoundRequest request = {paths[i], perRound, round == 0};
            std::vector<double> numbers;
            if (!RunRound(TimeRound, &request, &numbers) || !TakeFigures(numbers, &figures[i]))
            {
                fprintf(stderr, "frame_timer: round %d of path %s failed\n", round + 1,
                        TargetPathName(paths[i]));
                return 1;
            }
        }

    printf("frame_timer: %d frames of %dx%d per path in %d rounds\n", perRound * ROUNDS, WIDTH,
           HEIGHT, ROUNDS);
    PrintFigures(paths, figures);
    return 0;
}
