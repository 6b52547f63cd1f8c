// WGL_ARB_pbuffer and WGL_ARB_render_texture on GLX pbuffers: the record
// behind an HPBUFFERARB and the entry points that wglGetProcAddress answers.
// A pbuffer is backed by a framebuffer where the GL allows (glx_framebuffer.h);
// otherwise it is a GLX pbuffer of its full size and binding copies.
#pragma once
#include "platform/linux/shared/linux_gl_handles.h"
#include "platform/linux/shared/linux_win_types.h"
#include "platform/wgl_ext.h"
#include <GL/glx.h>

struct LinuxPbufferFramebuffer;

struct LinuxGlxPbuffer
{
    LinuxPbuffer handle; // what the program holds (shared/linux_gl_handles.h)
    Display *display;
    GLXPbuffer drawable; // 1 x 1 when a framebuffer backs the pbuffer
    int format;          // the pixel format it was made with
    int width;           // the size GLX granted, which "largest" may shrink
    int height;
    int doubleBuffer;       // the buffer drawn into: back when double-buffered
    int textureFormat;      // WGL_TEXTURE_FORMAT_ARB; WGL_NO_TEXTURE_ARB: not bindable
    int textureTarget;      // WGL_TEXTURE_TARGET_ARB
    int bound;              // between wglBindTexImageARB and wglReleaseTexImageARB
    int lost;               // GLX reported the contents clobbered
    HDC dc;                 // from wglGetPbufferDCARB until released; null otherwise
    GLXContext copyFor;     // the context the copy below was worked out for
    int copyDirect;         // that context reads the pbuffer as it is
    GLXContext copyContext; // else the layer's own, sharing objects with it
    LinuxPbufferFramebuffer *framebuffer; // its colour and depth; null: a GLX pbuffer
    LinuxGlxPbuffer *next;                // the live pbuffers, for routing clobber events
};

// The record behind a handle this binding handed out; null for none.
inline LinuxGlxPbuffer *GlxPbufferOf(HPBUFFERARB handle)
{
    return handle ? (LinuxGlxPbuffer *)handle->systemPart : 0;
}

// The live pbuffers, newest first (through `next`).
LinuxGlxPbuffer *GlxFirstLivePbuffer(void);
// The live pbuffer whose GLX drawable this is; null for none.
LinuxGlxPbuffer *GlxPbufferOfDrawable(GLXDrawable drawable);

HPBUFFERARB WINAPI wglCreatePbufferARB(HDC dc, int pixelFormat, int width, int height,
                                       const int *attributes);
HDC WINAPI wglGetPbufferDCARB(HPBUFFERARB pbuffer);
int WINAPI wglReleasePbufferDCARB(HPBUFFERARB pbuffer, HDC dc);
BOOL WINAPI wglDestroyPbufferARB(HPBUFFERARB pbuffer);
BOOL WINAPI wglQueryPbufferARB(HPBUFFERARB pbuffer, int attribute, int *value);
BOOL WINAPI wglBindTexImageARB(HPBUFFERARB pbuffer, int buffer);
BOOL WINAPI wglReleaseTexImageARB(HPBUFFERARB pbuffer, int buffer);
