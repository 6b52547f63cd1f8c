/*
 * Requests the program's pixel format and takes a window through the WGL set-up in its required
 * order: DC, pixel format, context, current. Each handle goes into the caller's record as soon as
 * it is had, so that freeing can undo a set-up that stopped half way.
 */
#include "support/window_descriptor.h"

PIXELFORMATDESCRIPTOR ProgramWindowDescriptor()
{
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 24;
    pfd.cStencilBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

bool MakeProgramGLWindow(HWND window, ProgramGLWindow *w)
{
    w->window = window;
    if (!window)
        return false;
    w->dc = GetDC(window);
    PIXELFORMATDESCRIPTOR descriptor = ProgramWindowDescriptor();
    int format = ChoosePixelFormat(w->dc, &descriptor);
    if (!format || !SetPixelFormat(w->dc, format, &descriptor))
        return false;
    w->context = wglCreateContext(w->dc);
    return w->context && wglMakeCurrent(w->dc, w->context);
}

void FreeProgramGLWindow(ProgramGLWindow *w)
{
    // The context is released from the thread before it is deleted, and the DC goes back before
    // its window is destroyed.
    wglMakeCurrent(0, 0);
    if (w->context)
        wglDeleteContext(w->context);
    if (w->dc)
        ReleaseDC(w->window, w->dc);
    if (w->window)
        DestroyWindow(w->window);
    *w = ProgramGLWindow();
}
