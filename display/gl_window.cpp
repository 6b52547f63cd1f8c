// The system's one window: a borderless popup with its own DC and an OpenGL
// context, shown only once the offscreen target exists.
#include "display/gl_window.h"

#include "display/show_message.h"
#include "display/offscreen_target.h"
#include "display/viewport.h"
#include "display/window_proc.h"
#include "platform/afx_module_state.h"

#include <string.h>

GLWindow g_glWindow;

static const char *const WINDOW_CLASS_NAME = "f_quorblenimbol";
static const char *const WINDOW_TITLE = "Quorble Nimbol";

enum
{
    ICON_RESOURCE = 102
};

static PIXELFORMATDESCRIPTOR WindowPixelFormat(int colourBits)
{
    PIXELFORMATDESCRIPTOR descriptor;
    memset(&descriptor, 0, sizeof descriptor);
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = (BYTE)colourBits;
    descriptor.cDepthBits = 24;
    descriptor.cStencilBits = 16;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    return descriptor;
}

static int RegisterWindowClass(void)
{
    WNDCLASSA windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = g_glWindow.instance;
    windowClass.hIcon = LoadIconA(g_glWindow.instance, MAKEINTRESOURCEA(ICON_RESOURCE));
    windowClass.hCursor = LoadCursorA(0, IDC_ARROW);
    windowClass.lpszClassName = WINDOW_CLASS_NAME;
    return RegisterClassA(&windowClass) != 0;
}

// The window, its DC, its pixel format and its context, current. On failure
// everything made so far is taken down again.
static int CreateWindowWithContext(int width, int height, int colourBits)
{
    RECT rect = {0, 0, width, height};
    DWORD style = WS_POPUP;
    DWORD exStyle = WS_EX_APPWINDOW; // a taskbar button
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);

    // WindowProc records the viewport size from the WM_SIZE sent while the
    // window is created; the offscreen target is sized by it.
    g_glWindow.window = CreateWindowExA(
        exStyle, WINDOW_CLASS_NAME, WINDOW_TITLE, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
        rect.right - rect.left, rect.bottom - rect.top, 0, 0, g_glWindow.instance, 0);
    if (!g_glWindow.window)
        return 0;
    g_glWindow.dc = GetDC(g_glWindow.window);
    if (!g_glWindow.dc)
        return 0;
    PIXELFORMATDESCRIPTOR descriptor = WindowPixelFormat(colourBits);
    int format = ChoosePixelFormat(g_glWindow.dc, &descriptor);
    if (!format || !SetPixelFormat(g_glWindow.dc, format, &descriptor))
        return 0;
    g_glWindow.context = wglCreateContext(g_glWindow.dc);
    if (!g_glWindow.context)
        return 0;
    return wglMakeCurrent(g_glWindow.dc, g_glWindow.context);
}

// The class library's module state learns the module instance handle.
static int TellModuleState(void)
{
    AFX_MODULE_STATE *moduleState = AfxGetModuleState();
    AFX_MODULE_STATE *appModuleState = AfxGetAppModuleState();
    if (!appModuleState)
    {
        ShowMessage("Failed to get afx module state!");
        return 0;
    }
    if (moduleState)
        moduleState->m_hCurrentResourceHandle = g_glWindow.instance;
    appModuleState->m_hCurrentInstanceHandle = g_glWindow.instance;
    return 1;
}

int CreateGLWindow(int width, int height, int colourBits)
{
    g_glWindow.instance = GetModuleHandleA(0);
    if (!RegisterWindowClass())
        return 0;
    if (!CreateWindowWithContext(width, height, colourBits) || !LoadPbufferEntryPoints())
    {
        KillGLWindow();
        return 0;
    }
    // On failure the target has shown its message and killed the window.
    if (!CreateOffscreenTarget())
        return 0;

    // Seen only now that everything behind it exists.
    ShowWindow(g_glWindow.window, SW_SHOW);
    SetForegroundWindow(g_glWindow.window);
    SetFocus(g_glWindow.window);
    ResizeViewport(width, height);
    InitGLState();
    return TellModuleState();
}

// Each handle becomes none as its object goes, so that a second call (the
// shutdown after a failed re-creation of the target) only unregisters.
void KillGLWindow(void)
{
    if (g_glWindow.context)
    {
        wglMakeCurrent(0, 0);
        wglDeleteContext(g_glWindow.context);
        g_glWindow.context = 0;
    }
    if (g_glWindow.dc)
    {
        ReleaseDC(g_glWindow.window, g_glWindow.dc);
        g_glWindow.dc = 0;
    }
    if (g_glWindow.window)
    {
        DestroyWindow(g_glWindow.window);
        g_glWindow.window = 0;
    }
    UnregisterClassA(WINDOW_CLASS_NAME, g_glWindow.instance);
}
