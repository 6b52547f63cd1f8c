// WGL_ARB_pbuffer and WGL_ARB_render_texture on GLX. Where the GL allows, a
// pbuffer's colour and depth are framebuffer images and binding it to a
// texture copies nothing (glx_framebuffer.cpp). Otherwise it is a GLX
// pbuffer; GLX has no render-texture, so binding then copies its colour into
// the bound texture inside GL, reading the pbuffer as a drawable: the pixels
// never pass the CPU.
#include "platform/linux/x11/glx_pbuffer.h"

#include "platform/gl.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/gl_pixel_format.h"
#include "platform/linux/shared/live_list.h"
#include "platform/linux/x11/glx_drawable.h"
#include "platform/linux/x11/glx_framebuffer.h"
#include "platform/linux/x11/glx_pixel_format.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_diagnostics.h"

#include <stdlib.h>

// The live pbuffers, newest first.
static LinuxGlxPbuffer *livePbuffers;

// ---- Creation and destruction -----------------------------------------------

static int QueryDrawable(Display *display, GLXDrawable drawable, int attribute)
{
    unsigned int value = 0;
    glXQueryDrawable(display, drawable, attribute, &value);
    return (int)value;
}

// The largest pbuffer GLX grants: the config's limits, where it states them,
// and the X protocol's 15-bit sizes. With "largest" a size beyond them is cut
// down to them; without it the request fails, as the server would refuse it.
static int FitConfigLimits(Display *display, GLXFBConfig config, int largest, int *width,
                           int *height)
{
    int maxWidth = GlxConfigAttribute(display, config, GLX_MAX_PBUFFER_WIDTH);
    int maxHeight = GlxConfigAttribute(display, config, GLX_MAX_PBUFFER_HEIGHT);
    long maxPixels = GlxConfigAttribute(display, config, GLX_MAX_PBUFFER_PIXELS);
    if (maxWidth <= 0 || maxWidth > 32767)
        maxWidth = 32767;
    if (maxHeight <= 0 || maxHeight > 32767)
        maxHeight = 32767;
    int fits = *width <= maxWidth && *height <= maxHeight &&
               (maxPixels <= 0 || (long)*width * *height <= maxPixels);
    if (fits)
        return 1;
    if (!largest)
        return 0;
    if (*width > maxWidth)
        *width = maxWidth;
    if (*height > maxHeight)
        *height = maxHeight;
    while (maxPixels > 0 && (long)*width * *height > maxPixels)
    {
        *width = *width > 1 ? *width / 2 : 1;
        *height = *height > 1 ? *height / 2 : 1;
    }
    return 1;
}

// A GLX pbuffer of the config; None when the server refuses it (too large
// without "largest"). Its clobber events are asked for.
static GLXPbuffer MakeDrawable(Display *display, GLXFBConfig config, int width, int height,
                               int largest)
{
    const int glxAttributes[] = {GLX_PBUFFER_WIDTH,
                                 width,
                                 GLX_PBUFFER_HEIGHT,
                                 height,
                                 GLX_LARGEST_PBUFFER,
                                 largest,
                                 GLX_PRESERVED_CONTENTS,
                                 True,
                                 None};
    X11BeginTrap(display);
    GLXPbuffer drawable = glXCreatePbuffer(display, config, glxAttributes);
    if (drawable)
        glXSelectEvent(display, drawable, GLX_PBUFFER_CLOBBER_MASK);
    if (X11EndTrap(display) || !drawable)
    {
        X11DiagnoseFailure(1, "wglCreatePbufferARB", "GLX made no %d x %d pbuffer", width, height);
        // Let go of what the client side kept, under the trap, as there is
        // no pbuffer.
        if (drawable)
        {
            X11BeginTrap(display);
            glXDestroyPbuffer(display, drawable);
            X11EndTrap(display);
        }
        return None;
    }
    return drawable;
}

// Colour and depth in a framebuffer, the GLX pbuffer only a 1 x 1 drawable
// for the contexts.
static int BackWithFramebuffer(LinuxGlxPbuffer *pbuffer, GLXFBConfig config, int width, int height)
{
    pbuffer->drawable = MakeDrawable(pbuffer->display, config, 1, 1, 0);
    if (!pbuffer->drawable)
        return 0;
    pbuffer->width = width;
    pbuffer->height = height;
    if (GlxBackPbufferWithFramebuffer(pbuffer, config))
        return 1;
    glXDestroyPbuffer(pbuffer->display, pbuffer->drawable);
    pbuffer->drawable = None;
    return 0;
}

