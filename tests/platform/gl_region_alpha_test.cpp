// The region as the window's alpha, on a real GL (an RGBA8 pbuffer through
// EGL): every pixel read back is transparent black outside the region and
// its own colour, opaque, inside; and the program's GL state comes through.
// The same cases for the CPU's way, a picture read back and copied.
#include <gtest/gtest.h> // before Xlib, whose None and Bool are macros

#include "platform/linux/shared/gl_region_alpha.h"
#include "platform/linux/shared/region_alpha_pixels.h"

#include "platform/gl.h"
#include "platform/win_region.h"
#include "support/gl_test_context.h"
#include "support/region_rects.h"

#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>

static const int WIDTH = 97, HEIGHT = 61; // odd sizes: no power-of-two luck

// A colour that differs from pixel to pixel, alpha half, so that a step
// that touches the colour inside, or leaves alpha alone, shows.
static std::vector<uint8_t> Pattern(void)
{
    std::vector<uint8_t> image(WIDTH * HEIGHT * 4);
    for (int i = 0; i < WIDTH * HEIGHT; i++)
    {
        image[4 * i + 0] = (uint8_t)(40 + i % 200);
        image[4 * i + 1] = (uint8_t)(10 + (i / 7) % 240);
        image[4 * i + 2] = (uint8_t)(255 - i % 151);
        image[4 * i + 3] = 128;
    }
    return image;
}

static void DrawPattern(const std::vector<uint8_t> &image)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, WIDTH, HEIGHT);
    glRasterPos2f(-1, -1);
    glDrawPixels(WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
}

static std::vector<uint8_t> ReadBack(void)
{
    std::vector<uint8_t> pixels(WIDTH * HEIGHT * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

static int Inside(const std::vector<RECT> &rects, int x, int y)
{
    for (const RECT &r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return 1;
    return 0;
}

// "" when every pixel is as the region says, else the first that is not.
// GL rows count from the bottom; the region's from the top.
static std::string AlphaFault(const std::vector<uint8_t> &before, const std::vector<uint8_t> &after,
                              const std::vector<RECT> &rects, int whole)
{
    for (int y = 0; y < HEIGHT; y++)
        for (int x = 0; x < WIDTH; x++)
        {
            int i = 4 * ((HEIGHT - 1 - y) * WIDTH + x);
            int in = whole || Inside(rects, x, y);
            uint8_t want[4] = {0, 0, 0, 0};
            if (in)
                want[0] = before[i], want[1] = before[i + 1], want[2] = before[i + 2],
                want[3] = 255;
            for (int c = 0; c < 4; c++)
                if (after[i + c] != want[c])
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") " +
                           (in ? "inside" : "outside") + ": channel " + std::to_string(c) + " is " +
                           std::to_string(after[i + c]) + ", not " + std::to_string(want[c]);
        }
    return "";
}

class GlRegionAlphaTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateGLTestContext(WIDTH, HEIGHT));
    }
    void TearDown() override
    {
        DestroyGLTestContext();
    }
};

static HRGN Polygons(std::vector<POINT> points, std::vector<int> counts)
{
    return CreatePolyPolygonRgn(points.data(), counts.data(), (int)counts.size(), WINDING);
}

static HRGN Checkerboard(void)
{
    std::vector<POINT> points;
    std::vector<int> counts;
    for (int y = 0; y < HEIGHT; y += 2)
        for (int x = (y / 2) % 2; x < WIDTH; x += 2)
        {
            points.insert(points.end(), {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}});
            counts.push_back(4);
        }
    return Polygons(points, counts);
}

struct RegionCase
{
    const char *name;
    HRGN (*make)(void);
};

static const RegionCase REGION_CASES[] = {
    {"null: the whole window", [] { return (HRGN)0; }},
    {"empty", [] { return CreateRectRgn(5, 5, 5, 9); }},
    {"one rectangle inside", [] { return CreateRectRgn(10, 7, 40, 30); }},
    {"reaching past every edge", [] { return CreateRectRgn(-20, -9, WIDTH + 30, HEIGHT + 4); }},
    {"left and top cut off", [] { return CreateRectRgn(-5, -5, 20, 12); }},
    {"touching the right and bottom edges", [] { return CreateRectRgn(50, 30, WIDTH, HEIGHT); }},
    {"bands with gaps (a ring and a triangle)",
     []
     {
         return Polygons({{10, 5},
                          {60, 5},
                          {60, 50},
                          {10, 50},
                          {20, 15},
                          {20, 40},
                          {50, 40},
                          {50, 15},
                          {70, 58},
                          {95, 20},
                          {96, 58}},
                         {4, 4, 3});
     }},
    {"a band entirely off the window beside one on it",
     []
     {
         return Polygons(
             {{-30, 2}, {-10, 2}, {-10, 20}, {-30, 20}, {30, 2}, {45, 2}, {45, 20}, {30, 20}},
             {4, 4});
     }},
    {"checkerboard (one rectangle a pixel)", Checkerboard},
};

TEST_F(GlRegionAlphaTest, EveryPixelIsTransparentOutsideAndOpaqueInside)
{
    std::vector<uint8_t> pattern = Pattern();
    for (const RegionCase &c : REGION_CASES)
    {
        SCOPED_TRACE(c.name);
        HRGN region = c.make();
        std::vector<RECT> rects = region ? RegionRects(region) : std::vector<RECT>();
        DrawPattern(pattern);
        std::vector<uint8_t> before = ReadBack();
        ASSERT_EQ(1, GlApplyRegionAlpha(region, WIDTH, HEIGHT));
        EXPECT_EQ("", AlphaFault(before, ReadBack(), rects, region == 0));
        if (region)
            DeleteObject(region);
    }
}

