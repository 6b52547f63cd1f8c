// A pbuffer's colour and depth as framebuffer images on GLX: the maker
// context and the bindings around the GL's part (shared/gl_framebuffer.cpp).
#include "platform/linux/x11/glx_framebuffer.h"

#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/x11/glx_pbuffer.h"
#include "platform/linux/x11/glx_pixel_format.h"
#include "platform/linux/x11/glx_share_group.h"
#include "platform/linux/x11/x11_display.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Creates a pbuffer's images in a context of the layer's own, then lets other contexts draw into
// them or use the colour as a texture. Making and dropping follow one path: save the current
// binding, make the maker current on the pbuffer's drawable, let the shared GL code work, put the
// binding back. The enter, leave, bind and release functions hand the pbuffer's images to that
// shared code and read pbuffer->framebuffer unchecked, so it must be set before they are called.
static void *LoadGlxProc(const char *name)
{
    return (void *)glXGetProcAddressARB((const GLubyte *)name);
}

// The colour format of the config as a texture format; 0 for one that a
// texture would not hold bit for bit (then the pbuffer is a GLX one).
static GLenum ColourFormat(Display *display, GLXFBConfig config)
{
    return GlColourFormatOf(GlxConfigAttribute(display, config, GLX_RED_SIZE),
                            GlxConfigAttribute(display, config, GLX_GREEN_SIZE),
                            GlxConfigAttribute(display, config, GLX_BLUE_SIZE),
                            GlxConfigAttribute(display, config, GLX_ALPHA_SIZE));
}

// ---- Making and deleting the images -----------------------------------------

struct CurrentBinding
{
    Display *display;
    GLXDrawable draw;
    GLXDrawable read;
    GLXContext context;
};

static CurrentBinding TakeCurrentBinding(void)
{
    CurrentBinding b = {glXGetCurrentDisplay(), glXGetCurrentDrawable(),
                        glXGetCurrentReadDrawable(), glXGetCurrentContext()};
    return b;
}

// With no context saved there is no saved display either, as glXGetCurrentDisplay then gives null,
// so the release goes through the caller's display.
static void RestoreBinding(Display *display, const CurrentBinding &b)
{
    if (b.context)
        glXMakeContextCurrent(b.display, b.draw, b.read, b.context);
    else
        glXMakeContextCurrent(display, None, None, 0);
}

// On success the maker stays current on the drawable, which the GL calls after it rely on;
// restoring the earlier binding is left to the caller.
static GLXContext MakeMaker(Display *display, GLXFBConfig config, GLXDrawable drawable)
{
    X11BeginTrap(display);
    GLXContext maker =
        glXCreateNewContext(display, config, GLX_RGBA_TYPE, GlxShareGroupMember(), True);
    if (X11EndTrap(display) || !maker)
        return 0;
    if (!GlxJoinShareGroup(maker) || !glXMakeContextCurrent(display, drawable, drawable, maker))
    {
        GlxLeaveShareGroup(maker);
        glXDestroyContext(display, maker);
        return 0;
    }
    return maker;
}

static void DropMaker(Display *display, GLXContext maker)
{
    GlxLeaveShareGroup(maker);
    glXDestroyContext(display, maker);
}

