// The GL half of the Linux layer on a real X server and Mesa: window pixel
// formats and contexts, the eight extension entry points, pbuffers with their
// DCs and contexts, render-texture through a framebuffer and through the
// copy it falls back to, lost reports and the faults.
// Runs on a 24-bit and on a 16-bit display (the configs that work differ).
#include <gtest/gtest.h>

#include "display/offscreen_target.h"
#include "platform/gl.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/x11/glx_framebuffer.h"
#include "platform/linux/x11/glx_pbuffer.h"
#include "platform/linux/x11/x11_device_context.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_window.h"
#include "platform/wgl.h"
#include "support/window_descriptor.h"

#include <GL/glx.h>
#include <math.h>

#include <functional>
#include <string.h>
#include <string>
#include <vector>

namespace
{

const int W = 64;
const int H = 48;

// The program's own attribute lists (display/offscreen_target.h) make the
// tests' pbuffers; other lists pass no float attributes either.
const FLOAT *const NO_FLOAT_ATTRIBUTES = TARGET_FORMAT_FLOAT_ATTRIBUTES;

struct EntryPoints
{
    PFNWGLCHOOSEPIXELFORMATARBPROC choose;
    PFNWGLCREATEPBUFFERARBPROC create;
    PFNWGLGETPBUFFERDCARBPROC getDC;
    PFNWGLRELEASEPBUFFERDCARBPROC releaseDC;
    PFNWGLDESTROYPBUFFERARBPROC destroy;
    PFNWGLQUERYPBUFFERARBPROC query;
    PFNWGLBINDTEXIMAGEARBPROC bind;
    PFNWGLRELEASETEXIMAGEARBPROC release;
};

const char *const ENTRY_POINT_NAMES[] = {"wglChoosePixelFormatARB", "wglCreatePbufferARB",
                                         "wglGetPbufferDCARB",      "wglReleasePbufferDCARB",
                                         "wglDestroyPbufferARB",    "wglQueryPbufferARB",
                                         "wglBindTexImageARB",      "wglReleaseTexImageARB"};

// A plain X window with a DC record of the layer, made by hand so that these
// tests need nothing of the window half. The window is mapped so that its
// pixels can be read back.
class GlxLayerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        display = X11Display();
        ASSERT_NE(display, nullptr) << "no X server";
        window.systemPart = &windowPart;
        windowPart.display = display;
        windowPart.xid =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, W, H, 0, 0, 0);
        XMapWindow(display, windowPart.xid);
        XSync(display, False);
        windowDC.window = &window;
    }
    void TearDown() override
    {
        PlatformClearFaults();
        wglMakeCurrent(nullptr, nullptr);
        if (context)
            wglDeleteContext(context);
        XDestroyWindow(display, windowPart.xid);
        XSync(display, False);
    }

    // The window's format and context, current.
    void MakeWindowContext()
    {
        PIXELFORMATDESCRIPTOR pfd = ProgramWindowDescriptor();
        int format = ChoosePixelFormat(&windowDC, &pfd);
        ASSERT_NE(format, 0);
        ASSERT_TRUE(SetPixelFormat(&windowDC, format, &pfd));
        windowFormat = format;
        context = wglCreateContext(&windowDC);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(wglMakeCurrent(&windowDC, context));
    }

    void LoadEntryPoints()
    {
        entry.choose = (PFNWGLCHOOSEPIXELFORMATARBPROC)wglGetProcAddress(ENTRY_POINT_NAMES[0]);
        entry.create = (PFNWGLCREATEPBUFFERARBPROC)wglGetProcAddress(ENTRY_POINT_NAMES[1]);
        entry.getDC = (PFNWGLGETPBUFFERDCARBPROC)wglGetProcAddress(ENTRY_POINT_NAMES[2]);
        entry.releaseDC = (PFNWGLRELEASEPBUFFERDCARBPROC)wglGetProcAddress(ENTRY_POINT_NAMES[3]);
        entry.destroy = (PFNWGLDESTROYPBUFFERARBPROC)wglGetProcAddress(ENTRY_POINT_NAMES[4]);
        entry.query = (PFNWGLQUERYPBUFFERARBPROC)wglGetProcAddress(ENTRY_POINT_NAMES[5]);
        entry.bind = (PFNWGLBINDTEXIMAGEARBPROC)wglGetProcAddress(ENTRY_POINT_NAMES[6]);
        entry.release = (PFNWGLRELEASETEXIMAGEARBPROC)wglGetProcAddress(ENTRY_POINT_NAMES[7]);
        ASSERT_TRUE(entry.choose && entry.create && entry.getDC && entry.releaseDC &&
                    entry.destroy && entry.query && entry.bind && entry.release);
    }

    int ChooseTargetFormat()
    {
        int format = 0;
        UINT count = 0;
        EXPECT_TRUE(entry.choose(&windowDC, TARGET_FORMAT_ATTRIBUTES, NO_FLOAT_ATTRIBUTES, 1,
                                 &format, &count));
        EXPECT_EQ(count, 1u);
        return format;
    }

    Display *display = nullptr;
    LinuxWindow window = {};
    LinuxX11Window windowPart = {};
    LinuxDeviceContext windowDC = {};
    HGLRC context = nullptr;
    int windowFormat = 0;
    EntryPoints entry = {};
};

