// EGL on the layer's Wayland connection, and pixel formats on its configs.
// A pixel format number is 1 + the index of a config in eglGetConfigs' list,
// so window and pbuffer formats share one numbering, as on Windows.
#pragma once
#include "platform/linux/shared/linux_win_types.h"

#include <EGL/egl.h>

// The EGL display of the Wayland connection, initialised on first use with
// desktop OpenGL bound; EGL_NO_DISPLAY when EGL cannot give one.
EGLDisplay EglDisplay(void);

// The config behind a format number; null when the number names none.
EGLConfig EglConfigOfFormat(int format);

// WGL_ARB_pixel_format on EGL: the entry point that wglGetProcAddress answers.
BOOL WINAPI EglChoosePixelFormatARB(HDC dc, const int *intAttributes, const FLOAT *floatAttributes,
                                    UINT maxFormats, int *formats, UINT *formatCount);
