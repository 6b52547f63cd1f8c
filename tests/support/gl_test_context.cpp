// The EGL display is opened once and kept for the whole process: terminating
// it unloads the driver, whose leftovers LeakSanitizer then cannot name.
#include "gl_test_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

// The one context held at a time. The display field also marks whether there is one: the three
// handles are set together once all have been created, and reset together on destruction.
struct GLTestContext
{
    EGLDisplay display;
    EGLSurface surface;
    EGLContext context;
};

static GLTestContext testContext = {EGL_NO_DISPLAY, EGL_NO_SURFACE, EGL_NO_CONTEXT};

// Opens the display on the first successful call and returns that same one afterwards. The static
// is set only after eglInitialize succeeds, so a failed attempt is tried afresh on the next call.
static EGLDisplay OpenSurfacelessDisplay(void)
{
    static EGLDisplay display = EGL_NO_DISPLAY;
    if (display != EGL_NO_DISPLAY)
        return display;
    // An extension function, so its address is looked up at run time.
    PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (!getPlatformDisplay)
        return EGL_NO_DISPLAY;
    EGLDisplay opened = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, 0);
    if (opened == EGL_NO_DISPLAY)
        return EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(opened, &major, &minor))
        return EGL_NO_DISPLAY;
    display = opened;
    return display;
}

// Returns 1 with the new context current, or 0 on failure. Until the handles are stored in
// testContext, a failing step has to release what the earlier ones made.
int CreateGLTestContext(int width, int height)
{
    // Only one set of handles can be stored, so the former context goes first; if creation then
    // fails, none is left.
    DestroyGLTestContext();
    EGLDisplay display = OpenSurfacelessDisplay();
    if (display == EGL_NO_DISPLAY)
        return 0;

    // The sizes are minimums, so the chosen config may have more bits than asked for.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_NONE};
    EGLConfig config;
    EGLint configCount = 0;
    // The call can succeed with no matching config, so the count is checked as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1)
        return 0;

    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE)
        return 0;
    // The system draws with OpenGL 1.1 calls: a compatibility context.
    if (!eglBindAPI(EGL_OPENGL_API))
    {
        eglDestroySurface(display, surface);
        return 0;
    }
    // The context is made for the API bound at this moment, and EGL starts with OpenGL ES, so the
    // bind has to come before it.
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, 0);
    if (context == EGL_NO_CONTEXT)
    {
        eglDestroySurface(display, surface);
        return 0;
    }
    // MakeGLTestContextCurrent reads these handles, so they are stored before it is called, and
    // DestroyGLTestContext can then clean up if it fails.
    testContext.display = display;
    testContext.surface = surface;
    testContext.context = context;
    if (!MakeGLTestContextCurrent(1))
    {
        DestroyGLTestContext();
        return 0;
    }
    return 1;
}

// Nonzero binds the context with its surface for both drawing and reading; 0 leaves the calling
// thread with no context. Returns 1 on success, and 0 when EGL refuses or no context is held.
int MakeGLTestContextCurrent(int current)
{
    if (testContext.display == EGL_NO_DISPLAY)
        return 0;
    if (!current)
        return eglMakeCurrent(testContext.display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                              EGL_NO_CONTEXT) == EGL_TRUE;
    return eglMakeCurrent(testContext.display, testContext.surface, testContext.surface,
                          testContext.context) == EGL_TRUE;
}

// Does nothing when no context is held, so repeated calls are harmless. The display stays
// initialised for the next context.
void DestroyGLTestContext(void)
{
    if (testContext.display == EGL_NO_DISPLAY)
        return;
    // EGL puts off destroying a context or surface that is still current, so both are released
    // first.
    MakeGLTestContextCurrent(0);
    eglDestroyContext(testContext.display, testContext.context);
    eglDestroySurface(testContext.display, testContext.surface);
    // This also resets the thread's bound API, which each creation binds again.
    eglReleaseThread();
    testContext.display = EGL_NO_DISPLAY;
    testContext.surface = EGL_NO_SURFACE;
    testContext.context = EGL_NO_CONTEXT;
}
