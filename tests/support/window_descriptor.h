// The pixel format descriptor the program asks for its window (32-bit RGBA,
// double-buffered, 24 depth and 16 stencil bits), and a GL window made with
// it as the program makes its own, for tests that draw through the platform
// layer.
#pragma once
#include "platform/wgl.h"
#include "platform/win_user.h"

PIXELFORMATDESCRIPTOR ProgramWindowDescriptor();

struct ProgramGLWindow
{
    HWND window = 0;
    HDC dc = 0;
    HGLRC context = 0;
};

// Takes `window` (made by the caller): its DC with the program's pixel
// format and a context, made current on it. False when any step fails;
// FreeProgramGLWindow frees what was made either way.
bool MakeProgramGLWindow(HWND window, ProgramGLWindow *w);
// No context current; the context, the DC and the window go.
void FreeProgramGLWindow(ProgramGLWindow *w);
