// The window, the offscreen target and the frame inside the test's own
// process, with the layer's fault switch: every failure row of the window and
// the target (its message, its clean-up, and the window never shown), a lost
// target made anew, and the presentation quad upright. A helper process
// watches the windows being mapped and dismisses the message boxes.
#include <gtest/gtest.h>

#include "x_client.h"

#include "app/main_loop.h"
#include "display/quit_flag.h"
#include "display/gl_window.h"
#include "display/offscreen_target.h"
#include "display/viewport_size.h"
#include "platform/gl.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_window.h"
#include "render/draw_entity.h"
#include "render/entity_list.h"
#include "render/render_frame.h"
#include "scene/scene.h"
#include "support/model_release.h"

#include <GL/glx.h>
#include <X11/Xatom.h>

#include <ctype.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{

const char *const PBUFFER_MESSAGE =
    "box Failed to create a pbuffer - make sure you have the latest video card drivers.";

// The WM_CLASS class of this process's windows: the program's name with a
// capital first letter, here the test's own.
std::string OwnWindowClass(void)
{
    std::string name = program_invocation_short_name;
    name[0] = (char)toupper((unsigned char)name[0]);
    return name;
}

std::string MissingMessage(const char *name)
{
    return std::string("box Your video card drivers don't support ") + name +
           ", but this program requires it.";
}

// The helper process and the lines it prints.
class WindowWatcher
{
  public:
    WindowWatcher()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid = fork();
        if (pid == 0)
        {
            dup2(fds[1], 1);
            close(fds[0]);
            execl(QN_BOX_WATCHER_PATH, QN_BOX_WATCHER_PATH, (char *)nullptr);
            _exit(127);
        }
        close(fds[1]);
        out = fds[0];
        std::string line;
        ready = ReadLine(&line, 10) && line == "ready";
    }
    ~WindowWatcher()
    {
        if (pid > 0)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0)
            close(out);
    }

    // Every line since the last call, up to a fresh mark.
    std::vector<std::string> Lines()
    {
        Display *d = TestDisplay();
        long mark = ++marks;
        XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_QN_TEST_MARK", False), XA_INTEGER,
                        32, PropModeReplace, (unsigned char *)&mark, 1);
        XSync(d, False);
        std::vector<std::string> lines;
        std::string line;
        while (ReadLine(&line, 10) && line != "mark " + std::to_string(mark))
            lines.push_back(line);
        return lines;
    }

    bool ready = false;

  private:
    bool ReadLine(std::string *line, int seconds)
    {
        line->clear();
        for (;;)
        {
            size_t end = pending.find('\n');
            if (end != std::string::npos)
            {
                *line = pending.substr(0, end);
                pending.erase(0, end + 1);
                return true;
            }
            pollfd p = {out, POLLIN, 0};
            if (poll(&p, 1, seconds * 1000) <= 0)
                return false;
            char buffer[512];
            ssize_t n = read(out, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            pending.append(buffer, (size_t)n);
        }
    }

    pid_t pid = -1;
    int out = -1;
    long marks = 0;
    std::string pending;
};

class ProgramFaultsTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        watcher = new WindowWatcher();
    }
    static void TearDownTestSuite()
    {
        delete watcher;
        watcher = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(watcher->ready) << "the window watcher did not start";
        watcher->Lines();
    }
    void TearDown() override
    {
        PlatformClearFaults();
        DestroyOffscreenTarget();
        KillGLWindow();
        // Entities a lost frame left listed go now, drawn with no context
        // current (their GL calls do nothing), before their model goes.
        DrawEntityList();
        FreeLightList();
        ReleaseModel(&g_model);
    }

    // Nothing of the window or the target is left, and no context is current.
    void ExpectAllGone(const std::string &label)
    {
        EXPECT_EQ(g_glWindow.window, nullptr) << label;
        EXPECT_EQ(g_glWindow.dc, nullptr) << label;
        EXPECT_EQ(g_glWindow.context, nullptr) << label;
        EXPECT_EQ(g_offscreenTarget.pbuffer, nullptr) << label;
        EXPECT_EQ(g_offscreenTarget.context, nullptr) << label;
        EXPECT_EQ(glXGetCurrentContext(), nullptr) << label;
        EXPECT_EQ(FindWindowOfClass(OwnWindowClass().c_str()), (Window)None) << label;
    }

    static WindowWatcher *watcher;
};

WindowWatcher *ProgramFaultsTest::watcher = nullptr;

// ---- Failures while the window is made --------------------------------------

