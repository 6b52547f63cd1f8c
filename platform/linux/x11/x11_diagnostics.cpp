// The developer reports of x11_diagnostics.h. QN_DIAGNOSTICS is 1 only in a
// build configured with the option of that name.
#include "platform/linux/x11/x11_diagnostics.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlibint.h>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#ifndef QN_DIAGNOSTICS
#define QN_DIAGNOSTICS 0
#endif

// ---- The request and the calls ----------------------------------------------

// The name the error database gives the request: X_<Name> for a core
// request, the extension's own for one whose extension this client set up
// (Xlib keeps them with the connection; asking the server is not allowed
// inside an error handler).
static void RequestName(Display *display, const XErrorEvent *event, char *name, int size)
{
    char number[64];
    snprintf(number, sizeof number, "%d", event->request_code);
    if (event->request_code >= 128)
        for (_XExtension *ext = display->ext_procs; ext; ext = ext->next)
            if (ext->codes.major_opcode == event->request_code && ext->name)
            {
                snprintf(number, sizeof number, "%s.%d", ext->name, event->minor_code);
                break;
            }
    XGetErrorDatabaseText(display, "XRequest", number, number, name, size);
}

// The name of a function of this program at `address`, without its
// parameters; 0 when the address is in a library or has no exported name (a
// file's static function).
static int FunctionName(void *address, const void *programBase, char *name, size_t size)
{
    Dl_info info;
    if (!dladdr(address, &info) || !info.dli_sname || info.dli_fbase != programBase)
        return 0;
    int status = 0;
    char *readable = abi::__cxa_demangle(info.dli_sname, 0, 0, &status);
    snprintf(name, size, "%s", status == 0 && readable ? readable : info.dli_sname);
    free(readable);
    char *parameters = strchr(name, '(');
    if (parameters)
        *parameters = 0;
    return 1;
}

enum
{
    MAX_CALLERS_SHOWN = 8
};

// The X11 half's own name of a Win32 call (x11_entry_points.h) right inside
// the call of that name, which reaches it through the table: the Win32 name
// says it.
static int IsHalfOf(const char *name, const char *caller)
{
    if (strncmp(name, "X11", 3) != 0 && strncmp(name, "Glx", 3) != 0)
        return 0;
    return strcasecmp(name + 3, caller) == 0;
}

// The program's own named functions on the stack, innermost first, from the
// one that caught the error up to WinMain at most.
static void PrintCallers(void)
{
    Dl_info self;
    if (!dladdr((void *)&PrintCallers, &self))
        return;
    void *frames[32];
    int count = backtrace(frames, 32);
    fputs("  in:", stderr);
    const char *separator = " ";
    for (int i = 1, shown = 0; i < count && shown < MAX_CALLERS_SHOWN; i++)
    {
        char name[160];
        char caller[160];
        if (!FunctionName(frames[i], self.dli_fbase, name, sizeof name) ||
            strncmp(name, "X11Diagnose", 11) == 0)
            continue;
        if (i + 1 < count && FunctionName(frames[i + 1], self.dli_fbase, caller, sizeof caller) &&
            IsHalfOf(name, caller))
            continue;
        fprintf(stderr, "%s%s", separator, name);
        separator = " <- ";
        shown++;
        if (strcmp(name, "WinMain") == 0)
            break;
    }
    fputs("\n", stderr);
}

// ---- Reports ----------------------------------------------------------------

void X11DiagnoseXError(Display *display, const XErrorEvent *event)
{
    if (!QN_DIAGNOSTICS)
        return;
    char text[256], request[128];
    XGetErrorText(display, event->error_code, text, sizeof text);
    RequestName(display, event, request, sizeof request);
    fprintf(stderr,
            "diagnostics: X error %d: %s; request %s (major %d, minor %d), resource 0x%lx, "
            "serial %lu\n",
            event->error_code, text, request, event->request_code, event->minor_code,
            (unsigned long)event->resourceid, (unsigned long)event->serial);
    PrintCallers();
}

void X11DiagnoseFailure(int failed, const char *call, const char *why, ...)
{
    if (!QN_DIAGNOSTICS || !failed)
        return;
    char text[512];
    va_list args;
    va_start(args, why);
    vsnprintf(text, sizeof text, why, args);
    va_end(args);
    fprintf(stderr, "diagnostics: %s failed: %s\n", call, text);
}

static const char *GlErrorName(GLenum error)
{
    switch (error)
    {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
        return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
        return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return "an unknown GL error";
    }
}

void X11DiagnoseGlError(void)
{
    if (!QN_DIAGNOSTICS || !glXGetCurrentContext())
        return;
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        fprintf(stderr, "diagnostics: glGetError: 0x%04X %s\n", error, GlErrorName(error));
}
