// A pbuffer's colour and depth as framebuffer images: the GL's part, the
// same whichever binding (GLX or EGL) made the contexts (see gl_framebuffer.h).
#include "platform/linux/shared/gl_framebuffer.h"

#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/gl_extension_list.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// ---- The GL 3 calls, fetched once -------------------------------------------

struct FramebufferCalls
{
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFENCESYNCPROC fenceSync;
    PFNGLCLIENTWAITSYNCPROC clientWaitSync;
    PFNGLDELETESYNCPROC deleteSync;
};

static FramebufferCalls gl3;

template <typename Call> static int Fetch(Call *slot, const char *name, GlProcLoader load)
{
    *slot = (Call)load(name);
    return *slot != 0;
}

static int FetchCalls(GlProcLoader load)
{
    static int fetched = -1;
    if (fetched < 0)
        fetched = Fetch(&gl3.genFramebuffers, "glGenFramebuffers", load) &&
                  Fetch(&gl3.deleteFramebuffers, "glDeleteFramebuffers", load) &&
                  Fetch(&gl3.bindFramebuffer, "glBindFramebuffer", load) &&
                  Fetch(&gl3.framebufferTexture2D, "glFramebufferTexture2D", load) &&
                  Fetch(&gl3.framebufferRenderbuffer, "glFramebufferRenderbuffer", load) &&
                  Fetch(&gl3.checkFramebufferStatus, "glCheckFramebufferStatus", load) &&
                  Fetch(&gl3.genRenderbuffers, "glGenRenderbuffers", load) &&
                  Fetch(&gl3.bindRenderbuffer, "glBindRenderbuffer", load) &&
                  Fetch(&gl3.deleteRenderbuffers, "glDeleteRenderbuffers", load) &&
                  Fetch(&gl3.renderbufferStorage, "glRenderbufferStorage", load) &&
                  Fetch(&gl3.fenceSync, "glFenceSync", load) &&
                  Fetch(&gl3.clientWaitSync, "glClientWaitSync", load) &&
                  Fetch(&gl3.deleteSync, "glDeleteSync", load);
    return fetched;
}

// ---- What the GL must offer -------------------------------------------------

static int HasGLExtension(const char *name)
{
    char fault[80];
    snprintf(fault, sizeof fault, "GLExtension:%s", name);
    if (PlatformFaultActive(fault))
        return 0;
    return GlListHasExtension((const char *)glGetString(GL_EXTENSIONS), name);
}