// ---- Window formats, contexts and entry points ------------------------------

TEST_F(GlxLayerTest, WindowFormatIsDoubleBufferedWithDepthAndTakesOneContext)
{
    MakeWindowContext();
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 24);
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_TRUE(doubleBuffered);
    // A window keeps the format it took; only the same one is accepted again.
    PIXELFORMATDESCRIPTOR pfd = ProgramWindowDescriptor();
    int format = ChoosePixelFormat(&windowDC, &pfd);
    EXPECT_TRUE(SetPixelFormat(&windowDC, format, &pfd));
    EXPECT_FALSE(SetPixelFormat(&windowDC, format + 1, &pfd));
    EXPECT_TRUE(SwapBuffers(&windowDC));
}

TEST_F(GlxLayerTest, ContextOnADCWithoutFormatFailsAndMakeCurrentChecksTheFormat)
{
    EXPECT_EQ(wglCreateContext(&windowDC), nullptr);
    MakeWindowContext();
    LinuxDeviceContext otherDC = {&window, 0, nullptr};
    EXPECT_FALSE(wglMakeCurrent(&otherDC, context));
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
}

TEST_F(GlxLayerTest, ProcAddressAnswersTheEightOnlyWhileAContextIsCurrent)
{
    for (const char *name : ENTRY_POINT_NAMES)
        EXPECT_EQ(wglGetProcAddress(name), nullptr) << name << " without a context";
    MakeWindowContext();
    for (const char *name : ENTRY_POINT_NAMES)
        EXPECT_NE(wglGetProcAddress(name), nullptr) << name;
    EXPECT_EQ(wglGetProcAddress("wglSwapIntervalEXT"), nullptr);
    EXPECT_EQ(wglGetProcAddress("ChoosePixelFormat"), nullptr);

    // One name made to go missing leaves the other seven.
    PlatformSetFault("wglGetProcAddress:wglReleaseTexImageARB", 1);
    for (const char *name : ENTRY_POINT_NAMES)
        EXPECT_EQ(wglGetProcAddress(name) == nullptr, std::string(name) == "wglReleaseTexImageARB")
            << name;
}

// ---- Pbuffers ---------------------------------------------------------------

