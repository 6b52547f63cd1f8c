// WGL contexts, wglGetProcAddress and SwapBuffers on EGL, and each window's
// EGL surface on a wl_egl_window. The handle the program holds is the
// handle inside the EglContext record (shared/linux_gl_handles.h).
// SwapBuffers paces itself by the compositor's frame callbacks instead of
// EGL's swap interval, whose wait has no end on a surface the compositor
// does not show: it waits for the callback of the frame before, at most
// FRAME_WAIT_MS, so the loop runs at the output's rate where the surface is
// seen and keeps running where it is not.
#include "platform/linux/wayland/egl_context.h"

#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/gl_region_alpha.h"
#include "platform/linux/shared/linux_gl_handles.h"
#include "platform/linux/shared/linux_device_context.h"
#include "platform/linux/shared/linux_kernel.h"
#include "platform/linux/wayland/egl_pbuffer.h"
#include "platform/linux/wayland/egl_pixel_format.h"
#include "platform/linux/wayland/egl_shm_frames.h"
#include "platform/linux/wayland/wl_diagnostics.h"
#include "platform/linux/wayland/wl_display.h"
#include "platform/linux/wayland/wl_entry_points.h"
#include "platform/linux/wayland/wl_window.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-egl.h>

enum
{
    FRAME_WAIT_MS = 100,
    MAX_SHARE_MEMBERS = 64
};

struct EglContext
{
    LinuxGLContext handle; // what the program holds
    EGLContext egl;
    int format;      // the pixel format of the DC it was made on
    int beenCurrent; // made current at least once
};

static EGLContext shareMembers[MAX_SHARE_MEMBERS];
static int shareMemberCount;
static LinuxEglPbuffer *currentPbuffer;

// ---- The share group --------------------------------------------------------

EGLContext EglShareGroupMember(void)
{
    return shareMemberCount > 0 ? shareMembers[0] : EGL_NO_CONTEXT;
}

int EglJoinShareGroup(EGLContext context)
{
    if (shareMemberCount == MAX_SHARE_MEMBERS)
        return 0;
    shareMembers[shareMemberCount++] = context;
    return 1;
}

void EglLeaveShareGroup(EGLContext context)
{
    for (int i = 0; i < shareMemberCount; i++)
        if (shareMembers[i] == context)
        {
            shareMembers[i] = shareMembers[--shareMemberCount];
            return;
        }
}

// ---- Window surfaces --------------------------------------------------------

static EGLSurface WindowSurface(LinuxWindow *window, EGLConfig config)
{
    LinuxWindowSurface *s = WlSurfaceOf(window);
    if (s->eglSurface)
        return (EGLSurface)s->eglSurface;
    s->eglWindow = wl_egl_window_create(s->surface, window->width, window->height);
    if (!s->eglWindow)
        return EGL_NO_SURFACE;
    EGLSurface surface =
        eglCreatePlatformWindowSurface(EglDisplay(), config, (void *)s->eglWindow, 0);
    if (surface == EGL_NO_SURFACE)
    {
        wl_egl_window_destroy(s->eglWindow);
        s->eglWindow = 0;
        return EGL_NO_SURFACE;
    }
    s->eglSurface = surface;
    return surface;
}

static void DropFrame(LinuxWindowSurface *s)
{
    if (s->frame)
        wl_callback_destroy(s->frame);
    s->frame = 0;
}

void EglForgetWindowSurface(LinuxWindow *window)
{
    LinuxWindowSurface *s = WlSurfaceOf(window);
    DropFrame(s);
    EglFreeShmFrames(s);
    if (!s->eglSurface)
        return;
    if (eglGetCurrentSurface(EGL_DRAW) == (EGLSurface)s->eglSurface)
        EglReleaseCurrent();
    eglDestroySurface(EglDisplay(), (EGLSurface)s->eglSurface);
    wl_egl_window_destroy(s->eglWindow);
    s->eglSurface = 0;
    s->eglWindow = 0;
}

void EglResizeWindowSurface(LinuxWindow *window)
{
    if (WlSurfaceOf(window)->eglWindow)
        wl_egl_window_resize(WlSurfaceOf(window)->eglWindow, window->width, window->height, 0, 0);
}

// ---- Contexts ---------------------------------------------------------------

