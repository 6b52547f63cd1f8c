// scene_snapshot MODEL.3ds OUTDIR [TIME_MS...]: poses the scene at each frame
// time with the program's own UpdateSceneAt and draws it with DrawEntityList
// into a 640 x 480 off-screen context set up by ResizeViewport and
// InitGLState, as a frame draws it into the offscreen target. Each frame is
// saved as OUTDIR/scene_<time>.png (colour only, red where nothing is drawn),
// and a line tells where the figure lies in the frame.
#include "display/viewport.h"
#include "platform/gl.h"
#include "render/draw_entity.h"
#include "render/entity_list.h"
#include "scene/scene.h"
#include "support/gl_test_context.h"
#include "png_file.h"

#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

static const int WIDTH = 640;
static const int HEIGHT = 480;

// What the frame routine does on the target between making it current and
// reading its depth back.
static void DrawSceneAt(uint32_t time)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    g_brightness = 1.0f;
    glColor4f(1, 1, 1, 1);
    UpdateSceneAt(time);
    DrawEntityList();
    FreeLightList();
    glFinish();
}

struct Coverage
{
    int pixels;
    int left, top, right, bottom; // picture coordinates, top row 0
};

// Reads the frame back top row first and finds the figure by its depth.
static Coverage ReadFrame(std::vector<unsigned char> *rgb)
{
    std::vector<unsigned char> rgba((size_t)WIDTH * HEIGHT * 4);
    std::vector<float> depth((size_t)WIDTH * HEIGHT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    rgb->assign((size_t)WIDTH * HEIGHT * 3, 0);
    Coverage c = {0, WIDTH, HEIGHT, -1, -1};
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            size_t from = (size_t)(HEIGHT - 1 - y) * WIDTH + x;
            size_t to = ((size_t)y * WIDTH + x) * 3;
            for (int k = 0; k < 3; ++k)
                (*rgb)[to + k] = rgba[from * 4 + k];
            if (depth[from] < 1.0f)
            {
                ++c.pixels;
                c.left = x < c.left ? x : c.left;
                c.right = x > c.right ? x : c.right;
                c.top = y < c.top ? y : c.top;
                c.bottom = y > c.bottom ? y : c.bottom;
            }
        }
    return c;
}

// A tumble cycle takes 2 pi / 0.00005 ms (about 126 s): eight steps of an
// eighth of it, each a quarter arm cycle on (arms at +50, -50, ... degrees).
static std::vector<uint32_t> DefaultTimes(void)
{
    std::vector<uint32_t> times;
    for (uint32_t k = 0; k < 8; ++k)
        times.push_back(k * 15708u + 1571u);
    return times;
}

int main(int argc, char **argv)
{
    if (argc < 3)
    {
        fprintf(stderr, "usage: %s MODEL.3ds OUTDIR [TIME_MS...]\n", argv[0]);
        return 2;
    }
    std::vector<uint32_t> times;
    for (int i = 3; i < argc; ++i)
        times.push_back((uint32_t)strtoul(argv[i], 0, 10));
    if (times.empty())
        times = DefaultTimes();

    if (!LoadModel(argv[1], &g_model) || !g_model.objects)
    {
        fprintf(stderr, "%s: no model\n", argv[1]);
        return 1;
    }
    if (!CreateGLTestContext(WIDTH, HEIGHT))
    {
        fprintf(stderr, "no off-screen OpenGL context\n");
        return 1;
    }
    ResizeViewport(WIDTH, HEIGHT);
    InitGLState();

    int status = 0;
    for (uint32_t time : times)
    {
        DrawSceneAt(time);
        std::vector<unsigned char> rgb;
        Coverage c = ReadFrame(&rgb);
        std::string path = std::string(argv[2]) + "/scene_" + std::to_string(time) + ".png";
        if (!WritePng(path.c_str(), rgb, WIDTH, HEIGHT))
        {
            perror(path.c_str());
            status = 1;
            continue;
        }
        int touches = c.pixels &&
                      (c.left == 0 || c.top == 0 || c.right == WIDTH - 1 || c.bottom == HEIGHT - 1);
        printf("%s: %d figure pixels, box (%d, %d)-(%d, %d)%s\n", path.c_str(), c.pixels, c.left,
               c.top, c.right, c.bottom, touches ? ", touches the frame's edge" : "");
    }
    DestroyGLTestContext();
    return status;
}
