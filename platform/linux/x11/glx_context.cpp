// WGL contexts and wglGetProcAddress on GLX.
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/linux_gl_handles.h"
#include "platform/linux/x11/x11_entry_points.h"
#include "platform/linux/x11/glx_drawable.h"
#include "platform/linux/x11/glx_framebuffer.h"
#include "platform/linux/x11/glx_pbuffer.h"
#include "platform/linux/x11/glx_pixel_format.h"
#include "platform/linux/x11/glx_share_group.h"
#include "platform/linux/shared/linux_wgl.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_diagnostics.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct GlxContextRecord
{
    LinuxGLContext handle; // what the program holds (shared/linux_gl_handles.h)
    Display *display;
    GLXContext glx;
    int format;      // the pixel format of the DC it was made on
    int beenCurrent; // made current at least once
};

// ---- Contexts ---------------------------------------------------------------

static GlxContextRecord *RecordOf(HGLRC handle)
{
    return handle ? (GlxContextRecord *)handle->systemPart : 0;
}

HGLRC GlxWglCreateContext(HDC dc)
{
    if (PlatformFaultActive("wglCreateContext"))
        return 0;
    Display *display = X11Display();
    int format = GlxFormatOfDC(dc);
    GLXFBConfig config = GlxConfigOfFormat(display, format);
    X11DiagnoseFailure(!config, "wglCreateContext", "the DC has no pixel format");
    if (!config)
        return 0;
    X11BeginTrap(display);
    GLXContext glx =
        glXCreateNewContext(display, config, GLX_RGBA_TYPE, GlxShareGroupMember(), True);
    if (X11EndTrap(display) || !glx)
    {
        X11DiagnoseFailure(1, "wglCreateContext", "GLX made no context for format %d", format);
        if (glx)
            glXDestroyContext(display, glx);
        return 0;
    }
    GlxContextRecord *context = (GlxContextRecord *)calloc(1, sizeof(GlxContextRecord));
    if (!context || !GlxJoinShareGroup(glx))
    {
        free(context);
        glXDestroyContext(display, glx);
        return 0;
    }
    context->display = display;
    context->glx = glx;
    context->format = format;
    context->handle.systemPart = context;
    return &context->handle;
}

// The current context is about to stop drawing where it draws: on a
// framebuffer pbuffer, the next bind of that pbuffer waits for its drawing.
static void LeaveCurrentDrawable(void)
{
    LinuxGlxPbuffer *pbuffer = GlxPbufferOfDrawable(glXGetCurrentDrawable());
    if (pbuffer && pbuffer->framebuffer)
        GlxLeavePbufferFramebuffer(pbuffer);
}

BOOL GlxWglDeleteContext(HGLRC handle)
{
    GlxContextRecord *context = RecordOf(handle);
    if (!context)
        return FALSE;
    // A context deleted while current stops being current first, as on Windows.
    if (glXGetCurrentContext() == context->glx)
    {
        LeaveCurrentDrawable();
        glXMakeContextCurrent(context->display, None, None, 0);
    }
    GlxForgetContextFramebuffers(context->glx);
    GlxLeaveShareGroup(context->glx);
    glXDestroyContext(context->display, context->glx);
    free(context);
    return TRUE;
}

BOOL GlxWglMakeCurrent(HDC dc, HGLRC handle)
{
    GlxContextRecord *context = RecordOf(handle);
    if (PlatformFaultActive("wglMakeCurrent"))
        return FALSE;
    Display *display = X11Display();
    if (!display)
        return FALSE;
    if (!context)
    {
        // No context current on this thread; the DC does not matter.
        if (glXGetCurrentContext())
        {
            LeaveCurrentDrawable();
            glXMakeContextCurrent(display, None, None, 0);
        }
        return TRUE;
    }
    // The DC must carry the pixel format the context was made for.
    GLXDrawable drawable = GlxDrawableOfDC(dc);
    if (!drawable || GlxFormatOfDC(dc) != context->format)
        return FALSE;
    if (glXGetCurrentContext())
        LeaveCurrentDrawable();
    X11BeginTrap(display);
    Bool made = glXMakeContextCurrent(display, drawable, drawable, context->glx);
    int failed = X11EndTrap(display, X11_TRAP_NO_SYNC) || !made;
    X11DiagnoseFailure(failed, "wglMakeCurrent", "glXMakeContextCurrent failed");
    if (failed)
        return FALSE;
    int first = !context->beenCurrent;
    context->beenCurrent = 1;
    LinuxGlxPbuffer *pbuffer = GlxPbufferOfDC(dc);
    if (pbuffer && pbuffer->framebuffer)
        return GlxEnterPbufferFramebuffer(pbuffer, context->glx, first) ? TRUE : FALSE;
    GlEnterDrawableFramebuffer();
    return TRUE;
}

// ---- Extension entry points -------------------------------------------------

struct EntryPoint
{
    const char *name;
    PROC address;
};

static const EntryPoint ENTRY_POINTS[] = {
    {"wglChoosePixelFormatARB", (PROC)wglChoosePixelFormatARB},
    {"wglCreatePbufferARB", (PROC)wglCreatePbufferARB},
    {"wglGetPbufferDCARB", (PROC)wglGetPbufferDCARB},
    {"wglReleasePbufferDCARB", (PROC)wglReleasePbufferDCARB},
    {"wglDestroyPbufferARB", (PROC)wglDestroyPbufferARB},
    {"wglQueryPbufferARB", (PROC)wglQueryPbufferARB},
    {"wglBindTexImageARB", (PROC)wglBindTexImageARB},
    {"wglReleaseTexImageARB", (PROC)wglReleaseTexImageARB},
};

// As on Windows, the answer is for the current context: none without one.
// The layer's own WGL extensions answer by name (a test can make one name go
// missing: fault "wglGetProcAddress:<name>"); GL extension functions come from
// GLX; anything else is missing.
PROC GlxWglGetProcAddress(LPCSTR name)
{
    if (!name || !glXGetCurrentContext())
        return 0;
    for (const EntryPoint &entry : ENTRY_POINTS)
    {
        if (strcmp(entry.name, name) != 0)
            continue;
        char fault[64];
        snprintf(fault, sizeof fault, "wglGetProcAddress:%s", name);
        return PlatformFaultActive(fault) ? 0 : entry.address;
    }
    if (strncmp(name, "gl", 2) == 0)
        return (PROC)glXGetProcAddressARB((const GLubyte *)name);
    X11DiagnoseFailure(1, "wglGetProcAddress", "no entry point %s", name);
    return 0;
}