TEST_F(ProgramFaultsTest, EachFailingStepOfTheWindowEndsWithItsMessageAndNoWindowShown)
{
    struct Row
    {
        const char *fault;
        std::string message; // the box line, or empty for a silent failure
    };
    const Row rows[] = {
        {"RegisterClassA", ""},
        {"CreateWindowExA", ""},
        {"GetDC", ""},
        {"ChoosePixelFormat", ""},
        {"SetPixelFormat", ""},
        {"wglCreateContext", ""},
        {"wglMakeCurrent", ""},
        {"wglGetProcAddress:wglChoosePixelFormatARB", MissingMessage("wglChoosePixelFormatARB")},
        {"wglGetProcAddress:wglBindTexImageARB", MissingMessage("wglBindTexImageARB")},
        {"wglGetProcAddress:wglReleaseTexImageARB", MissingMessage("wglReleaseTexImageARB")},
        {"wglChoosePixelFormatARB", "box wglChoosePixelFormatARB failed."},
        {"wglCreatePbufferARB", PBUFFER_MESSAGE},
    };
    for (const Row &row : rows)
    {
        PlatformSetFault(row.fault, 1);
        EXPECT_EQ(CreateGLWindow(640, 480, 32), 0) << row.fault;
        PlatformSetFault(row.fault, 0);
        std::vector<std::string> expected;
        if (!row.message.empty())
            expected.push_back(row.message);
        // Only the box, if any, was ever mapped: never the program's window.
        EXPECT_EQ(watcher->Lines(), expected) << row.fault;
        ExpectAllGone(row.fault);
        // The clean-up left nothing in the way of a run that works.
        ASSERT_EQ(CreateGLWindow(640, 480, 32), 1) << "after " << row.fault;
        DestroyOffscreenTarget();
        KillGLWindow();
        watcher->Lines();
    }
}

TEST_F(ProgramFaultsTest, AMissingEntryPointStopsTheFetchingThere)
{
    // Fetched in table order: the slots before the missing one hold their
    // addresses, the ones after it were never fetched.
    g_pbufferEntryPoints = PbufferEntryPoints();
    PlatformSetFault("wglGetProcAddress:wglDestroyPbufferARB", 1);
    EXPECT_EQ(CreateGLWindow(640, 480, 32), 0);
    EXPECT_EQ(watcher->Lines(), std::vector<std::string>{MissingMessage("wglDestroyPbufferARB")});
    const PbufferEntryPoints &e = g_pbufferEntryPoints;
    EXPECT_TRUE(e.choosePixelFormat && e.createPbuffer && e.getPbufferDC && e.releasePbufferDC);
    EXPECT_FALSE(e.destroyPbuffer || e.queryPbuffer || e.bindTexImage || e.releaseTexImage);
}

