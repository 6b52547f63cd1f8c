// The developer reports of a QN_DIAGNOSTICS build on Wayland, on sway and
// Mesa: this test compiles the reports in (its own copy of
// wl_diagnostics.cpp, in place of the library's silent one) and reads what
// the layer writes to stderr while real calls of the Wayland half fail.
#include <gtest/gtest.h>

#include "platform/gl.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/wayland/wl_display.h"
#include "platform/wgl.h"
#include "platform/win_user.h"
#include "support/window_descriptor.h"

#include <stdio.h>
#include <unistd.h>

#include <string>

namespace
{

const char *const CLASS_NAME = "QnWlDiagnosticsTest";

// What the process writes to stderr while `run` runs.
template <typename Run> std::string Stderr(Run run)
{
    fflush(stderr);
    FILE *file = tmpfile();
    if (!file)
        return "no file";
    int saved = dup(2);
    dup2(fileno(file), 2);
    run();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    rewind(file);
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    fclose(file);
    return text;
}

HWND NewWindow(void)
{
    return CreateWindowExA(0, CLASS_NAME, "diagnostics", WS_POPUP, 0, 0, 64, 48, 0, 0, 0, 0);
}

// Each failing call of the half says which it was and why; the last case
// ends the connection (as a compositor that closes it), so it comes last.
TEST(WlDiagnosticsTest, FailingCallsSayWhichCallFailedAndWhy)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = CLASS_NAME;
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = NewWindow(), bare = NewWindow();
    ASSERT_TRUE(window && bare);
    HDC dc = GetDC(window), bareDC = GetDC(bare);
    PIXELFORMATDESCRIPTOR pfd = ProgramWindowDescriptor();
    int format = ChoosePixelFormat(dc, &pfd);
    ASSERT_TRUE(format && SetPixelFormat(dc, format, &pfd));
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(context && wglMakeCurrent(dc, context));

    struct Case
    {
        const char *expected;
        void (*fail)(HDC dc, HDC bareDC);
    } cases[] = {
        {"CreateWindowExA failed: no such window class",
         [](HDC, HDC)
         {
             HWND none = CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 8, 8, 0, 0, 0, 0);
             EXPECT_EQ(none, nullptr);
         }},
        {"wglCreateContext failed: the DC has no pixel format",
         [](HDC, HDC bareDC) { EXPECT_EQ(wglCreateContext(bareDC), nullptr); }},
        {"SetPixelFormat failed: format 100000 does not draw on a window",
         [](HDC, HDC bareDC) { EXPECT_FALSE(SetPixelFormat(bareDC, 100000, nullptr)); }},
        {"wglGetProcAddress failed: no entry point wglNoSuchEntryARB",
         [](HDC, HDC) { EXPECT_EQ(wglGetProcAddress("wglNoSuchEntryARB"), nullptr); }},
        {"wglChoosePixelFormatARB failed: none of",
         [](HDC dc, HDC)
         {
             const int impossible[] = {WGL_DRAW_TO_PBUFFER_ARB, TRUE, WGL_DEPTH_BITS_ARB, 200, 0};
             const FLOAT noFloats[] = {0.0f};
             int chosen = 0;
             UINT count = 1;
             auto choose =
                 (PFNWGLCHOOSEPIXELFORMATARBPROC)wglGetProcAddress("wglChoosePixelFormatARB");
             ASSERT_NE(choose, nullptr);
             EXPECT_TRUE(choose(dc, impossible, noFloats, 1, &chosen, &count));
             EXPECT_EQ(count, 0u);
         }},
        {"wglCreatePbufferARB failed: no pixel format 0",
         [](HDC dc, HDC)
         {
             auto create = (PFNWGLCREATEPBUFFERARBPROC)wglGetProcAddress("wglCreatePbufferARB");
             ASSERT_NE(create, nullptr);
             EXPECT_EQ(create(dc, 0, 16, 16, nullptr), nullptr);
         }},
        {"ChoosePixelFormat failed: none of",
         [](HDC, HDC bareDC)
         {
             PIXELFORMATDESCRIPTOR pfd = ProgramWindowDescriptor();
             PlatformSetFault("EglWindowConfigs", 1);
             EXPECT_EQ(ChoosePixelFormat(bareDC, &pfd), 0);
             PlatformClearFaults();
         }},
        {"WlPump failed: the connection to the compositor ended",
         [](HDC, HDC)
         {
             PlatformSetFault("CompositorEndsConnection", 1);
             EXPECT_FALSE(WlPump(1000) && WlPump(1000));
             PlatformClearFaults();
         }},
    };
    for (const Case &c : cases)
    {
        std::string text = Stderr([&] { c.fail(dc, bareDC); });
        EXPECT_NE(text.find(std::string("diagnostics: ") + c.expected), std::string::npos)
            << "expected: " << c.expected << "\ngot: " << text;
    }
    wglMakeCurrent(0, 0);
    wglDeleteContext(context);
    DestroyWindow(bare);
    DestroyWindow(window);
}

} // namespace
