// Render-texture without a copy, the GL's part: a pbuffer's colour as a
// texture and its depth as a 32-bit float renderbuffer, made in the layer's
// share group, and for each context that draws into them a framebuffer
// object of its own (framebuffer objects are not shared). The depth reads
// back as floats as it is stored; an empty pixel holds exactly 1.0f. Both
// bindings use it: GLX (x11/glx_framebuffer.h) and EGL (wayland/egl_pbuffer.cpp);
// contexts are told apart by an address the binding chooses.
#pragma once
#include "platform/gl.h"

#include <GL/glext.h>

// The binding's GetProcAddress.
typedef void *(*GlProcLoader)(const char *name);

struct LinuxContextFramebuffer
{
    const void *context;
    GLuint framebuffer;
};

struct LinuxFramebufferImages
{
    GLenum target;     // GL_TEXTURE_RECTANGLE_NV or GL_TEXTURE_2D
    GLuint colour;     // the colour texture
    GLuint depth;      // the depth renderbuffer; 0: none
    GLenum depthPoint; // where it is attached: depth, or depth and stencil
    LinuxContextFramebuffer *perContext;
    int contextCount;
    int contextRoom;
    GLsync rendered;       // set as a context leaves the images; waited for by the bind
    GLuint programTexture; // the texture the program had bound, from bind to release
};

// In a context of the share group, current: every extension the images
// need (a test takes one away with the fault "GLExtension:<name>"), and room
// for the size.
int GlOffersFramebuffers(GLenum target, int width, int height, GlProcLoader load);
// The texture format that holds a colour of these bits bit for bit; 0 for none.
GLenum GlColourFormatOf(int red, int green, int blue, int alpha);
// Makes the images (target set), complete and cleared; 0 on a GL error.
int GlMakeFramebufferImages(LinuxFramebufferImages *f, GLenum colourFormat, int depthBits,
                            int stencilBits, int width, int height);
// In a context of the share group: deletes the images and the pending sync.
void GlDeleteFramebufferImages(LinuxFramebufferImages *f);

// Just made current for drawing into the images: binds the context's
// framebuffer object, made on its first use; on the context's first
// make-current also sets viewport and scissor to the size, as GL does for a
// drawable. 0 when no framebuffer object could be made.
int GlEnterFramebuffer(LinuxFramebufferImages *f, const void *context, int firstCurrent, int width,
                       int height);
// After a context was made current on any other drawable (a window, a GLX
// pbuffer): it draws into that drawable again, not into the framebuffer
// object of images it drew into before.
void GlEnterDrawableFramebuffer(void);
// The current context is about to stop drawing into them: marks where its
// drawing ends, for the next bind to wait for.
void GlLeaveFramebuffer(LinuxFramebufferImages *f);
// A context goes away: so does its entry (its framebuffer object dies with it).
void GlForgetContextFramebuffer(LinuxFramebufferImages *f, const void *context);

// wglBindTexImageARB and wglReleaseTexImageARB in the current context, which
// must be of the share group: the colour texture takes the place, and the
// sampling, of the program's bound texture (0 when none is bound).
int GlBindFramebufferTexture(LinuxFramebufferImages *f);
// The glGetIntegerv name of the texture bound to `target` (rectangle or 2D).
GLenum GlTextureBindingQuery(GLenum target);
void GlReleaseFramebufferTexture(LinuxFramebufferImages *f);