TEST_F(ProgramFaultsTest, AFailedPbufferKeepsTheTextureNameAndAWorkingRunShowsTheWindowAt640x480)
{
    PlatformSetFault("wglCreatePbufferARB", 1);
    EXPECT_EQ(CreateGLWindow(640, 480, 32), 0);
    PlatformSetFault("wglCreatePbufferARB", 0);
    EXPECT_EQ(watcher->Lines(), std::vector<std::string>{PBUFFER_MESSAGE});
    EXPECT_EQ(g_offscreenTarget.texture, 1);

    ASSERT_EQ(CreateGLWindow(640, 480, 32), 1);
    EXPECT_EQ(g_offscreenTarget.texture, 1) << "the name is taken once per run";
    EXPECT_EQ(g_viewportSize.width, 640);
    EXPECT_EQ(g_viewportSize.height, 480);
    int width = 0, height = 0;
    g_pbufferEntryPoints.queryPbuffer(g_offscreenTarget.pbuffer, WGL_PBUFFER_WIDTH_ARB, &width);
    g_pbufferEntryPoints.queryPbuffer(g_offscreenTarget.pbuffer, WGL_PBUFFER_HEIGHT_ARB, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(glXGetCurrentDrawable(), X11Part(g_glWindow.window)->xid)
        << "the window context current";
    EXPECT_EQ(watcher->Lines(), std::vector<std::string>{"map " + OwnWindowClass()});
}

// ---- Failures of the target after the window exists -------------------------

TEST_F(ProgramFaultsTest, ATargetWithoutContextFailsLikeAFailedPbufferAndTakesTheWindow)
{
    const char *faults[] = {"wglCreateContext", "wglMakeCurrent", "wglCreatePbufferARB"};
    for (const char *fault : faults)
    {
        ASSERT_EQ(CreateGLWindow(640, 480, 32), 1) << fault;
        watcher->Lines();
        PlatformSetFault(fault, 1);
        EXPECT_EQ(CreateOffscreenTarget(), 0) << fault;
        PlatformSetFault(fault, 0);
        EXPECT_EQ(watcher->Lines(), std::vector<std::string>{PBUFFER_MESSAGE}) << fault;
        ExpectAllGone(fault);
        KillGLWindow(); // the shutdown after it finds nothing left to take down
    }
}

// ---- Frames -----------------------------------------------------------------

TEST_F(ProgramFaultsTest, ALostTargetIsMadeAnewAndItsFramesEntitiesWaitForTheNext)
{
    ASSERT_EQ(CreateGLWindow(640, 480, 32), 1);
    ASSERT_EQ(LoadModel(QN_MODEL_PATH, &g_model), 1);
    UpdateSceneAt(0);
    ASSERT_NE(g_entityList, nullptr);

    PlatformSetFault("PbufferLost", 1);
    RenderFrame();
    PlatformSetFault("PbufferLost", 0);
    ASSERT_NE(g_offscreenTarget.pbuffer, nullptr);
    EXPECT_EQ(g_offscreenTarget.texture, 1);
    EXPECT_EQ(glXGetCurrentDrawable(), X11Part(g_glWindow.window)->xid);
    EXPECT_EQ(glXGetCurrentContext() != nullptr, true);
    EXPECT_NE(g_entityList, nullptr) << "nothing drawn in the frame of the loss";
    EXPECT_NE(g_lightList, nullptr);
    int lost = 1;
    g_pbufferEntryPoints.queryPbuffer(g_offscreenTarget.pbuffer, WGL_PBUFFER_LOST_ARB, &lost);
    EXPECT_EQ(lost, 0) << "the new target is not lost";

    RenderFrame();
    EXPECT_EQ(g_entityList, nullptr);
    EXPECT_EQ(g_lightList, nullptr);
    EXPECT_EQ(glXGetCurrentDrawable(), X11Part(g_glWindow.window)->xid);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(ProgramFaultsTest, AFailedRemakeOfALostTargetEndsTheMainLoop)
{
    // The window is gone with the target, so nothing could come through the
    // queue to end the loop: it ends by itself, and the usual shutdown can
    // follow.
    ASSERT_EQ(CreateGLWindow(640, 480, 32), 1);
    ASSERT_EQ(LoadModel(QN_MODEL_PATH, &g_model), 1);
    watcher->Lines();
    g_quitFlag = 0;
    PlatformSetFault("PbufferLost", 1);
    PlatformSetFault("wglCreatePbufferARB", 1);
    RunMainLoop();
    EXPECT_EQ(g_quitFlag, 0) << "the loop ended without a quit";
    EXPECT_EQ(watcher->Lines(), std::vector<std::string>{PBUFFER_MESSAGE});
    ExpectAllGone("after the loop");
}

// Colours read back from the window's back buffer, rows bottom-up.
unsigned WindowPixel(int x, int glRow)
{
    unsigned char p[4] = {0, 0, 0, 0};
    glReadPixels(x, glRow, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
}

TEST_F(ProgramFaultsTest, PresentationShowsTheTargetUprightOneTexelPerPixel)
{
    ASSERT_EQ(CreateGLWindow(640, 480, 32), 1);
    // A known picture in the target, drawn in window-like coordinates (y down
    // from the top): a blue band over its top 100 rows and a green block in
    // its top-left corner, on the red clear.
    wglMakeCurrent(g_offscreenTarget.dc, g_offscreenTarget.context);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    BeginOrtho2D();
    glColor3f(0, 0, 1);
    glRectf(0, 0, 640, 100);
    glColor3f(0, 1, 0);
    glRectf(0, 0, 50, 50);
    EndOrtho2D();
    wglMakeCurrent(g_glWindow.dc, g_glWindow.context);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    PresentOffscreenTarget();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    const int top = 479; // the window's top row, as GL counts rows
    struct Probe
    {
        int x;
        int glRow;
        unsigned rgb;
        const char *where;
    };
    const Probe probes[] = {
        {10, top - 10, 0x00FF00, "top-left block"},
        {49, top - 49, 0x00FF00, "block's last texel"},
        {50, top - 10, 0x0000FF, "band right of the block"},
        {10, top - 50, 0x0000FF, "band under the block"},
        {639, top - 99, 0x0000FF, "band's last row, right edge"},
        {639, top - 100, 0xFF0000, "first row under the band"},
        {320, 0, 0xFF0000, "bottom row"},
    };
    for (const Probe &p : probes)
        EXPECT_EQ(WindowPixel(p.x, p.glRow), p.rgb) << p.where;

    // What the presentation leaves on the window context.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_RECTANGLE_NV));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

} // namespace
