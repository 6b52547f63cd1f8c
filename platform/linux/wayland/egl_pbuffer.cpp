// Pbuffers on EGL. The handle the program holds is the one inside the
// LinuxEglPbuffer record (shared/linux_gl_handles.h).
#include "platform/linux/wayland/egl_pbuffer.h"

#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/gl_pixel_format.h"
#include "platform/linux/shared/linux_device_context.h"
#include "platform/linux/shared/live_list.h"
#include "platform/linux/wayland/egl_pixel_format.h"
#include "platform/linux/wayland/egl_context.h"
#include "platform/linux/wayland/wl_diagnostics.h"

#include <stdlib.h>

// Builds each pbuffer out of framebuffer images that a context of the layer's own, the maker,
// creates and later deletes. Creation saves the program's current binding, makes the maker
// current, builds the images and puts the binding back; destruction does the same around the
// deletion. Finished records sit in livePbuffers, where Record looks up a handle before an entry
// point uses it. The maker joins the layer's share group, which lets the program's contexts use
// the images it made.
static LinuxEglPbuffer *livePbuffers;

// A handle no longer live is refused before anything behind it is read.
static LinuxEglPbuffer *Record(HPBUFFERARB handle)
{
    // Compares addresses only, so a stale handle is never dereferenced. A null handle ends the
    // loop before the first comparison.
    for (LinuxEglPbuffer *p = livePbuffers; p && handle; p = p->next)
        if (&p->handle == handle)
            return p;
    return 0;
}

LinuxEglPbuffer *EglPbufferOfDC(HDC dc)
{
    // The test of dc matters: a pbuffer whose DC was not asked for holds a null dc, and a null
    // argument would otherwise match it.
    for (LinuxEglPbuffer *p = livePbuffers; p && dc; p = p->next)
        if (p->dc == dc)
            return p;
    return 0;
}

void *EglLoadProc(const char *name)
{
    return (void *)eglGetProcAddress(name);
}

// ---- The maker and the images -----------------------------------------------

struct CurrentBinding
{
    // Draw and read surfaces are kept apart because a program may have made two different ones
    // current.
    EGLSurface draw;
    EGLSurface read;
    EGLContext context;
};

static CurrentBinding TakeCurrentBinding(void)
{
    CurrentBinding b = {eglGetCurrentSurface(EGL_DRAW), eglGetCurrentSurface(EGL_READ),
                        eglGetCurrentContext()};
    return b;
}

static void RestoreBinding(const CurrentBinding &b)
{
    // With nothing current before, all three values are EGL's "none" ones, and this call then
    // releases the maker.
    eglMakeCurrent(EglDisplay(), b.draw, b.read, b.context);
}

// Returns with the new context current and no surface bound, or null with the earlier binding
// still in place. The caller must have saved that binding first.
static EGLContext MakeMaker(EGLConfig config)
{
    EGLDisplay display = EglDisplay();
    // Sharing with a live member makes the textures and renderbuffers created here visible to the
    // program's contexts.
    EGLContext maker = eglCreateContext(display, config, EglShareGroupMember(), 0);
    if (maker == EGL_NO_CONTEXT)
        return 0;
    if (!EglJoinShareGroup(maker) ||
        !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, maker))
    {
        EglLeaveShareGroup(maker);
        eglDestroyContext(display, maker);
        return 0;
    }
    return maker;
}

static void DropMaker(EGLContext maker)
{
    // Leaves the group before the context is destroyed, so that no later context is created
    // sharing with a dead one.
    EglLeaveShareGroup(maker);
    eglDestroyContext(EglDisplay(), maker);
}

static int AttributeOf(EGLConfig config, EGLint attribute)
{
    // An attribute that cannot be read counts as 0, the same as a config without that buffer.
    EGLint value = 0;
    return eglGetConfigAttrib(EglDisplay(), config, attribute, &value) ? value : 0;
}

