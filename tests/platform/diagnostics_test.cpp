// The developer reports of a QN_DIAGNOSTICS build, on a real X server and
// Mesa: this test compiles the reports in (its own copy of
// x11_diagnostics.cpp, in place of the library's silent one) and reads what
// the layer writes to stderr while real calls fail.
#include <gtest/gtest.h>

#include "platform/gl.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_window.h"
#include "platform/wgl.h"
#include "platform/win_user.h"
#include "support/window_descriptor.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace
{

const char *const CLASS_NAME = "QnDiagnosticsTest";

// What the process writes to stderr between Start and Stop.
class StderrCapture
{
  public:
    void Start()
    {
        fflush(stderr);
        file_ = tmpfile();
        ASSERT_NE(file_, nullptr);
        saved_ = dup(2);
        dup2(fileno(file_), 2);
    }
    std::string Stop()
    {
        fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        std::string text;
        rewind(file_);
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, file_)) > 0)
            text.append(buffer, got);
        fclose(file_);
        return text;
    }

  private:
    FILE *file_ = nullptr;
    int saved_ = -1;
};

class DiagnosticsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(X11Display(), nullptr);
        WNDCLASSA windowClass = {};
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = CLASS_NAME;
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        window_ = NewWindow();
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override
    {
        wglMakeCurrent(0, 0);
        if (context_)
            wglDeleteContext(context_);
        if (window_)
            DestroyWindow(window_);
        UnregisterClassA(CLASS_NAME, 0);
    }
    static HWND NewWindow()
    {
        return CreateWindowExA(0, CLASS_NAME, "diagnostics", WS_POPUP, 0, 0, 64, 48, 0, 0, 0, 0);
    }
    // The window's DC with a GL context current on it.
    HDC MakeCurrent()
    {
        HDC dc = GetDC(window_);
        PIXELFORMATDESCRIPTOR pfd = ProgramWindowDescriptor();
        int format = ChoosePixelFormat(dc, &pfd);
        EXPECT_NE(format, 0);
        EXPECT_TRUE(SetPixelFormat(dc, format, &pfd));
        context_ = wglCreateContext(dc);
        EXPECT_NE(context_, nullptr);
        EXPECT_TRUE(wglMakeCurrent(dc, context_));
        return dc;
    }

    HWND window_ = 0;
    HGLRC context_ = 0;
    StderrCapture capture_;
};

// An X error inside a Win32 call: its text, the request by name and the
// call it was in.
TEST_F(DiagnosticsTest, TrappedXErrorNamesTheErrorTheRequestAndTheCall)
{
    // The X window goes behind the layer's back: moving it is a BadWindow.
    XDestroyWindow(X11Part(window_)->display, X11Part(window_)->xid);
    XSync(X11Part(window_)->display, False);
    capture_.Start();
    EXPECT_FALSE(SetWindowPos(window_, 0, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    std::string text = capture_.Stop();
    EXPECT_NE(text.find("X error 3: BadWindow"), std::string::npos) << text;
    EXPECT_NE(text.find("request X_ConfigureWindow (major 12"), std::string::npos) << text;
    EXPECT_NE(text.find("in: X11EndTrap <- SetWindowPos"), std::string::npos) << text;
}

// One report a frame (at the swap), and only while there is an error.
TEST_F(DiagnosticsTest, GlErrorIsReportedAtTheSwapOnceAndNotAgain)
{
    HDC dc = MakeCurrent();
    glEnd(); // outside glBegin: GL_INVALID_OPERATION
    capture_.Start();
    SwapBuffers(dc);
    std::string first = capture_.Stop();
    EXPECT_NE(first.find("diagnostics: glGetError: 0x0502 GL_INVALID_OPERATION"), std::string::npos)
        << first;
    capture_.Start();
    SwapBuffers(dc);
    EXPECT_EQ(capture_.Stop(), "");
}

// Start-up steps that fail on a real server, each with its reason.
TEST_F(DiagnosticsTest, FailingStartUpStepsSayWhichCallFailedAndWhy)
{
    HDC dc = MakeCurrent();
    HWND bare = NewWindow(); // no pixel format on its DC
    ASSERT_NE(bare, nullptr);
    const int impossible[] = {WGL_DRAW_TO_PBUFFER_ARB, TRUE, WGL_DEPTH_BITS_ARB, 200, 0};
    const FLOAT noFloats[] = {0.0f};
    struct Case
    {
        const char *expected;
        void (*fail)(HDC dc, HDC bareDC, const int *attributes, const FLOAT *floats);
    } cases[] = {
        {"CreateWindowExA failed: no such window class",
         [](HDC, HDC, const int *, const FLOAT *)
         {
             HWND window = CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 8, 8, 0, 0, 0, 0);
             EXPECT_EQ(window, nullptr);
         }},
        {"wglCreateContext failed: the DC has no pixel format",
         [](HDC, HDC bareDC, const int *, const FLOAT *)
         { EXPECT_EQ(wglCreateContext(bareDC), nullptr); }},
        {"wglGetProcAddress failed: no entry point wglNoSuchEntryARB",
         [](HDC, HDC, const int *, const FLOAT *)
         { EXPECT_EQ(wglGetProcAddress("wglNoSuchEntryARB"), nullptr); }},
        {"wglChoosePixelFormatARB failed: no GLX config has what was asked",
         [](HDC dc, HDC, const int *attributes, const FLOAT *floats)
         {
             int format = 0;
             UINT count = 1;
             auto choose =
                 (PFNWGLCHOOSEPIXELFORMATARBPROC)wglGetProcAddress("wglChoosePixelFormatARB");
             ASSERT_NE(choose, nullptr);
             EXPECT_TRUE(choose(dc, attributes, floats, 1, &format, &count));
             EXPECT_EQ(count, 0u);
         }},
        {"wglCreatePbufferARB failed: format 0 draws no pbuffer",
         [](HDC dc, HDC, const int *, const FLOAT *)
         {
             auto create = (PFNWGLCREATEPBUFFERARBPROC)wglGetProcAddress("wglCreatePbufferARB");
             ASSERT_NE(create, nullptr);
             EXPECT_EQ(create(dc, 0, 16, 16, nullptr), nullptr);
         }},
    };
    for (const Case &c : cases)
    {
        capture_.Start();
        c.fail(dc, GetDC(bare), impossible, noFloats);
        std::string text = capture_.Stop();
        EXPECT_NE(text.find(std::string("diagnostics: ") + c.expected), std::string::npos)
            << "expected: " << c.expected << "\ngot: " << text;
    }
    DestroyWindow(bare);
}

} // namespace