TEST_F(GlxLayerTest, TargetFormatIsADoubleBufferedPbufferConfigWithTheBitsAskedFor)
{
    MakeWindowContext();
    LoadEntryPoints();
    int formats[64];
    UINT count = 0;
    ASSERT_TRUE(entry.choose(&windowDC, TARGET_FORMAT_ATTRIBUTES, NO_FLOAT_ATTRIBUTES, 64, formats,
                             &count));
    ASSERT_GT(count, 0u);
    int screenCount = 0;
    GLXFBConfig *configs = glXGetFBConfigs(display, DefaultScreen(display), &screenCount);
    auto attribute = [&](int format, int name)
    {
        int value = 0;
        glXGetFBConfigAttrib(display, configs[format - 1], name, &value);
        return value;
    };
    for (UINT i = 0; i < count; i++)
    {
        ASSERT_GE(formats[i], 1);
        ASSERT_LE(formats[i], screenCount);
        EXPECT_TRUE(attribute(formats[i], GLX_DRAWABLE_TYPE) & GLX_PBUFFER_BIT);
        EXPECT_GE(attribute(formats[i], GLX_DEPTH_SIZE), 24);
        EXPECT_GE(attribute(formats[i], GLX_ALPHA_SIZE), 8);
        EXPECT_GE(attribute(formats[i], GLX_RED_SIZE), 8);
    }
    // The first answer is double-buffered: the single-buffered ones with
    // alpha fail at their first flush on a 24-bit display.
    EXPECT_EQ(attribute(formats[0], GLX_DOUBLEBUFFER), 1);
    XFree(configs);

    // A list no config can meet succeeds with no format; a list with an
    // attribute the layer does not know fails.
    const int impossible[] = {WGL_DRAW_TO_PBUFFER_ARB, TRUE, WGL_DEPTH_BITS_ARB, 99, 0};
    EXPECT_TRUE(entry.choose(&windowDC, impossible, NO_FLOAT_ATTRIBUTES, 64, formats, &count));
    EXPECT_EQ(count, 0u);
    const int unknown[] = {0x7777, 1, 0};
    EXPECT_FALSE(entry.choose(&windowDC, unknown, NO_FLOAT_ATTRIBUTES, 64, formats, &count));
}