HGLRC EglWglCreateContext(HDC dc)
{
    if (PlatformFaultActive("wglCreateContext") || !dc)
        return 0;
    EGLConfig config = EglConfigOfFormat(dc->pixelFormat);
    WlDiagnoseFailure(!config, "wglCreateContext", "the DC has no pixel format");
    if (!config)
        return 0;
    EGLContext egl = eglCreateContext(EglDisplay(), config, EglShareGroupMember(), 0);
    WlDiagnoseFailure(egl == EGL_NO_CONTEXT, "wglCreateContext",
                      "EGL made no context for format %d (EGL error 0x%04X)", dc->pixelFormat,
                      eglGetError());
    if (egl == EGL_NO_CONTEXT)
        return 0;
    EglContext *context = (EglContext *)calloc(1, sizeof(EglContext));
    if (!context || !EglJoinShareGroup(egl))
    {
        free(context);
        eglDestroyContext(EglDisplay(), egl);
        return 0;
    }
    context->egl = egl;
    context->format = dc->pixelFormat;
    context->handle.systemPart = context;
    return &context->handle;
}

static EglContext *RecordOf(HGLRC handle)
{
    return handle ? (EglContext *)handle->systemPart : 0;
}

LinuxEglPbuffer *EglCurrentPbuffer(void)
{
    return currentPbuffer;
}