// Colour and depth in a GLX pbuffer of the size GLX grants.
static int BackWithGlxPbuffer(LinuxGlxPbuffer *pbuffer, GLXFBConfig config, int width, int height,
                              int largest)
{
    Display *display = pbuffer->display;
    pbuffer->drawable = MakeDrawable(display, config, width, height, largest);
    if (!pbuffer->drawable)
        return 0;
    pbuffer->width = QueryDrawable(display, pbuffer->drawable, GLX_WIDTH);
    pbuffer->height = QueryDrawable(display, pbuffer->drawable, GLX_HEIGHT);
    return 1;
}

HPBUFFERARB WINAPI wglCreatePbufferARB(HDC dc, int pixelFormat, int width, int height,
                                       const int *attributes)
{
    if (PlatformFaultActive("wglCreatePbufferARB") || !dc || width < 1 || height < 1)
        return 0;
    Display *display = X11Display();
    GLXFBConfig config = GlxConfigOfFormat(display, pixelFormat);
    int drawsPbuffers =
        config && (GlxConfigAttribute(display, config, GLX_DRAWABLE_TYPE) & GLX_PBUFFER_BIT);
    X11DiagnoseFailure(!drawsPbuffers, "wglCreatePbufferARB", "format %d draws no pbuffer",
                       pixelFormat);
    if (!drawsPbuffers)
        return 0;
    LinuxPbufferRequest request;
    if (!GlParsePbufferAttributes(attributes, &request))
        return 0;
    if (!FitConfigLimits(display, config, request.largest, &width, &height))
        return 0;

    LinuxGlxPbuffer *pbuffer = (LinuxGlxPbuffer *)calloc(1, sizeof(LinuxGlxPbuffer));
    if (!pbuffer)
        return 0;
    pbuffer->display = display;
    pbuffer->format = pixelFormat;
    pbuffer->doubleBuffer = GlxConfigAttribute(display, config, GLX_DOUBLEBUFFER);
    pbuffer->textureFormat = request.textureFormat;
    pbuffer->textureTarget = request.textureTarget;
    if (!BackWithFramebuffer(pbuffer, config, width, height) &&
        !BackWithGlxPbuffer(pbuffer, config, width, height, request.largest))
    {
        free(pbuffer);
        return 0;
    }
    pbuffer->handle.systemPart = pbuffer;
    LinkLive(&livePbuffers, pbuffer);
    return &pbuffer->handle;
}

BOOL WINAPI wglDestroyPbufferARB(HPBUFFERARB handle)
{
    LinuxGlxPbuffer *pbuffer = GlxPbufferOf(handle);
    if (!pbuffer)
        return FALSE;
    Display *display = pbuffer->display;
    // Destroying the drawable under a current context would leave GL drawing
    // into nothing: let go of it first.
    if (glXGetCurrentDrawable() == pbuffer->drawable ||
        glXGetCurrentReadDrawable() == pbuffer->drawable)
        glXMakeContextCurrent(display, None, None, 0);
    if (pbuffer->dc)
        GlxFreePbufferDC(pbuffer->dc);
    GlxDropPbufferFramebuffer(pbuffer);
    X11BeginTrap(display);
    if (pbuffer->copyContext)
        glXDestroyContext(display, pbuffer->copyContext);
    glXDestroyPbuffer(display, pbuffer->drawable);
    X11EndTrap(display);
    UnlinkLive(&livePbuffers, pbuffer);
    free(pbuffer);
    return TRUE;
}

LinuxGlxPbuffer *GlxFirstLivePbuffer(void)
{
    return livePbuffers;
}

LinuxGlxPbuffer *GlxPbufferOfDrawable(GLXDrawable drawable)
{
    for (LinuxGlxPbuffer *p = livePbuffers; p && drawable; p = p->next)
        if (p->drawable == drawable)
            return p;
    return 0;
}

// ---- The pbuffer's DC -------------------------------------------------------

HDC WINAPI wglGetPbufferDCARB(HPBUFFERARB handle)
{
    LinuxGlxPbuffer *pbuffer = GlxPbufferOf(handle);
    if (!pbuffer)
        return 0;
    if (!pbuffer->dc)
        pbuffer->dc = GlxCreatePbufferDC(pbuffer);
    return pbuffer->dc;
}

int WINAPI wglReleasePbufferDCARB(HPBUFFERARB handle, HDC dc)
{
    LinuxGlxPbuffer *pbuffer = GlxPbufferOf(handle);
    if (!pbuffer || !dc || dc != pbuffer->dc)
        return 0;
    GlxFreePbufferDC(dc);
    pbuffer->dc = 0;
    return 1;
}

