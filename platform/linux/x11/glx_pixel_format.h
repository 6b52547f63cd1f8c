// Pixel formats on GLX. A pixel format number is 1 + the index of a
// framebuffer config in the screen's list from glXGetFBConfigs, so window
// formats (ChoosePixelFormat) and pbuffer formats (wglChoosePixelFormatARB)
// share one numbering, as on Windows.
#pragma once
#include "platform/linux/shared/linux_win_types.h"
#include <GL/glx.h>

// The config behind a format number; null when the number names none.
GLXFBConfig GlxConfigOfFormat(Display *display, int format);

// One attribute of a config (glXGetFBConfigAttrib); 0 when it cannot be read.
int GlxConfigAttribute(Display *display, GLXFBConfig config, int attribute);

// WGL_ARB_pixel_format on GLX: the entry point that wglGetProcAddress answers.
BOOL WINAPI wglChoosePixelFormatARB(HDC dc, const int *intAttributes, const FLOAT *floatAttributes,
                                    UINT maxFormats, int *formats, UINT *formatCount);
