// The system's one window with its own device context and OpenGL context.
#pragma once
#include "platform/win_user.h"
#include "platform/wgl.h"

struct GLWindow
{
    HWND window;        // the window; ShowMessage owns its box by it
    HDC dc;             // the window's own DC, taken once at creation
    HGLRC context;      // the window context
    HINSTANCE instance; // GetModuleHandleA(NULL) at creation
};

// Written only by CreateGLWindow and KillGLWindow.
extern GLWindow g_glWindow;

int CreateGLWindow(int width, int height, int colourBits);
void KillGLWindow(void);
