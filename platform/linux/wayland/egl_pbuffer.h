// WGL_ARB_pbuffer and WGL_ARB_render_texture on EGL: a pbuffer is always a
// colour texture and a float depth renderbuffer (shared/gl_framebuffer.h),
// drawn into by contexts made current without a surface
// (EGL_KHR_surfaceless_context), so binding it to a texture copies nothing.
// There is no fallback copy: a GL without framebuffer objects, float depth or
// sync objects makes no pbuffer here.
#pragma once
#include "platform/linux/shared/gl_framebuffer.h"
#include "platform/linux/shared/linux_gl_handles.h"
#include "platform/linux/shared/linux_win_types.h"
#include "platform/wgl_ext.h"

#include <EGL/egl.h>

struct LinuxEglPbuffer
{
    LinuxPbuffer handle; // what the program holds (shared/linux_gl_handles.h)
    int format;          // the pixel format it was made with
    int width;
    int height;
    int textureFormat; // WGL_TEXTURE_FORMAT_ARB; WGL_NO_TEXTURE_ARB: not bindable
    int textureTarget; // WGL_TEXTURE_TARGET_ARB
    int bound;         // between wglBindTexImageARB and wglReleaseTexImageARB
    HDC dc;            // from wglGetPbufferDCARB until released; null otherwise
    EGLContext maker;  // the layer's context that made the images and deletes them
    LinuxFramebufferImages images;
    LinuxEglPbuffer *next; // the live pbuffers
};

// The pbuffer whose DC this is; null for a window DC or none.
LinuxEglPbuffer *EglPbufferOfDC(HDC dc);

// The GL's procedures, through EGL.
void *EglLoadProc(const char *name);

// After `context` was made current for the pbuffer: binds its framebuffer
// (see GlEnterFramebuffer). A context going away leaves every pbuffer.
int EglEnterPbuffer(LinuxEglPbuffer *pbuffer, EGLContext context, int firstCurrent);
void EglForgetContextPbuffers(EGLContext context);

HPBUFFERARB WINAPI EglCreatePbufferARB(HDC dc, int pixelFormat, int width, int height,
                                       const int *attributes);
HDC WINAPI EglGetPbufferDCARB(HPBUFFERARB pbuffer);
int WINAPI EglReleasePbufferDCARB(HPBUFFERARB pbuffer, HDC dc);
BOOL WINAPI EglDestroyPbufferARB(HPBUFFERARB pbuffer);
BOOL WINAPI EglQueryPbufferARB(HPBUFFERARB pbuffer, int attribute, int *value);
BOOL WINAPI EglBindTexImageARB(HPBUFFERARB pbuffer, int buffer);
BOOL WINAPI EglReleaseTexImageARB(HPBUFFERARB pbuffer, int buffer);