// On success the maker and the images belong to the record. On failure both are already gone, and
// the caller has only the record to free.
static int MakeImages(LinuxEglPbuffer *pbuffer, EGLConfig config)
{
    GLenum colourFormat =
        GlColourFormatOf(AttributeOf(config, EGL_RED_SIZE), AttributeOf(config, EGL_GREEN_SIZE),
                         AttributeOf(config, EGL_BLUE_SIZE), AttributeOf(config, EGL_ALPHA_SIZE));
    // Refused before any context is made, so there is nothing to undo.
    if (!colourFormat)
        return 0;
    LinuxFramebufferImages *f = &pbuffer->images;
    f->target = pbuffer->textureTarget == WGL_TEXTURE_RECTANGLE_NV ? GL_TEXTURE_RECTANGLE_NV
                                                                   : GL_TEXTURE_2D;
    // GL calls act on the current context, so the program's binding is set aside while the maker
    // does the work.
    CurrentBinding before = TakeCurrentBinding();
    pbuffer->maker = MakeMaker(config);
    // The && order counts: the GL can be asked what it offers only once the maker is current.
    int made = pbuffer->maker &&
               GlOffersFramebuffers(f->target, pbuffer->width, pbuffer->height, EglLoadProc) &&
               GlMakeFramebufferImages(f, colourFormat, AttributeOf(config, EGL_DEPTH_SIZE),
                                       AttributeOf(config, EGL_STENCIL_SIZE), pbuffer->width,
                                       pbuffer->height);
    if (!made && pbuffer->maker)
    {
        // The images are deleted while the maker is still current. It is then released before
        // being destroyed, since EGL keeps a current context alive until it is released.
        GlDeleteFramebufferImages(f);
        eglMakeCurrent(EglDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        DropMaker(pbuffer->maker);
    }
    RestoreBinding(before);
    return made;
}

// ---- Creation and destruction -----------------------------------------------

HPBUFFERARB WINAPI EglCreatePbufferARB(HDC dc, int pixelFormat, int width, int height,
                                       const int *attributes)
{
    if (PlatformFaultActive("wglCreatePbufferARB") || !dc || width < 1 || height < 1)
        return 0;
    EGLConfig config = EglConfigOfFormat(pixelFormat);
    LinuxPbufferRequest request;
    WlDiagnoseFailure(!config, "wglCreatePbufferARB", "no pixel format %d", pixelFormat);
    int parsed = config && GlParsePbufferAttributes(attributes, &request);
    WlDiagnoseFailure(config && !parsed, "wglCreatePbufferARB", "attributes it cannot give");
    // The request is read only past this point, once it has been parsed.
    if (!parsed)
        return 0;
    // Zeroed memory means no DC, not bound and no images yet.
    LinuxEglPbuffer *pbuffer = (LinuxEglPbuffer *)calloc(1, sizeof(LinuxEglPbuffer));
    if (!pbuffer)
        return 0;
    pbuffer->format = pixelFormat;
    pbuffer->width = width;
    pbuffer->height = height;
    pbuffer->textureFormat = request.textureFormat;
    pbuffer->textureTarget = request.textureTarget;
    if (PlatformFaultActive("PbufferFramebuffer") || !MakeImages(pbuffer, config))
    {
        WlDiagnoseFailure(1, "wglCreatePbufferARB",
                          "no %d x %d framebuffer images for format %d (GL error 0x%04X)", width,
                          height, pixelFormat, glGetError());
        free(pbuffer);
        return 0;
    }
    // The handle lies inside the record and points back to it. Linking comes last, so lookups find
    // only finished pbuffers.
    pbuffer->handle.systemPart = pbuffer;
    LinkLive(&livePbuffers, pbuffer);
    return &pbuffer->handle;
}

static void FreePbufferDC(LinuxEglPbuffer *pbuffer)
{
    free(pbuffer->dc);
    // Cleared so that the next request makes a fresh DC and EglPbufferOfDC stops matching the old
    // one.
    pbuffer->dc = 0;
}

BOOL WINAPI EglDestroyPbufferARB(HPBUFFERARB handle)
{
    LinuxEglPbuffer *pbuffer = Record(handle);
    if (!pbuffer)
        return FALSE;
    // A context drawing into it is left with nothing current, as GLX leaves it.
    if (EglCurrentPbuffer() == pbuffer)
        EglReleaseCurrent();
    // Taken after the release above: if this pbuffer was current, the saved binding is empty and
    // restoring it cannot bring the pbuffer back.
    CurrentBinding before = TakeCurrentBinding();
    // The deletion runs only with the maker current; in another context it would act on whatever
    // that one has bound.
    if (eglMakeCurrent(EglDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, pbuffer->maker))
        GlDeleteFramebufferImages(&pbuffer->images);
    RestoreBinding(before);
    DropMaker(pbuffer->maker);
    FreePbufferDC(pbuffer);
    free(pbuffer->images.perContext);
    UnlinkLive(&livePbuffers, pbuffer);
    free(pbuffer);
    return TRUE;
}

HDC WINAPI EglGetPbufferDCARB(HPBUFFERARB handle)
{
    LinuxEglPbuffer *pbuffer = Record(handle);
    if (!pbuffer)
        return 0;
    // One DC for each pbuffer: asking again before release returns the same pointer, and a single
    // release ends it.
    if (!pbuffer->dc)
    {
        pbuffer->dc = (HDC)calloc(1, sizeof(LinuxDeviceContext));
        if (!pbuffer->dc)
            return 0;
        // The DC carries the pbuffer's format from the start, without a call to set it.
        pbuffer->dc->pixelFormat = pbuffer->format;
    }
    return pbuffer->dc;
}

int WINAPI EglReleasePbufferDCARB(HPBUFFERARB handle, HDC dc)
{
    LinuxEglPbuffer *pbuffer = Record(handle);
    // Only the DC this pbuffer handed out is accepted, so releasing it twice returns 0 the second
    // time.
    if (!pbuffer || !dc || dc != pbuffer->dc)
        return 0;
    FreePbufferDC(pbuffer);
    return 1;
}

// ---- Contexts drawing into it -----------------------------------------------

int EglEnterPbuffer(LinuxEglPbuffer *pbuffer, EGLContext context, int firstCurrent)
{
    // Framebuffer objects are not shared between GL contexts, unlike the images attached to them,
    // hence the context passed along.
    return GlEnterFramebuffer(&pbuffer->images, context, firstCurrent, pbuffer->width,
                              pbuffer->height);
}

void EglForgetContextPbuffers(EGLContext context)
{
    // Walks the whole live list, since one context may have drawn into several pbuffers.
    for (LinuxEglPbuffer *p = livePbuffers; p; p = p->next)
        GlForgetContextFramebuffer(&p->images, context);
}

// ---- Queries and render texture ---------------------------------------------

// Framebuffer images are never lost; a test makes every pbuffer report
// itself lost with the fault "PbufferLost".
BOOL WINAPI EglQueryPbufferARB(HPBUFFERARB handle, int attribute, int *value)
{
    LinuxEglPbuffer *pbuffer = Record(handle);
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
        *value = PlatformFaultActive("PbufferLost") ? 1 : 0;
        return TRUE;
    default:
        // An unknown attribute leaves *value untouched.
        return FALSE;
    }
}