int GlxBackPbufferWithFramebuffer(LinuxGlxPbuffer *pbuffer, GLXFBConfig config)
{
    Display *display = pbuffer->display;
    GLenum colourFormat = ColourFormat(display, config);
    // Nothing has been allocated yet, and the 0 sends wglCreatePbufferARB on to a plain GLX
    // pbuffer.
    if (PlatformFaultActive("PbufferFramebuffer") || !colourFormat)
        return 0;
    // Zeroed, because GlDeleteFramebufferImages can run on it before an image was made, when
    // GlOffersFramebuffers says no.
    LinuxPbufferFramebuffer *f =
        (LinuxPbufferFramebuffer *)calloc(1, sizeof(LinuxPbufferFramebuffer));
    if (!f)
        return 0;
    // A pbuffer that is not bindable still needs a target for its colour texture, so everything
    // but the rectangle becomes 2D.
    f->images.target = pbuffer->textureTarget == WGL_TEXTURE_RECTANGLE_NV ? GL_TEXTURE_RECTANGLE_NV
                                                                          : GL_TEXTURE_2D;
    CurrentBinding before = TakeCurrentBinding();
    f->maker = MakeMaker(display, config, pbuffer->drawable);
    int width = pbuffer->width, height = pbuffer->height;
    int made = f->maker && GlOffersFramebuffers(f->images.target, width, height, LoadGlxProc);
    made = made && GlMakeFramebufferImages(&f->images, colourFormat,
                                           GlxConfigAttribute(display, config, GLX_DEPTH_SIZE),
                                           GlxConfigAttribute(display, config, GLX_STENCIL_SIZE),
                                           width, height);
    // The images go while the maker is still current. It is released before it is destroyed, since
    // GLX puts off destroying a context that is current. Without a maker, MakeMaker has already
    // cleaned up.
    if (!made && f->maker)
    {
        GlDeleteFramebufferImages(&f->images);
        glXMakeContextCurrent(display, None, None, 0);
        DropMaker(display, f->maker);
    }
    RestoreBinding(display, before);
    if (!made)
    {
        free(f);
        return 0;
    }
    pbuffer->framebuffer = f;
    return 1;
}

void GlxDropPbufferFramebuffer(LinuxGlxPbuffer *pbuffer)
{
    LinuxPbufferFramebuffer *f = pbuffer->framebuffer;
    if (!f)
        return;
    Display *display = pbuffer->display;
    CurrentBinding before = TakeCurrentBinding();
    // Clearing the context makes RestoreBinding release instead of rebinding a drawable that
    // wglDestroyPbufferARB destroys next.
    if (before.draw == pbuffer->drawable || before.read == pbuffer->drawable)
        before.context = 0;
    if (glXMakeContextCurrent(display, pbuffer->drawable, pbuffer->drawable, f->maker))
        GlDeleteFramebufferImages(&f->images);
    // Comes before DropMaker, so that the maker is no longer current when it is destroyed.
    RestoreBinding(display, before);
    DropMaker(display, f->maker);
    free(f->images.perContext);
    free(f);
    pbuffer->framebuffer = 0;
}

// ---- Contexts drawing into it, and its colour as a texture ------------------

int GlxEnterPbufferFramebuffer(LinuxGlxPbuffer *pbuffer, GLXContext context, int firstCurrent)
{
    return GlEnterFramebuffer(&pbuffer->framebuffer->images, context, firstCurrent, pbuffer->width,
                              pbuffer->height);
}

void GlxLeavePbufferFramebuffer(LinuxGlxPbuffer *pbuffer)
{
    GlLeaveFramebuffer(&pbuffer->framebuffer->images);
}

void GlxForgetContextFramebuffers(GLXContext context)
{
    // One context may have drawn into several pbuffers, so the whole list is walked.
    for (LinuxGlxPbuffer *p = GlxFirstLivePbuffer(); p; p = p->next)
        if (p->framebuffer)
            GlForgetContextFramebuffer(&p->framebuffer->images, context);
}

int GlxBindFramebufferTexture(LinuxGlxPbuffer *pbuffer)
{
    // The colour texture's name means something only to contexts sharing objects with the maker;
    // for others the bind fails and wglBindTexImageARB returns FALSE.
    if (!GlxInShareGroup(glXGetCurrentContext()))
        return 0;
    return GlBindFramebufferTexture(&pbuffer->framebuffer->images);
}

void GlxReleaseFramebufferTexture(LinuxGlxPbuffer *pbuffer)
{
    GlReleaseFramebufferTexture(&pbuffer->framebuffer->images);
}