// The picture as glReadPixels gives GL_BGRA (alpha in each word's top
// byte), copied with the region into rows from the top; turned back into
// GL's rows and bytes, it must be what the GL step makes of the same.
TEST(RegionAlphaPixelsTest, EveryPixelIsTransparentOutsideAndOpaqueInside)
{
    std::vector<uint8_t> pattern = Pattern();
    std::vector<uint32_t> picture(WIDTH * HEIGHT);
    for (int i = 0; i < WIDTH * HEIGHT; i++)
        picture[i] = (uint32_t)pattern[4 * i + 3] << 24 | (uint32_t)pattern[4 * i] << 16 |
                     (uint32_t)pattern[4 * i + 1] << 8 | pattern[4 * i + 2];
    for (const RegionCase &c : REGION_CASES)
    {
        SCOPED_TRACE(c.name);
        HRGN region = c.make();
        std::vector<RECT> rects = region ? RegionRects(region) : std::vector<RECT>();
        std::vector<uint32_t> copy(WIDTH * HEIGHT, 0x12345678u);
        CopyWithRegionAlpha(picture.data(), WIDTH, HEIGHT, region, copy.data());
        std::vector<uint8_t> after(WIDTH * HEIGHT * 4);
        for (int y = 0; y < HEIGHT; y++)
            for (int x = 0; x < WIDTH; x++)
            {
                uint32_t word = copy[y * WIDTH + x];
                uint8_t *p = &after[4 * ((HEIGHT - 1 - y) * WIDTH + x)];
                p[0] = (uint8_t)(word >> 16), p[1] = (uint8_t)(word >> 8), p[2] = (uint8_t)word;
                p[3] = (uint8_t)(word >> 24);
            }
        EXPECT_EQ("", AlphaFault(pattern, after, rects, region == 0));
        if (region)
            DeleteObject(region);
    }
}

// What a program might have set when it calls SwapBuffers: the step must
// neither be clipped by it nor change it.
static void SetProgramState(const GLfloat *vertexArray)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(3, 3, 5, 5);
    glEnable(GL_TEXTURE_RECTANGLE_NV);
    glEnable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glViewport(1, 2, 30, 20);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 10, 0, 10, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(2, 3, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertexArray);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // Pixel transfer and unpacking that would garble an image drawn with
    // glDrawPixels, and a raster position of the program's own.
    glPixelTransferf(GL_ALPHA_SCALE, 0.5f);
    glPixelTransferf(GL_RED_BIAS, 0.25f);
    glPixelZoom(2, -1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 13);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 2);
    glRasterPos2f(5, 5);
}

struct StateSnapshot
{
    GLboolean enables[5];
    GLboolean colourMask[4];
    GLfloat colour[4];
    GLint viewport[4];
    GLfloat projection[16], modelview[16];
    GLint matrixMode, polygonMode[2];
    GLboolean colourArray;
    GLvoid *vertexPointer;
    GLint vertexSize;
    GLint blend[2];
    GLfloat alphaScale, redBias, zoom[2], rasterPosition[4];
    GLint unpack[3];
};

static StateSnapshot TakeSnapshot(void)
{
    StateSnapshot s;
    memset(&s, 0, sizeof s); // the padding too: snapshots are compared whole
    const GLenum enables[] = {GL_BLEND, GL_SCISSOR_TEST, GL_TEXTURE_RECTANGLE_NV, GL_DEPTH_TEST,
                              GL_VERTEX_ARRAY};
    for (int i = 0; i < 5; i++)
        s.enables[i] = glIsEnabled(enables[i]);
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colourMask);
    glGetFloatv(GL_CURRENT_COLOR, s.colour);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    glGetIntegerv(GL_POLYGON_MODE, s.polygonMode);
    s.colourArray = glIsEnabled(GL_COLOR_ARRAY);
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &s.vertexPointer);
    glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &s.vertexSize);
    glGetIntegerv(GL_BLEND_SRC, &s.blend[0]);
    glGetIntegerv(GL_BLEND_DST, &s.blend[1]);
    glGetFloatv(GL_ALPHA_SCALE, &s.alphaScale);
    glGetFloatv(GL_RED_BIAS, &s.redBias);
    glGetFloatv(GL_ZOOM_X, &s.zoom[0]);
    glGetFloatv(GL_ZOOM_Y, &s.zoom[1]);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, s.rasterPosition);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &s.unpack[0]);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &s.unpack[1]);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &s.unpack[2]);
    return s;
}

TEST_F(GlRegionAlphaTest, TheProgramsStateIsNeitherObeyedNorChanged)
{
    std::vector<uint8_t> pattern = Pattern();
    DrawPattern(pattern);
    std::vector<uint8_t> before = ReadBack();
    static const GLfloat programArray[9] = {};
    SetProgramState(programArray);
    StateSnapshot set = TakeSnapshot();

    HRGN region = CreateRectRgn(10, 7, 40, 30);
    std::vector<RECT> rects = RegionRects(region);
    ASSERT_EQ(1, GlApplyRegionAlpha(region, WIDTH, HEIGHT));
    StateSnapshot after = TakeSnapshot();
    EXPECT_EQ(0, memcmp(&set, &after, sizeof set)) << "the program's GL state changed";
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());

    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glPixelTransferf(GL_ALPHA_SCALE, 1); // the read back is pixel transfer's too
    glPixelTransferf(GL_RED_BIAS, 0);
    EXPECT_EQ("", AlphaFault(before, ReadBack(), rects, 0));
    DeleteObject(region);
}