BOOL WINAPI EglBindTexImageARB(HPBUFFERARB handle, int buffer)
{
    LinuxEglPbuffer *pbuffer = Record(handle);
    // Binding needs a current context, as the texture goes to that context's binding point. A
    // pbuffer already bound must be released before it is bound again.
    if (!pbuffer || pbuffer->bound || buffer != WGL_FRONT_LEFT_ARB ||
        pbuffer->textureFormat == WGL_NO_TEXTURE_ARB || eglGetCurrentContext() == EGL_NO_CONTEXT)
        return FALSE;
    // Stores the result, so a failed bind leaves the pbuffer unbound and free to be tried again.
    pbuffer->bound = GlBindFramebufferTexture(&pbuffer->images);
    return pbuffer->bound ? TRUE : FALSE;
}

BOOL WINAPI EglReleaseTexImageARB(HPBUFFERARB handle, int buffer)
{
    LinuxEglPbuffer *pbuffer = Record(handle);
    if (!pbuffer || !pbuffer->bound || buffer != WGL_FRONT_LEFT_ARB)
        return FALSE;
    GlReleaseFramebufferTexture(&pbuffer->images);
    // Lets the pbuffer be bound again; a second release in a row returns FALSE.
    pbuffer->bound = 0;
    return TRUE;
}