void EglReleaseCurrent(void)
{
    // The pbuffer's next bind waits for what the context drew into it.
    if (currentPbuffer && eglGetCurrentContext() != EGL_NO_CONTEXT)
        GlLeaveFramebuffer(&currentPbuffer->images);
    currentPbuffer = 0;
    eglMakeCurrent(EglDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

BOOL EglWglDeleteContext(HGLRC handle)
{
    EglContext *context = RecordOf(handle);
    if (!context)
        return FALSE;
    // A context deleted while current stops being current first, as on Windows.
    if (eglGetCurrentContext() == context->egl)
        EglReleaseCurrent();
    EglForgetContextPbuffers(context->egl);
    EglLeaveShareGroup(context->egl);
    eglDestroyContext(EglDisplay(), context->egl);
    free(context);
    return TRUE;
}

static BOOL MakeCurrentOnWindow(HDC dc, EglContext *context)
{
    EGLConfig config = EglConfigOfFormat(context->format);
    EGLSurface surface = WindowSurface(dc->window, config);
    WlDiagnoseFailure(surface == EGL_NO_SURFACE, "wglMakeCurrent",
                      "no EGL window surface (EGL error 0x%04X)", eglGetError());
    int current =
        surface != EGL_NO_SURFACE && eglMakeCurrent(EglDisplay(), surface, surface, context->egl);
    WlDiagnoseFailure(surface != EGL_NO_SURFACE && !current, "wglMakeCurrent",
                      "eglMakeCurrent failed (EGL error 0x%04X)", eglGetError());
    if (!current)
        return FALSE;
    // The layer paces the swaps itself (see the top of this file).
    eglSwapInterval(EglDisplay(), 0);
    return TRUE;
}

BOOL EglWglMakeCurrent(HDC dc, HGLRC handle)
{
    EglContext *context = RecordOf(handle);
    if (PlatformFaultActive("wglMakeCurrent") || EglDisplay() == EGL_NO_DISPLAY)
        return FALSE;
    if (!context)
    {
        if (eglGetCurrentContext() != EGL_NO_CONTEXT)
            EglReleaseCurrent();
        return TRUE;
    }
    // The DC must carry the pixel format the context was made for.
    LinuxEglPbuffer *pbuffer = dc && !dc->window ? EglPbufferOfDC(dc) : 0;
    int fits = dc && dc->pixelFormat == context->format && (dc->window || pbuffer);
    WlDiagnoseFailure(!fits, "wglMakeCurrent", "the DC is not of the context's pixel format %d",
                      context->format);
    if (!fits)
        return FALSE;
    if (eglGetCurrentContext() != EGL_NO_CONTEXT && currentPbuffer)
        GlLeaveFramebuffer(&currentPbuffer->images);
    currentPbuffer = 0;
    int first = !context->beenCurrent;
    if (dc->window)
    {
        if (!MakeCurrentOnWindow(dc, context))
            return FALSE;
        GlEnterDrawableFramebuffer();
        context->beenCurrent = 1;
        return TRUE;
    }
    if (!eglMakeCurrent(EglDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, context->egl))
    {
        WlDiagnoseFailure(1, "wglMakeCurrent",
                          "eglMakeCurrent without a surface failed (EGL "
                          "error 0x%04X)",
                          eglGetError());
        return FALSE;
    }
    context->beenCurrent = 1;
    currentPbuffer = pbuffer;
    return EglEnterPbuffer(pbuffer, context->egl, first) ? TRUE : FALSE;
}

// ---- Extension entry points -------------------------------------------------

struct EntryPoint
{
    const char *name;
    PROC address;
};

static const EntryPoint ENTRY_POINTS[] = {
    {"wglChoosePixelFormatARB", (PROC)EglChoosePixelFormatARB},
    {"wglCreatePbufferARB", (PROC)EglCreatePbufferARB},
    {"wglGetPbufferDCARB", (PROC)EglGetPbufferDCARB},
    {"wglReleasePbufferDCARB", (PROC)EglReleasePbufferDCARB},
    {"wglDestroyPbufferARB", (PROC)EglDestroyPbufferARB},
    {"wglQueryPbufferARB", (PROC)EglQueryPbufferARB},
    {"wglBindTexImageARB", (PROC)EglBindTexImageARB},
    {"wglReleaseTexImageARB", (PROC)EglReleaseTexImageARB},
};

// As on Windows, the answer is for the current context: none without one.
PROC EglWglGetProcAddress(LPCSTR name)
{
    if (!name || eglGetCurrentContext() == EGL_NO_CONTEXT)
        return 0;
    for (const EntryPoint &entry : ENTRY_POINTS)
        if (strcmp(entry.name, name) == 0)
        {
            char fault[64];
            snprintf(fault, sizeof fault, "wglGetProcAddress:%s", name);
            return PlatformFaultActive(fault) ? 0 : entry.address;
        }
    PROC address = strncmp(name, "gl", 2) == 0 ? (PROC)eglGetProcAddress(name) : 0;
    WlDiagnoseFailure(!address, "wglGetProcAddress", "no entry point %s", name);
    return address;
}

// ---- Buffer swap ------------------------------------------------------------

static void FrameDone(void *data, wl_callback *callback, uint32_t)
{
    LinuxWindowSurface *s = (LinuxWindowSurface *)data;
    wl_callback_destroy(callback);
    if (s->frame == callback)
        s->frame = 0;
}

static const wl_callback_listener FRAME_LISTENER = {FrameDone};

// Until the picture before has been shown, or the swap's wait is over.
static void WaitForFrame(LinuxWindowSurface *s, DWORD start)
{
    while (s->frame && GetTickCount() - start < FRAME_WAIT_MS)
        if (!WlPump((int)(FRAME_WAIT_MS - (GetTickCount() - start))))
            break;
    DropFrame(s);
}

BOOL EglSwapBuffers(HDC dc)
{
    if (!dc || !dc->window || !dc->pixelFormat || WlDisplayLost())
        return FALSE;
    LinuxWindow *window = dc->window;
    LinuxWindowSurface *s = WlSurfaceOf(window);
    if (!s->eglSurface)
        return FALSE;
    // A hidden window shows nothing: its picture is not sent.
    if (!window->visible || !s->configured)
        return TRUE;
    // What is left of the input region goes with this picture.
    WlSendInputRegion(window);
    int ownBuffers = EglPresentsThroughShm();
    if (!ownBuffers && !GlApplyRegionAlpha(s->region, window->width, window->height))
        return FALSE;
    // One wait of at most FRAME_WAIT_MS a swap, for the frame and for a
    // free buffer together.
    DWORD start = GetTickCount();
    WaitForFrame(s, start);
    s->frame = wl_surface_frame(s->surface);
    wl_callback_add_listener(s->frame, &FRAME_LISTENER, s);
    int left = FRAME_WAIT_MS - (int)(GetTickCount() - start);
    if (ownBuffers ? !EglPresentShmFrame(window, left > 0 ? left : 0)
                   : !eglSwapBuffers(EglDisplay(), (EGLSurface)s->eglSurface))
    {
        WlDiagnoseFailure(1, "SwapBuffers",
                          ownBuffers ? "no buffer the compositor has released within %d ms"
                                     : "eglSwapBuffers failed (%d)",
                          ownBuffers ? FRAME_WAIT_MS : (int)eglGetError());
        return FALSE;
    }
    if (!s->mapped)
    {
        s->mapped = 1;
        WlNoteMapped(window);
    }
    return TRUE;
}