TEST_F(GlxLayerTest, PbufferColourReachesTheWindowThroughTheRectangleTexture)
{
    MakeWindowContext();
    LoadEntryPoints();
    int format = ChooseTargetFormat();
    HPBUFFERARB pbuffer = entry.create(&windowDC, format, W, H, TARGET_PBUFFER_ATTRIBUTES);
    ASSERT_NE(pbuffer, nullptr);
    int value = 0;
    EXPECT_TRUE(entry.query(pbuffer, WGL_PBUFFER_WIDTH_ARB, &value));
    EXPECT_EQ(value, W);
    EXPECT_TRUE(entry.query(pbuffer, WGL_PBUFFER_HEIGHT_ARB, &value));
    EXPECT_EQ(value, H);
    EXPECT_TRUE(entry.query(pbuffer, WGL_PBUFFER_LOST_ARB, &value));
    EXPECT_EQ(value, 0);

    // The rectangle texture lives in the window context.
    GLuint texture = 1;
    glBindTexture(GL_TEXTURE_RECTANGLE_NV, texture);
    glTexImage2D(GL_TEXTURE_RECTANGLE_NV, 0, GL_RGBA, W, H, 0, GL_RGBA, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Draw into the pbuffer: green everywhere, blue in the bottom-left
    // quarter; the depth buffer cleared to 1 and written where drawn.
    HDC targetDC = entry.getDC(pbuffer);
    ASSERT_NE(targetDC, nullptr);
    EXPECT_EQ(entry.getDC(pbuffer), targetDC);
    HGLRC targetContext = wglCreateContext(targetDC);
    ASSERT_NE(targetContext, nullptr);
    ASSERT_TRUE(wglMakeCurrent(targetDC, targetContext));
    glViewport(0, 0, W, H);
    glClearColor(0, 1, 0, 1);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0, 0, 1);
    glRectf(-1, -1, 0, 0);
    std::vector<float> depth(W * H);
    glReadPixels(0, 0, W, H, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    EXPECT_NEAR(depth[0], 0.5f, 1e-6f) << "drawn quarter";
    EXPECT_EQ(depth[W * H - 1], 1.0f) << "cleared pixel";
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    // Present it in the window with the texture, then read the window back.
    ASSERT_TRUE(wglMakeCurrent(&windowDC, context));
    glViewport(0, 0, W, H);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_RECTANGLE_NV);
    glBindTexture(GL_TEXTURE_RECTANGLE_NV, texture);
    EXPECT_TRUE(entry.bind(pbuffer, WGL_FRONT_LEFT_ARB));
    EXPECT_FALSE(entry.bind(pbuffer, WGL_FRONT_LEFT_ARB)) << "bound twice";
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(W, 0);
    glVertex2f(1, -1);
    glTexCoord2f(W, H);
    glVertex2f(1, 1);
    glTexCoord2f(0, H);
    glVertex2f(-1, 1);
    glEnd();
    EXPECT_TRUE(entry.release(pbuffer, WGL_FRONT_LEFT_ARB));
    EXPECT_FALSE(entry.release(pbuffer, WGL_FRONT_LEFT_ARB)) << "released twice";
    glDisable(GL_TEXTURE_RECTANGLE_NV);
    std::vector<unsigned char> pixels(W * H * 4);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    auto pixel = [&](int x, int y)
    {
        const unsigned char *p = &pixels[(y * W + x) * 4];
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    EXPECT_EQ(pixel(2, 2), "0,0,255") << "bottom-left";
    EXPECT_EQ(pixel(W - 3, H - 3), "0,255,0") << "top-right";
    EXPECT_EQ(pixel(W - 3, 2), "0,255,0") << "bottom-right";
    // The window context is current again, on the window only.
    EXPECT_EQ(glXGetCurrentDrawable(), windowPart.xid);
    EXPECT_EQ(glXGetCurrentReadDrawable(), windowPart.xid);

    wglDeleteContext(targetContext);
    EXPECT_EQ(entry.releaseDC(pbuffer, targetDC), 1);
    EXPECT_EQ(entry.releaseDC(pbuffer, targetDC), 0) << "released twice";
    EXPECT_TRUE(entry.destroy(pbuffer));
    EXPECT_TRUE(SwapBuffers(&windowDC));
}

// ---- The two ways of render-texture -----------------------------------------

// What one pbuffer path gave: the target's depth and colour as read in its
// context, the window after the quad, and what the program could see.
struct PathResult
{
    bool framebuffer = false; // the pbuffer was backed by a framebuffer
    std::vector<float> depth;
    std::vector<unsigned char> targetColour;
    std::vector<unsigned char> window;
    GLint firstViewport[4] = {};
    GLint boundAfterRelease = 0;
    GLint minFilterAfterRelease = 0;
};

// A scene with depths from near to far: a sloped triangle, a square at 0.5
// and stripes of four colours, cleared to 1.0 elsewhere.
void DrawTargetScene()
{
    glClearColor(1, 0, 0, 0);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    glColor3f(0.2f, 0.7f, 0.4f);
    glVertex3f(-1.0f, -1.0f, -0.999f);
    glColor3f(0.9f, 0.1f, 0.6f);
    glVertex3f(1.0f, -0.2f, 0.3f);
    glColor3f(0.3f, 0.3f, 0.9f);
    glVertex3f(-0.1f, 0.9f, 0.9999f);
    glEnd();
    glColor3f(0, 0, 1);
    glRectf(-0.5f, -0.5f, 0.0f, 0.0f);
    for (int i = 0; i < 4; i++)
    {
        glColor3f(i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f, 0.5f);
        glRectf(0.2f + 0.1f * i, 0.2f, 0.3f + 0.1f * i, 0.9f);
    }
}

class GlxRenderTextureTest : public GlxLayerTest
{
  protected:
    // A W x H pbuffer as the program asks for its target.
    HPBUFFERARB CreateTargetPbuffer()
    {
        return entry.create(&windowDC, ChooseTargetFormat(), W, H, TARGET_PBUFFER_ATTRIBUTES);
    }

    // The scene through a pbuffer made with `fault` set (none: ""), shown in
    // the window through a linearly filtered rectangle texture, half a texel
    // off so that the filter shows.
    PathResult RunPath(const char *fault)
    {
        PathResult result;
        if (*fault)
            PlatformSetFault(fault, 1);
        HPBUFFERARB pbuffer = CreateTargetPbuffer();
        PlatformClearFaults();
        EXPECT_NE(pbuffer, nullptr);
        if (!pbuffer)
            return result;
        result.framebuffer = GlxPbufferOf(pbuffer)->framebuffer != nullptr;
        GLuint texture = 7;
        glBindTexture(GL_TEXTURE_RECTANGLE_NV, texture);
        glTexImage2D(GL_TEXTURE_RECTANGLE_NV, 0, GL_RGBA, W, H, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

        HDC targetDC = entry.getDC(pbuffer);
        HGLRC targetContext = wglCreateContext(targetDC);
        EXPECT_TRUE(wglMakeCurrent(targetDC, targetContext));
        glGetIntegerv(GL_VIEWPORT, result.firstViewport);
        DrawTargetScene();
        result.depth.resize(W * H);
        glReadPixels(0, 0, W, H, GL_DEPTH_COMPONENT, GL_FLOAT, result.depth.data());
        result.targetColour.resize(W * H * 4);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, result.targetColour.data());
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << "target context";

        EXPECT_TRUE(wglMakeCurrent(&windowDC, context));
        Present(pbuffer, texture);
        glGetIntegerv(GL_TEXTURE_BINDING_RECTANGLE_NV, &result.boundAfterRelease);
        glGetTexParameteriv(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MIN_FILTER,
                            &result.minFilterAfterRelease);
        result.window.resize(W * H * 4);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, result.window.data());
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << "window context";

        wglDeleteContext(targetContext);
        entry.releaseDC(pbuffer, targetDC);
        EXPECT_TRUE(entry.destroy(pbuffer));
        glDeleteTextures(1, &texture);
        return result;
    }

    void Present(HPBUFFERARB pbuffer, GLuint texture)
    {
        glViewport(0, 0, W, H);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_RECTANGLE_NV);
        glBindTexture(GL_TEXTURE_RECTANGLE_NV, texture);
        EXPECT_TRUE(entry.bind(pbuffer, WGL_FRONT_LEFT_ARB));
        glColor3f(1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0.5f, 0.5f);
        glVertex2f(-1, -1);
        glTexCoord2f(W + 0.5f, 0.5f);
        glVertex2f(1, -1);
        glTexCoord2f(W + 0.5f, H + 0.5f);
        glVertex2f(1, 1);
        glTexCoord2f(0.5f, H + 0.5f);
        glVertex2f(-1, 1);
        glEnd();
        EXPECT_TRUE(entry.release(pbuffer, WGL_FRONT_LEFT_ARB));
        glDisable(GL_TEXTURE_RECTANGLE_NV);
    }
};

