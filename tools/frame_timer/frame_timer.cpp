// Times the program's frames on a real X server and GL: first the real main
// loop (messages, scene, frame render, swap) for the frame rate, the frame
// period and the CPU time the whole process spends on a frame (all threads,
// the software rasteriser's included), then the program's own frames again,
// stage by stage at its frame marks (display/frame_marks.h), each stage
// finished (glFinish, XSync) before the clock is read, so that its time is
// its own. Every way the platform can back, draw and swap the offscreen
// target is timed in the same run, in interleaved rounds, one column each
// (target_paths.h; on Linux "copy", "framebuffer", "unpaced", "shipped" and
// "shipped-144", each round a process of its own); a path name as second
// argument times that one alone ("gl-pass" runs only so).
//
//   cd build/release/tools/frame_timer && ../../../../scripts/with-xvfb.sh 24 ./frame_timer 600
#include "app/main_loop.h"
#include "app/message_pump.h"
#include "display/gl_window.h"
#include "display/frame_marks.h"
#include "display/offscreen_target.h"
#include "display/window_shape.h"
#include "platform/gl.h"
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
    "swap (glFinish; with the pacing wait when paced)",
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

// The staged frame's clock, read at each of the program's own frame marks:
// the time since the mark before goes to the mark's stage. Before a stage's
// clock is read its work is finished (glFinish, the window system's), so that
// every stage's time is its own; the draw's mark splits the submit from the
// rasteriser's work on it.
Clock::time_point lastMark;
double stageTimes[STAGE_COUNT];

const Stage STAGE_OF_MARK[FRAME_MARK_COUNT] = {
    STAGE_COUNT,    SCENE_UPDATE, DRAW_SUBMIT, DEPTH_READ_BACK, SCAN, REGION_BUILD,
    SET_WINDOW_RGN, PRESENTATION, SWAP,
};

void CloseStage(Stage stage)
{
    Clock::time_point now = Clock::now();
    if (stage < STAGE_COUNT)
        stageTimes[stage] = Microseconds(lastMark, now);
    lastMark = now;
}

void TakeFrameMark(FrameMark mark)
{
    if (mark == FRAME_MARK_REGION_SET)
        FinishWindowSystemWork();
    else if (mark == FRAME_MARK_PRESENTED || mark == FRAME_MARK_SWAPPED)
        glFinish();
    CloseStage(STAGE_OF_MARK[mark]);
    if (mark == FRAME_MARK_DRAWN)
    {
        glFinish();
        CloseStage(DRAW_RASTER);
    }
}

// One frame of the program's own, RunFrame, with the clock at its marks; a
// stage the frame skips (an empty shape given again, a lost target) takes 0.
void TimeOneFrame(StagedFrames *out)
{
    for (double &time : stageTimes)
        time = 0;
    g_frameMarkListener = TakeFrameMark;
    RunFrame();
    g_frameMarkListener = 0;
    for (int s = 0; s < STAGE_COUNT; s++)
        out->times[s].push_back(stageTimes[s]);
    out->polygons.push_back(g_windowShape.lastPolygonCount);
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[(size_t)(fraction * (values.size() - 1) + 0.5)];
}

double Median(const std::vector<double> &values)
{
    return Percentile(values, 0.5);
}

struct PathFigures
{
    LoopFrames loop;
    StagedFrames staged;
};

void TimeStagedFrames(int frames, StagedFrames *staged)
{
    double cpuStart = ProcessCpuMicroseconds();
    for (int i = 0; i < frames; i++)
    {
        DrainMessages();
        TimeOneFrame(staged);
        TimeOwnDraw(staged);
    }
    staged->cpu += ProcessCpuMicroseconds() - cpuStart;
}

struct RoundRequest
{
    int path;
    int frames;
    int first; // the path's first round: it names the renderer
};

// A round's figures cross to the parent as numbers, in the order of this
// one list: each series as its length and its values, each total as one
// value. The parent adds a round's numbers to the path's figures.
struct FigureField
{
    std::vector<double> *series; // or null, for a total
    double *total;
};

std::vector<FigureField> FigureFields(PathFigures *f)
{
    std::vector<FigureField> fields = {
        {&f->loop.wall, 0}, {0, &f->loop.cpu}, {0, &f->loop.totalWall}};
    for (std::vector<double> &series : f->staged.times)
        fields.push_back({&series, 0});
    fields.push_back({&f->staged.ownDraw, 0});
    fields.push_back({&f->staged.polygons, 0});
    fields.push_back({0, &f->staged.cpu});
    return fields;
}

void PutFigures(std::vector<double> *out, PathFigures *f)
{
    for (const FigureField &field : FigureFields(f))
        if (field.series)
        {
            out->push_back((double)field.series->size());
            out->insert(out->end(), field.series->begin(), field.series->end());
        }
        else
            out->push_back(*field.total);
}

// 0 when the numbers run out before the list does, or outlast it.
int TakeFigures(const std::vector<double> &in, PathFigures *f)
{
    size_t at = 0;
    for (const FigureField &field : FigureFields(f))
    {
        if (at >= in.size())
            return 0;
        double value = in[at++];
        if (!field.series)
        {
            *field.total += value;
            continue;
        }
        if (value < 0 || in.size() - at < (size_t)value)
            return 0;
        field.series->insert(field.series->end(), in.begin() + at, in.begin() + at + (size_t)value);
        at += (size_t)value;
    }
    return at == in.size();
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
    PathFigures round;
    LoopFrames warmUp; // the first frames compile shaders and fill caches
    TimeMainLoop(20, &warmUp);
    TimeMainLoop(r->frames, &round.loop);
    TimeStagedFrames(r->frames, &round.staged);
    PutFigures(figures, &round);
    DestroyOffscreenTarget();
    KillGLWindow();
    return 1;
}

void PrintRow(const char *name, const std::vector<double> &values)
{
    printf("%-56s", name);
    // Small figures (cores busy) with two decimals, times in whole tenths.
    for (double v : values)
        printf(v < 10 ? " %12.2f" : " %12.1f", v);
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
    each("main loop: frames per second",
         [](const PathFigures &f) { return f.loop.wall.size() / (f.loop.totalWall / 1e6); });
    each("main loop: frame period (wall time per frame)",
         [](const PathFigures &f) { return Median(f.loop.wall); });
    each("main loop: frame period, 99th percentile",
         [](const PathFigures &f) { return Percentile(f.loop.wall, 0.99); });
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
        if (argc <= 2 ? TargetPathTimedByDefault(p) : strcmp(argv[2], TargetPathName(p)) == 0)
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
