// pbuffer_formats_probe.exe: asks this Wine's WGL, in a window context made as
// the program makes its own, for the offscreen target's pixel format with the
// program's own attribute list. Exits with 0 when a format is there; with 2,
// naming what is missing, when the driver cannot give one (the program then
// shows its "wglChoosePixelFormatARB failed." box and ends); with 1 when no GL
// context could be made at all. The end-to-end runs under Wine ask it first,
// so that a Wine without these formats is told apart in seconds.
#include "display/offscreen_target.h"
#include "platform/gl.h"
#include "platform/wgl.h"
#include "platform/win_user.h"

#include <stdio.h>
#include <string.h>

enum
{
    FORMATS_THERE = 0,
    NO_CONTEXT = 1,
    FORMATS_MISSING = 2,
    PROGRAM_COLOUR_BITS = 32
};

typedef BOOL(WINAPI *GetPixelFormatAttribivProc)(HDC dc, int format, int layer, UINT count,
                                                 const int *attributes, int *values);

static int MakeContext(HDC *dc)
{
    WNDCLASSA windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(0);
    windowClass.lpszClassName = "PbufferFormatsProbe";
    if (!RegisterClassA(&windowClass))
        return 0;
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 16, 16, 0, 0,
                                  windowClass.hInstance, 0);
    if (!window)
        return 0;
    *dc = GetDC(window);
    PIXELFORMATDESCRIPTOR descriptor;
    memset(&descriptor, 0, sizeof descriptor);
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = PROGRAM_COLOUR_BITS;
    descriptor.cDepthBits = 24;
    descriptor.cStencilBits = 16;
    int format = ChoosePixelFormat(*dc, &descriptor);
    if (!format || !SetPixelFormat(*dc, format, &descriptor))
        return 0;
    HGLRC context = wglCreateContext(*dc);
    return context && wglMakeCurrent(*dc, context);
}

// What each binding the target asks for gets on its own: a pbuffer format
// that has it, or the query's failure.
static void NameMissingBindings(HDC dc, PFNWGLCHOOSEPIXELFORMATARBPROC choose)
{
    static const struct
    {
        int attribute;
        const char *name;
    } bindings[] = {
        {WGL_BIND_TO_TEXTURE_RGBA_ARB, "WGL_BIND_TO_TEXTURE_RGBA_ARB"},
        {WGL_BIND_TO_TEXTURE_RECTANGLE_RGBA_NV, "WGL_BIND_TO_TEXTURE_RECTANGLE_RGBA_NV"},
        {WGL_BIND_TO_TEXTURE_DEPTH_NV, "WGL_BIND_TO_TEXTURE_DEPTH_NV"}};
    GetPixelFormatAttribivProc getAttributes =
        (GetPixelFormatAttribivProc)wglGetProcAddress("wglGetPixelFormatAttribivARB");
    for (const auto &binding : bindings)
    {
        const int asked[] = {WGL_DRAW_TO_PBUFFER_ARB, TRUE, binding.attribute, TRUE, 0};
        const FLOAT noFloats[] = {0.0f};
        int format = 0, value = 0;
        UINT count = 0;
        if (!choose(dc, asked, noFloats, 1, &format, &count))
            printf("  wglChoosePixelFormatARB fails for a pbuffer format with %s\n", binding.name);
        else if (count == 0)
            printf("  no pbuffer format has %s\n", binding.name);
        if (getAttributes && !getAttributes(dc, 1, 0, 1, &binding.attribute, &value))
            printf("  wglGetPixelFormatAttribivARB fails for %s\n", binding.name);
    }
}

int main()
{
    HDC dc = 0;
    if (!MakeContext(&dc))
    {
        printf("no OpenGL context on a window: Wine's OpenGL does not work here\n");
        return NO_CONTEXT;
    }
    printf("OpenGL: %s, %s\n", (const char *)glGetString(GL_RENDERER),
           (const char *)glGetString(GL_VERSION));
    PFNWGLCHOOSEPIXELFORMATARBPROC choose =
        (PFNWGLCHOOSEPIXELFORMATARBPROC)wglGetProcAddress("wglChoosePixelFormatARB");
    if (!choose)
    {
        printf("no wglChoosePixelFormatARB\n");
        return FORMATS_MISSING;
    }
    int format = 0;
    UINT count = 0;
    BOOL answered =
        choose(dc, TARGET_FORMAT_ATTRIBUTES, TARGET_FORMAT_FLOAT_ATTRIBUTES, 1, &format, &count);
    if (answered && count > 0)
    {
        printf("the offscreen target's pixel format: %d\n", format);
        return FORMATS_THERE;
    }
    printf("no pixel format for the offscreen target (wglChoosePixelFormatARB %s):\n",
           answered ? "matched none" : "failed");
    NameMissingBindings(dc, choose);
    return FORMATS_MISSING;
}