// The 24-bit buffer holds depth in steps of 2^-24, which llvmpipe reaches in
// fixed point: its values lie within a few steps of the float buffer's.
const float DEPTH_STEPS = 4.0f;

uint32_t Bits(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The framebuffer path and the copy it falls back to, for every feature
// whose lack makes the layer fall back: the window shows the same pixels,
// the target the same colour, the depth is the same within the copy's 24
// bits and exactly 1.0f where nothing was drawn, and the program finds its
// own texture bound afterwards, with its own parameters.
TEST_F(GlxRenderTextureTest, FramebufferAndCopyShowTheSameImageAndDepth)
{
    MakeWindowContext();
    LoadEntryPoints();
    PathResult framebuffer = RunPath("");
    ASSERT_TRUE(framebuffer.framebuffer) << "Mesa offers what the framebuffer path needs";
    const char *const FALLBACKS[] = {"PbufferFramebuffer", "GLExtension:GL_ARB_framebuffer_object",
                                     "GLExtension:GL_ARB_depth_buffer_float",
                                     "GLExtension:GL_ARB_sync",
                                     "GLExtension:GL_ARB_texture_rectangle"};
    int drawn = 0;
    for (size_t i = 0; i < framebuffer.depth.size(); i++)
        drawn += framebuffer.depth[i] != 1.0f;
    EXPECT_GT(drawn, W * H / 8);
    EXPECT_LT(drawn, W * H);
    for (const char *fault : FALLBACKS)
    {
        SCOPED_TRACE(fault);
        PathResult copy = RunPath(fault);
        EXPECT_FALSE(copy.framebuffer);
        EXPECT_TRUE(copy.window == framebuffer.window) << "window pixels";
        EXPECT_TRUE(copy.targetColour == framebuffer.targetColour) << "target colour";
        int differing = 0;
        for (size_t p = 0; p < copy.depth.size(); p++)
        {
            bool emptyCopy = copy.depth[p] == 1.0f, emptyFramebuffer = framebuffer.depth[p] == 1.0f;
            if (emptyFramebuffer)
                differing += Bits(framebuffer.depth[p]) != 0x3F800000u;
            differing += emptyCopy != emptyFramebuffer ||
                         fabsf(copy.depth[p] - framebuffer.depth[p]) > DEPTH_STEPS / (1 << 24);
        }
        EXPECT_EQ(differing, 0) << "depth pixels that differ";
        for (const PathResult *r : {&copy, &framebuffer})
        {
            EXPECT_EQ(r->firstViewport[2], W);
            EXPECT_EQ(r->firstViewport[3], H);
            EXPECT_EQ(r->boundAfterRelease, 7);
            EXPECT_EQ(r->minFilterAfterRelease, GL_LINEAR);
        }
    }
}

// The framebuffer path draws what the layer's contexts draw: a second
// context on the same pbuffer adds to the first one's image, a context made
// current on the window first still starts on the pbuffer with its size,
// and a bind without a texture of the program's fails as the copy's does.
TEST_F(GlxRenderTextureTest, ContextsOfOnePbufferDrawIntoOneImage)
{
    MakeWindowContext();
    LoadEntryPoints();
    HPBUFFERARB pbuffer = CreateTargetPbuffer();
    ASSERT_NE(pbuffer, nullptr);
    ASSERT_NE(GlxPbufferOf(pbuffer)->framebuffer, nullptr);
    HDC targetDC = entry.getDC(pbuffer);
    HGLRC first = wglCreateContext(targetDC);
    HGLRC second = wglCreateContext(targetDC);
    ASSERT_TRUE(wglMakeCurrent(targetDC, first));
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(wglMakeCurrent(targetDC, second));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], W);
    glColor3f(0, 0, 1);
    glRectf(-1, -1, 0, 0);
    unsigned char corners[2][4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corners[0]);
    glReadPixels(W - 1, H - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corners[1]);
    EXPECT_EQ(corners[0][2], 255) << "the second context's square";
    EXPECT_EQ(corners[1][1], 255) << "the first context's clear";
    EXPECT_TRUE(wglDeleteContext(second)) << "deleted while current";
    EXPECT_EQ(glXGetCurrentContext(), nullptr);

    ASSERT_TRUE(wglMakeCurrent(&windowDC, context));
    glBindTexture(GL_TEXTURE_RECTANGLE_NV, 0);
    EXPECT_FALSE(entry.bind(pbuffer, WGL_FRONT_LEFT_ARB)) << "no texture bound";
    ASSERT_TRUE(wglMakeCurrent(targetDC, first));
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corners[0]);
    EXPECT_EQ(corners[0][2], 255) << "the image outlives the context that drew it";
    EXPECT_TRUE(entry.destroy(pbuffer));
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
    EXPECT_TRUE(wglDeleteContext(first));
}

