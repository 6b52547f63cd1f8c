// Render-texture without a copy. Where the GL offers framebuffer objects,
// float depth buffers and sync objects, a pbuffer's colour is a texture and
// its depth a 32-bit float renderbuffer, made in the layer's share group by a
// context of the layer's own. Each context made current on the pbuffer draws
// into them through a framebuffer object of its own, which wglMakeCurrent
// binds (the program never sees it). The depth reads back as floats as it is
// stored, without a conversion; an empty pixel holds exactly 1.0f.
// wglBindTexImageARB puts the colour texture in place of the program's
// texture until wglReleaseTexImageARB. The GLX pbuffer behind it is 1 x 1 and
// only gives the contexts a drawable. Without those features a pbuffer is a
// plain GLX pbuffer and binding copies its colour (glx_pbuffer.cpp).
#pragma once
#include "platform/gl.h"
#include "platform/linux/shared/gl_framebuffer.h"
#include <GL/glx.h>

struct LinuxGlxPbuffer;

struct LinuxPbufferFramebuffer
{
    GLXContext maker;              // the layer's context that made the images and deletes them
    LinuxFramebufferImages images; // the GL's part (shared/gl_framebuffer.h)
};

// Backs `pbuffer` (its drawable, config, size and texture target already set)
// with a framebuffer; 0 when the GL lacks what it needs or the images cannot
// be had. Restores the context that was current. A test makes it fail with
// the fault "PbufferFramebuffer", or "GLExtension:<name>" for each extension
// it needs.
int GlxBackPbufferWithFramebuffer(LinuxGlxPbuffer *pbuffer, GLXFBConfig config);
// Deletes the images and the maker; the framebuffer objects of contexts that
// are still alive die with them. Leaves no context current if one was on it.
void GlxDropPbufferFramebuffer(LinuxGlxPbuffer *pbuffer);

// After `context` was made current on the pbuffer's drawable: binds its
// framebuffer object, made on its first use, and on the context's first
// make-current sets viewport and scissor to the pbuffer's size, as GL does
// for a drawable. 0 when no framebuffer object could be made.
int GlxEnterPbufferFramebuffer(LinuxGlxPbuffer *pbuffer, GLXContext context, int firstCurrent);
// Called with a context current on the pbuffer that is about to stop being
// current: marks where its drawing ends, for the next bind to wait for.
void GlxLeavePbufferFramebuffer(LinuxGlxPbuffer *pbuffer);
// A context goes away: so do its framebuffer objects.
void GlxForgetContextFramebuffers(GLXContext context);

// wglBindTexImageARB and wglReleaseTexImageARB on such a pbuffer, in the
// current context.
int GlxBindFramebufferTexture(LinuxGlxPbuffer *pbuffer);
void GlxReleaseFramebufferTexture(LinuxGlxPbuffer *pbuffer);