int GlOffersFramebuffers(GLenum target, int width, int height, GlProcLoader load)
{
    static const char *const NEEDED[] = {"GL_ARB_framebuffer_object", "GL_ARB_depth_buffer_float",
                                         "GL_ARB_sync"};
    for (const char *name : NEEDED)
        if (!HasGLExtension(name))
            return 0;
    if (target == GL_TEXTURE_RECTANGLE_NV && !HasGLExtension("GL_ARB_texture_rectangle"))
        return 0;
    GLint maxTexture = 0, maxRenderbuffer = 0;
    glGetIntegerv(target == GL_TEXTURE_RECTANGLE_NV ? GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB
                                                    : GL_MAX_TEXTURE_SIZE,
                  &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    return FetchCalls(load) && width <= maxTexture && height <= maxTexture &&
           width <= maxRenderbuffer && height <= maxRenderbuffer;
}

GLenum GlColourFormatOf(int red, int green, int blue, int alpha)
{
    if (red != 8 || green != 8 || blue != 8 || (alpha != 0 && alpha != 8))
        return 0;
    return alpha ? GL_RGBA8 : GL_RGB8;
}

// ---- Making and deleting the images -----------------------------------------

// The layer's texture names are the GL's to give: glGenTextures hands out
// only names that no context of the share group has generated or bound, so
// none is the program's. A name a program picks by hand without generating
// it (the system binds texture 1) may not have been bound yet when the layer
// asks; such names are small, so the layer keeps any name below
// HAND_PICKED_NAMES that it is given generated and unused for good, and asks
// again. A program's later bind of that name then makes its own texture.
enum
{
    HAND_PICKED_NAMES = 256
};

static GLuint OwnTextureName(void)
{
    GLuint name = 0;
    do
        glGenTextures(1, &name);
    while (name != 0 && name < HAND_PICKED_NAMES);
    return name;
}

static int MakeImages(LinuxFramebufferImages *f, GLenum colourFormat, int depthBits,
                      int stencilBits, int width, int height)
{
    f->colour = OwnTextureName();
    // Given as BGRA, the texture takes the layout of the GL's own window
    // buffers, as the GLX pbuffer that the copy reads has it.
    glBindTexture(f->target, f->colour);
    glTexImage2D(f->target, 0, (GLint)colourFormat, width, height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, 0);
    glTexParameteri(f->target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(f->target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(f->target, 0);
    if (depthBits > 0)
    {
        // The program has no renderbuffers: any name the GL gives is clear.
        gl3.genRenderbuffers(1, &f->depth);
        f->depthPoint = stencilBits > 0 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        gl3.bindRenderbuffer(GL_RENDERBUFFER, f->depth);
        gl3.renderbufferStorage(GL_RENDERBUFFER,
                                stencilBits > 0 ? GL_DEPTH32F_STENCIL8 : GL_DEPTH_COMPONENT32F,
                                width, height);
        gl3.bindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    return glGetError() == GL_NO_ERROR;
}

static void AttachImages(const LinuxFramebufferImages *f)
{
    gl3.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, f->target, f->colour, 0);
    if (f->depth)
        gl3.framebufferRenderbuffer(GL_FRAMEBUFFER, f->depthPoint, GL_RENDERBUFFER, f->depth);
}

// The images must make a complete framebuffer; they start cleared, as
// nothing ever reads undefined pixels from them.
static int CheckAndClear(const LinuxFramebufferImages *f, int width, int height)
{
    GLuint framebuffer = 0;
    gl3.genFramebuffers(1, &framebuffer);
    gl3.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    AttachImages(f);
    int complete = gl3.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete)
    {
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFinish();
    }
    gl3.bindFramebuffer(GL_FRAMEBUFFER, 0);
    gl3.deleteFramebuffers(1, &framebuffer);
    return complete && glGetError() == GL_NO_ERROR;
}

void GlDeleteFramebufferImages(LinuxFramebufferImages *f)
{
    glDeleteTextures(1, &f->colour);
    if (f->depth)
        gl3.deleteRenderbuffers(1, &f->depth);
    if (f->rendered)
        gl3.deleteSync(f->rendered);
    f->rendered = 0;
}

int GlMakeFramebufferImages(LinuxFramebufferImages *f, GLenum colourFormat, int depthBits,
                            int stencilBits, int width, int height)
{
    return MakeImages(f, colourFormat, depthBits, stencilBits, width, height) &&
           CheckAndClear(f, width, height);
}

// ---- Contexts drawing into them ---------------------------------------------

static LinuxContextFramebuffer *FindContext(LinuxFramebufferImages *f, const void *context)
{
    for (int i = 0; i < f->contextCount; i++)
        if (f->perContext[i].context == context)
            return &f->perContext[i];
    return 0;
}

// The context's framebuffer object on the images, made and bound; 0 when
// memory runs out.
static LinuxContextFramebuffer *AddContext(LinuxFramebufferImages *f, const void *context)
{
    if (f->contextCount == f->contextRoom)
    {
        int room = f->contextRoom ? f->contextRoom * 2 : 2;
        LinuxContextFramebuffer *bigger = (LinuxContextFramebuffer *)realloc(
            f->perContext, (size_t)room * sizeof(LinuxContextFramebuffer));
        if (!bigger)
            return 0;
        f->perContext = bigger;
        f->contextRoom = room;
    }
    LinuxContextFramebuffer *entry = &f->perContext[f->contextCount++];
    entry->context = context;
    entry->framebuffer = 0;
    gl3.genFramebuffers(1, &entry->framebuffer);
    gl3.bindFramebuffer(GL_FRAMEBUFFER, entry->framebuffer);
    AttachImages(f);
    return entry;
}

int GlEnterFramebuffer(LinuxFramebufferImages *f, const void *context, int firstCurrent, int width,
                       int height)
{
    LinuxContextFramebuffer *entry = FindContext(f, context);
    if (entry)
        gl3.bindFramebuffer(GL_FRAMEBUFFER, entry->framebuffer);
    else if (!AddContext(f, context))
        return 0;
    if (firstCurrent)
    {
        glViewport(0, 0, width, height);
        glScissor(0, 0, width, height);
    }
    return 1;
}

void GlEnterDrawableFramebuffer(void)
{
    // Only a context that was made current on a framebuffer-backed pbuffer
    // can have one of ours bound, and the functions are fetched by then.
    if (gl3.bindFramebuffer)
        gl3.bindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlLeaveFramebuffer(LinuxFramebufferImages *f)
{
    if (f->rendered)
        gl3.deleteSync(f->rendered);
    f->rendered = gl3.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GlForgetContextFramebuffer(LinuxFramebufferImages *f, const void *context)
{
    LinuxContextFramebuffer *entry = FindContext(f, context);
    if (entry)
        *entry = f->perContext[--f->contextCount];
}

// ---- The colour as a texture ------------------------------------------------

GLenum GlTextureBindingQuery(GLenum target)
{
    return target == GL_TEXTURE_RECTANGLE_NV ? GL_TEXTURE_BINDING_RECTANGLE_NV
                                             : GL_TEXTURE_BINDING_2D;
}

// The colour texture samples as the program's texture would: it takes that
// texture's filters, wrap modes and border colour.
static void TakeSampling(GLenum target, GLuint colour)
{
    static const GLenum MODES[] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S,
                                   GL_TEXTURE_WRAP_T};
    GLint modes[4];
    GLfloat border[4];
    for (int i = 0; i < 4; i++)
        glGetTexParameteriv(target, MODES[i], &modes[i]);
    glGetTexParameterfv(target, GL_TEXTURE_BORDER_COLOR, border);
    glBindTexture(target, colour);
    for (int i = 0; i < 4; i++)
        glTexParameteri(target, MODES[i], modes[i]);
    glTexParameterfv(target, GL_TEXTURE_BORDER_COLOR, border);
}

int GlBindFramebufferTexture(LinuxFramebufferImages *f)
{
    GLint texture = 0;
    glGetIntegerv(GlTextureBindingQuery(f->target), &texture);
    if (!texture)
        return 0;
    // What the pbuffer's contexts drew must be done before it is sampled here.
    if (f->rendered)
    {
        gl3.clientWaitSync(f->rendered, GL_SYNC_FLUSH_COMMANDS_BIT, ~(GLuint64)0);
        gl3.deleteSync(f->rendered);
        f->rendered = 0;
    }
    TakeSampling(f->target, f->colour);
    f->programTexture = (GLuint)texture;
    return 1;
}

void GlReleaseFramebufferTexture(LinuxFramebufferImages *f)
{
    GLint texture = 0;
    glGetIntegerv(GlTextureBindingQuery(f->target), &texture);
    // The program's texture comes back, unless the program bound another since.
    if ((GLuint)texture == f->colour)
        glBindTexture(f->target, f->programTexture);
    f->programTexture = 0;
}
