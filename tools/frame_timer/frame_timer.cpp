// Times the program's frames on a real X server and GL: first the real main
// loop (messages, scene, frame render, swap) for the frame rate, then the
// same frames taken apart stage by stage, each stage finished (glFinish,
// XSync) before the clock is read, so that its time is its own.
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
#include "scene/scene.h"
#include "window_system_finish.h"

#include <algorithm>
#include <chrono>
#include <stdio.h>
#include <stdlib.h>
#include <vector>

namespace
{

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

// The real loop for `frames` frames; frames per second.
double TimeMainLoop(int frames)
{
    DrainMessages();
    Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; i++)
    {
        DrainMessages();
        RunFrame();
    }
    glFinish();
    return frames / (Microseconds(start, Clock::now()) / 1e6);
}

struct StagedFrames
{
    std::vector<double> times[STAGE_COUNT];
    std::vector<double> ownDraw;
    std::vector<int> polygons;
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

double Mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0 : sum / values.size();
}

} // namespace

int main(int argc, char **argv)
{
    int frames = argc > 1 ? atoi(argv[1]) : 600;
    if (frames < 1)
        frames = 600;
    if (!CreateGLWindow(640, 480, 32))
    {
        fprintf(stderr, "frame_timer: no window (is DISPLAY an X server with GLX?)\n");
        return 1;
    }
    if (!LoadModel("nimbol.3ds", &g_model))
    {
        fprintf(stderr, "frame_timer: nimbol.3ds not found in the working folder\n");
        return 1;
    }

    TimeMainLoop(60); // warm-up: the first frames compile shaders and fill caches
    double fps = TimeMainLoop(frames);

    const int w = g_viewportSize.width;
    const int h = g_viewportSize.height;
    std::vector<float> depth((size_t)w * h);
    std::vector<POINT> points(MaxShapePoints(w, h));
    std::vector<int> counts((size_t)w * h);
    ShapePolygons shape = {points.data(), counts.data(), points.size(), counts.size(), 0, 0};
    StagedFrames staged;
    for (int i = 0; i < frames; i++)
    {
        DrainMessages();
        TimeOneFrame(&staged, depth.data(), &shape);
        TimeOwnDraw(&staged);
    }

    printf("frame_timer: %d frames of %dx%d, renderer %s\n", frames, w, h,
           (const char *)glGetString(GL_RENDERER));
    printf("main loop, unthrottled: %.1f frames per second (%.2f ms per frame)\n", fps,
           1000.0 / fps);
    printf("silhouette polygons per frame: median %.0f\n",
           Median(std::vector<double>(staged.polygons.begin(), staged.polygons.end())));
    printf("%-52s %10s %10s\n", "stage (staged frames)", "median us", "mean us");
    double cpu = 0, total = 0;
    for (int s = 0; s < STAGE_COUNT; s++)
    {
        double median = Median(staged.times[s]);
        printf("%-52s %10.1f %10.1f\n", STAGE_NAMES[s], median, Mean(staged.times[s]));
        if (s == DRAW_SUBMIT)
            printf("%-52s %10.1f %10.1f\n", OWN_DRAW_NAME, Median(staged.ownDraw),
                   Mean(staged.ownDraw));
        total += median;
        if (s == SCENE_UPDATE || s == SCAN || s == REGION_BUILD)
            cpu += median;
    }
    cpu += Median(staged.ownDraw);
    printf("%-52s %10.1f\n", "own CPU work (scene, transforms, lighting, scan, region)", cpu);
    printf("%-52s %10.1f\n", "sum of the stages", total);

    DestroyOffscreenTarget();
    KillGLWindow();
    return 0;
}