// The layer's texture and renderbuffer names are never the program's: not
// one it generated and has not bound yet, not a small one it binds by hand
// later, however the GL picks its names (here it hands out names at the top
// of the name space, after the program bound a high one by hand).
TEST_F(GlxRenderTextureTest, TheLayersObjectNamesAreClearOfTheProgramsGeneratedAndHandPicked)
{
    MakeWindowContext();
    LoadEntryPoints();
    GLuint high = 0xFFFFFFE0u;
    glBindTexture(GL_TEXTURE_2D, high);
    glBindTexture(GL_TEXTURE_2D, 0);
    std::vector<GLuint> generated(24);
    glGenTextures((GLsizei)generated.size(), generated.data());
    HPBUFFERARB pbuffer = CreateTargetPbuffer();
    ASSERT_NE(pbuffer, nullptr);
    ASSERT_NE(GlxPbufferOf(pbuffer)->framebuffer, nullptr);
    const LinuxPbufferFramebuffer *f = GlxPbufferOf(pbuffer)->framebuffer;
    std::vector<GLuint> later(8);
    glGenTextures((GLsizei)later.size(), later.data());
    generated.insert(generated.end(), later.begin(), later.end());
    generated.push_back(high);
    for (GLuint name : generated)
        EXPECT_NE(name, f->images.colour) << "the program's texture " << name;
    EXPECT_GE(f->images.colour, 256u) << "a name the program may pick by hand";
    // The program's own texture 1, bound by hand, is not the layer's image.
    glBindTexture(GL_TEXTURE_RECTANGLE_NV, 1);
    glTexImage2D(GL_TEXTURE_RECTANGLE_NV, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint width = 0;
    glBindTexture(GL_TEXTURE_RECTANGLE_NV, f->images.colour);
    glGetTexLevelParameteriv(GL_TEXTURE_RECTANGLE_NV, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, W) << "the layer's image was changed by the program";
    glBindTexture(GL_TEXTURE_RECTANGLE_NV, 0);
    glDeleteTextures((GLsizei)generated.size(), generated.data());
    EXPECT_TRUE(entry.destroy(pbuffer));
}

// WGL lets one context draw into a pbuffer and then into a window of the same
// format; on the window it must draw into the window, not on into the
// pbuffer's image.
TEST_F(GlxRenderTextureTest, AContextMadeCurrentOnTheWindowAfterAPbufferDrawsIntoTheWindow)
{
    MakeWindowContext();
    LoadEntryPoints();
    HPBUFFERARB pbuffer = entry.create(&windowDC, windowFormat, W, H, TARGET_PBUFFER_ATTRIBUTES);
    ASSERT_NE(pbuffer, nullptr);
    // A 24-bit window's format backs the pbuffer with a framebuffer object,
    // the case at stake; a 16-bit one's is a GLX pbuffer, which holds too.
    if (DefaultDepth(display, DefaultScreen(display)) == 24)
    {
        EXPECT_NE(GlxPbufferOf(pbuffer)->framebuffer, nullptr);
    }
    HDC targetDC = entry.getDC(pbuffer);
    ASSERT_TRUE(wglMakeCurrent(targetDC, context));
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(wglMakeCurrent(&windowDC, context));
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    ASSERT_TRUE(wglMakeCurrent(targetDC, context));
    unsigned char pixel[4] = {};
    glReadPixels(W / 2, H / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255) << "the window's clear went into the pbuffer";
    EXPECT_EQ(pixel[2], 0) << "the window's clear went into the pbuffer";
    ASSERT_TRUE(wglMakeCurrent(&windowDC, context));
    entry.releaseDC(pbuffer, targetDC);
    EXPECT_TRUE(entry.destroy(pbuffer));
}

TEST_F(GlxLayerTest, LargestPbufferIsGrantedSmallerWhereTheExactSizeIsRefused)
{
    MakeWindowContext();
    LoadEntryPoints();
    int format = ChooseTargetFormat();
    const int huge = 1 << 16;
    const int exact[] = {WGL_TEXTURE_FORMAT_ARB, WGL_TEXTURE_RGBA_ARB, WGL_TEXTURE_TARGET_ARB,
                         WGL_TEXTURE_RECTANGLE_NV, 0};
    EXPECT_EQ(entry.create(&windowDC, format, huge, huge, exact), nullptr);
    HPBUFFERARB pbuffer = entry.create(&windowDC, format, huge, huge, TARGET_PBUFFER_ATTRIBUTES);
    ASSERT_NE(pbuffer, nullptr);
    int width = 0;
    int height = 0;
    entry.query(pbuffer, WGL_PBUFFER_WIDTH_ARB, &width);
    entry.query(pbuffer, WGL_PBUFFER_HEIGHT_ARB, &height);
    EXPECT_GT(width, 0);
    EXPECT_LT(width, huge);
    EXPECT_GT(height, 0);
    EXPECT_LT(height, huge);
    EXPECT_TRUE(entry.destroy(pbuffer));
}

TEST_F(GlxLayerTest, DestroyingTheCurrentPbufferLeavesNoContextCurrent)
{
    MakeWindowContext();
    LoadEntryPoints();
    HPBUFFERARB pbuffer =
        entry.create(&windowDC, ChooseTargetFormat(), W, H, TARGET_PBUFFER_ATTRIBUTES);
    ASSERT_NE(pbuffer, nullptr);
    HDC targetDC = entry.getDC(pbuffer);
    HGLRC targetContext = wglCreateContext(targetDC);
    ASSERT_TRUE(wglMakeCurrent(targetDC, targetContext));
    EXPECT_FALSE(SwapBuffers(targetDC)) << "a pbuffer DC has no window to swap";
    EXPECT_TRUE(entry.destroy(pbuffer));
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
    EXPECT_TRUE(wglDeleteContext(targetContext));
}

// ---- Faults -----------------------------------------------------------------

TEST_F(GlxLayerTest, EachFaultMakesItsCallFailAndClearingItRestoresTheCall)
{
    MakeWindowContext();
    LoadEntryPoints();
    PIXELFORMATDESCRIPTOR pfd = ProgramWindowDescriptor();
    int format = ChoosePixelFormat(&windowDC, &pfd);
    int targetFormat = ChooseTargetFormat();
    HPBUFFERARB kept = entry.create(&windowDC, targetFormat, W, H, TARGET_PBUFFER_ATTRIBUTES);
    ASSERT_NE(kept, nullptr);

    struct Case
    {
        const char *fault;
        std::function<bool()> fails; // true when the call reported failure
    };
    const Case cases[] = {
        {"ChoosePixelFormat", [&] { return ChoosePixelFormat(&windowDC, &pfd) == 0; }},
        {"SetPixelFormat", [&] { return !SetPixelFormat(&windowDC, format, &pfd); }},
        {"wglCreateContext",
         [&]
         {
             HGLRC made = wglCreateContext(&windowDC);
             if (made)
                 wglDeleteContext(made);
             return made == nullptr;
         }},
        {"wglMakeCurrent", [&] { return !wglMakeCurrent(&windowDC, context); }},
        {"wglChoosePixelFormatARB",
         [&]
         {
             int chosen = 0;
             UINT count = 0;
             return !entry.choose(&windowDC, TARGET_FORMAT_ATTRIBUTES, NO_FLOAT_ATTRIBUTES, 1,
                                  &chosen, &count);
         }},
        {"wglCreatePbufferARB",
         [&]
         {
             HPBUFFERARB made =
                 entry.create(&windowDC, targetFormat, W, H, TARGET_PBUFFER_ATTRIBUTES);
             if (made)
                 entry.destroy(made);
             return made == nullptr;
         }},
    };
    for (const Case &c : cases)
    {
        EXPECT_FALSE(c.fails()) << c.fault << " fails without its fault";
        PlatformSetFault(c.fault, 1);
        EXPECT_TRUE(c.fails()) << c.fault << " with its fault";
        PlatformSetFault(c.fault, 0);
        ASSERT_TRUE(wglMakeCurrent(&windowDC, context));
    }

    // A lost pbuffer stays lost once reported, as WGL's does.
    int lost = -1;
    PlatformSetFault("PbufferLost", 1);
    EXPECT_TRUE(entry.query(kept, WGL_PBUFFER_LOST_ARB, &lost));
    EXPECT_EQ(lost, 1);
    PlatformSetFault("PbufferLost", 0);
    EXPECT_TRUE(entry.query(kept, WGL_PBUFFER_LOST_ARB, &lost));
    EXPECT_EQ(lost, 1);
    entry.destroy(kept);
}

} // namespace