// ---- Queries and lost contents ----------------------------------------------

// The GLX extension's first event code on the connection, asked once:
// glXQueryExtension is a round trip to the server, and the program asks
// about lost contents every frame. 0: no GLX.
static int GlxEventBase(Display *display)
{
    static Display *asked;
    static int eventBase;
    if (display != asked)
    {
        int errorBase;
        asked = display;
        if (!glXQueryExtension(display, &errorBase, &eventBase))
            eventBase = 0;
    }
    return eventBase;
}

// GLX tells of clobbered contents with GLX_PbufferClobber events on the one
// connection; take those that are queued and mark their pbuffers lost.
static void TakeClobberEvents(Display *display)
{
    int eventBase = GlxEventBase(display);
    if (!eventBase)
        return;
    XEvent event;
    while (XCheckTypedEvent(display, eventBase + GLX_PbufferClobber, &event))
    {
        GLXDrawable clobbered = ((GLXPbufferClobberEvent *)&event)->drawable;
        for (LinuxGlxPbuffer *p = livePbuffers; p; p = p->next)
            if (p->drawable == clobbered)
                p->lost = 1;
    }
}

// A test makes every pbuffer report itself lost with the fault "PbufferLost".
BOOL WINAPI wglQueryPbufferARB(HPBUFFERARB handle, int attribute, int *value)
{
    LinuxGlxPbuffer *pbuffer = GlxPbufferOf(handle);
    if (!pbuffer || !value)
        return FALSE;
    switch (attribute)
    {
    case WGL_PBUFFER_WIDTH_ARB:
        *value = pbuffer->width;
        return TRUE;
    case WGL_PBUFFER_HEIGHT_ARB:
        *value = pbuffer->height;
        return TRUE;
    case WGL_TEXTURE_FORMAT_ARB:
        *value = pbuffer->textureFormat;
        return TRUE;
    case WGL_TEXTURE_TARGET_ARB:
        *value = pbuffer->textureTarget;
        return TRUE;
    case WGL_PBUFFER_LOST_ARB:
        TakeClobberEvents(pbuffer->display);
        if (PlatformFaultActive("PbufferLost"))
            pbuffer->lost = 1;
        *value = pbuffer->lost;
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- Render texture ---------------------------------------------------------

static int TextureLevelSize(GLenum target, GLenum which)
{
    GLint size = 0;
    glGetTexLevelParameteriv(target, 0, which, &size);
    return size;
}

static int Smaller(int a, int b)
{
    return a < b ? a : b;
}

// Whether a context reads a drawable of the pbuffer's config as it is: Mesa
// gives a context no colour to read from a drawable whose colour buffer is
// laid out otherwise (a 16-bit window's context reading an 8-bit-per-channel
// pbuffer reads nothing).
static int ReadsPbufferDirectly(Display *display, GLXContext context,
                                const LinuxGlxPbuffer *pbuffer)
{
    int id = 0;
    if (glXQueryContext(display, context, GLX_FBCONFIG_ID, &id) != Success)
        return 0;
    GLXFBConfig pbufferConfig = GlxConfigOfFormat(display, pbuffer->format);
    int count = 0;
    const int wanted[] = {GLX_FBCONFIG_ID, id, None};
    GLXFBConfig *found = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
    int same = found && count > 0 && pbufferConfig;
    const int channels[] = {GLX_RED_SIZE, GLX_GREEN_SIZE, GLX_BLUE_SIZE, GLX_ALPHA_SIZE};
    for (int i = 0; same && i < 4; i++)
        same = GlxConfigAttribute(display, found[0], channels[i]) ==
               GlxConfigAttribute(display, pbufferConfig, channels[i]);
    if (found)
        XFree(found);
    return same;
}

// Otherwise the copy runs in a context of the layer's own, made on the
// pbuffer's config and sharing objects with the binding context.
static GLXContext CopyContextFor(LinuxGlxPbuffer *pbuffer, GLXContext binder)
{
    Display *display = pbuffer->display;
    if (pbuffer->copyContext)
        glXDestroyContext(display, pbuffer->copyContext);
    pbuffer->copyContext = 0;
    GLXFBConfig config = GlxConfigOfFormat(display, pbuffer->format);
    if (!config)
        return 0;
    X11BeginTrap(display);
    GLXContext made = glXCreateNewContext(display, config, GLX_RGBA_TYPE, binder, True);
    if (X11EndTrap(display) || !made)
        return 0;
    pbuffer->copyContext = made;
    return made;
}

// How the pbuffer is copied for `binder`, worked out on its first bind.
static int PrepareCopy(LinuxGlxPbuffer *pbuffer, GLXContext binder)
{
    if (pbuffer->copyFor == binder)
        return 1;
    pbuffer->copyFor = 0;
    pbuffer->copyDirect = ReadsPbufferDirectly(pbuffer->display, binder, pbuffer);
    if (!pbuffer->copyDirect && !CopyContextFor(pbuffer, binder))
        return 0;
    pbuffer->copyFor = binder;
    return 1;
}

static void CopyColour(const LinuxGlxPbuffer *pbuffer, GLenum target, int width, int height)
{
    glReadBuffer(pbuffer->doubleBuffer ? GL_BACK : GL_FRONT);
    if (width > 0 && height > 0)
        glCopyTexSubImage2D(target, 0, 0, 0, 0, 0, width, height);
}

// WGL_FRONT_LEFT_ARB names the colour buffer that the pbuffer's contexts draw
// into. The pbuffers here are double-buffered (see wglChoosePixelFormatARB)
// and never swapped, so for them that is the back buffer.
BOOL WINAPI wglBindTexImageARB(HPBUFFERARB handle, int buffer)
{
    LinuxGlxPbuffer *pbuffer = GlxPbufferOf(handle);
    if (!pbuffer || pbuffer->bound || buffer != WGL_FRONT_LEFT_ARB ||
        pbuffer->textureFormat == WGL_NO_TEXTURE_ARB)
        return FALSE;
    if (pbuffer->framebuffer)
    {
        pbuffer->bound = GlxBindFramebufferTexture(pbuffer);
        return pbuffer->bound ? TRUE : FALSE;
    }
    GLXContext binder = glXGetCurrentContext();
    if (!binder || !PrepareCopy(pbuffer, binder))
        return FALSE;
    Display *display = pbuffer->display;
    GLXDrawable draw = glXGetCurrentDrawable();
    GLXDrawable read = glXGetCurrentReadDrawable();
    GLenum target = pbuffer->textureTarget == WGL_TEXTURE_RECTANGLE_NV ? GL_TEXTURE_RECTANGLE_NV
                                                                       : GL_TEXTURE_2D;
    GLint texture = 0;
    glGetIntegerv(GlTextureBindingQuery(target), &texture);
    int width = Smaller(pbuffer->width, TextureLevelSize(target, GL_TEXTURE_WIDTH));
    int height = Smaller(pbuffer->height, TextureLevelSize(target, GL_TEXTURE_HEIGHT));
    if (!texture)
        return FALSE;

    X11BeginTrap(display);
    Bool switched, back;
    if (pbuffer->copyDirect)
    {
        // The pbuffer as the read drawable of the binding context itself.
        switched = glXMakeContextCurrent(display, draw, pbuffer->drawable, binder);
        if (switched)
        {
            GLint readBuffer = GL_BACK;
            glGetIntegerv(GL_READ_BUFFER, &readBuffer);
            CopyColour(pbuffer, target, width, height);
            // The copy must have read the pbuffer before it stops being
            // the read drawable.
            glFlush();
            back = glXMakeContextCurrent(display, draw, read, binder);
            glReadBuffer((GLenum)readBuffer);
        }
        else
            back = glXMakeContextCurrent(display, draw, read, binder);
    }
    else
    {
        switched = glXMakeContextCurrent(display, pbuffer->drawable, pbuffer->drawable,
                                         pbuffer->copyContext);
        if (switched)
        {
            glBindTexture(target, (GLuint)texture);
            CopyColour(pbuffer, target, width, height);
            // The texture changed in another context: finish here, and bind
            // it again there, so that the binding context sees the new image.
            glFinish();
        }
        back = glXMakeContextCurrent(display, draw, read, binder);
        if (back)
            glBindTexture(target, (GLuint)texture);
    }
    if (X11EndTrap(display, X11_TRAP_NO_SYNC) || !switched || !back)
        return FALSE;
    pbuffer->bound = 1;
    return TRUE;
}

BOOL WINAPI wglReleaseTexImageARB(HPBUFFERARB handle, int buffer)
{
    LinuxGlxPbuffer *pbuffer = GlxPbufferOf(handle);
    if (!pbuffer || !pbuffer->bound || buffer != WGL_FRONT_LEFT_ARB)
        return FALSE;
    if (pbuffer->framebuffer)
        GlxReleaseFramebufferTexture(pbuffer);
    pbuffer->bound = 0;
    return TRUE;
}
